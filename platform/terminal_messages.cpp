/*
 * Composes what the terminal layer tells the user, from two constant tables of functions, one
 * English and one German. Each entry is a lambda without captures, so it converts to the plain
 * function pointer its field holds and builds its string from the caller's arguments. Both tables
 * name their fields in the order the struct declares them, which designated initialisers require.
 */
#include "platform/terminal_messages.h"

#include "platform/console.h"

namespace kelvo {
namespace {

// Columns come first: Size(80, 25) gives "80 x 25". Both languages use it, so sizes look alike in
// either.
std::string Size(int columns, int rows) {
  return std::to_string(columns) + " x " + std::to_string(rows);
}

}  // namespace

// A const at namespace scope is local to its file unless it is first declared extern, so the
// header's declarations are what let other files link to the two tables.
const TerminalMessages kEnglishTerminalMessages = {
    .no_terminal =
        [](std::string_view program) {
          return std::string(program) + " needs a terminal; for scripted use try kelvo";
        },
    .unknown_terminal =
        [](std::string_view program, std::string_view term) {
          return std::string(program) + " cannot use this terminal (TERM=" + std::string(term) +
                 ")";
        },
    .no_cursor_addressing =
        [](std::string_view program, std::string_view term) {
          return std::string(program) + " cannot use this terminal (TERM=" + std::string(term) +
                 "): it cannot move the cursor";
        },
    .too_small =
        [](std::string_view program, int columns, int rows) {
          return std::string(program) + " needs a terminal of at least " +
                 Size(kScreenColumns, kScreenRows) + "; this one is " + Size(columns, rows);
        },
    .keyboard_gone =
        [](std::string_view program) { return std::string(program) + ": the keyboard has gone"; },
};

// UTF-8, for standard error; the screen's text (too_small) keeps to ASCII.
const TerminalMessages kGermanTerminalMessages = {
    .no_terminal =
        [](std::string_view program) {
          return std::string(program) + " braucht ein Terminal; f\u00fcr Skripte gibt es kelvo";
        },
    .unknown_terminal =
        [](std::string_view program, std::string_view term) {
          return std::string(program) +
                 " kann dieses Terminal nicht benutzen (TERM=" + std::string(term) + ")";
        },
    .no_cursor_addressing =
        [](std::string_view program, std::string_view term) {
          return std::string(program) + " kann dieses Terminal nicht benutzen (TERM=" +
                 std::string(term) + "): es kann den Cursor nicht setzen";
        },
    .too_small =
        [](std::string_view program, int columns, int rows) {
          // The first size is the fixed minimum from the console's constants, the second the
          // caller's actual one.
          return std::string(program) + " braucht ein Terminal von mindestens " +
                 Size(kScreenColumns, kScreenRows) + "; dieses hat " + Size(columns, rows);
        },
    .keyboard_gone =
        [](std::string_view program) {
          return std::string(program) + ": Die Tastatur ist nicht mehr erreichbar";
        },
};

}  // namespace kelvo
