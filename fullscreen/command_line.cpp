/*
 * Turns the program's parameters into Options, or into an early end with an exit code and a line
 * of text. The first bad parameter or request for help ends the parsing, and the options read so
 * far are not handed over then. Names and password are kept in code page 437.
 * ScrubPasswordParameters blanks the passwords in the parameters themselves, so it must run after
 * the parsing.
 */
#include "fullscreen/command_line.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "fullscreen/exit_codes.h"
#include "fullscreen/name_completion.h"
#include "platform/os/code_page.h"
#include "platform/os/secret.h"

namespace kelvo {
namespace {

constexpr size_t kLongestOptionText = 255;
constexpr char kTooManyCommands[] = "Zuviele Kommandos angegeben !";
constexpr char kHint[] = "  (/h = Hilfe)";
// Split before "erhalb", as its e is a hex digit and would be taken into the escape \xE1.
constexpr char kPasswordOutsideCodePage[] =
    "Das Pa\xE1wort enth\x84lt Zeichen au\xE1"
    "erhalb der Codepage 437 !";
constexpr char kNameOutsideCodePage[] =
    "Dateiname au\xE1"
    "erhalb der Codepage 437 : ";

bool IsSwitch(char c) { return c == '-' || c == '/'; }

// Only a..z, as the DOS program converted.
char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string QuotedError(const char* what, std::string_view parameter) {
  return std::string(what) + "\"" + Utf8ToCp437Lossy(parameter) + "\"" + kHint;
}

CommandLine Ending(CommandLine::End end, int exit_code, std::string line) {
  CommandLine result;
  result.end = end;
  result.exit_code = exit_code;
  result.line = std::move(line);
  return result;
}

// nullopt for a name with a character outside code page 437: a '_' in its place would name
// another file.
std::optional<std::string> NameOption(std::string_view value) {
  std::optional<std::string> cp437 = Utf8ToCp437(value);
  // Cut after the conversion, so the limit counts characters, not UTF-8 bytes; min keeps resize
  // from padding a shorter name with zero bytes.
  if (cp437) cp437->resize(std::min(cp437->size(), kLongestOptionText));
  return cp437;
}

// The variable of a name option's letter, or nullptr.
std::string* NameVariable(char letter, Options& options) {
  switch (letter) {
    case 'U':
      return &options.OriginalName;
    case 'V':
      return &options.EncipheredName;
    case 'E':
      return &options.DecipheredName;
    case 'B':
      return &options.ViewerName;
  }
  return nullptr;
}

void SetWipeMode(std::string_view parameter, Options& options) {
  options.DeleteOption = true;
  // So -x only deletes, -x0 fills with zeros and -xs takes the security wipe. The caller found the
  // X at index 1, so the size is at least 2, and past this test index 2 exists.
  if (parameter.size() == 2) {
    options.WipeModeOption = WipeMode::kDeleteOnly;
  } else if (parameter[2] == '0') {
    options.WipeModeOption = WipeMode::kZeroFill;
  } else if (UpperCase(parameter[2]) == 'S') {
    options.WipeModeOption = WipeMode::kSecurityWipe;
  }
}

// False when the password has a character outside code page 437.
bool SetPassword(std::string_view value, Options& options) {
  // The size test keeps a lone quote from counting as both ends. A password of just two quotes
  // becomes empty, which RunToEnd treats as none given.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  std::optional<std::string> cp437 = LocaleToCp437(value);
  if (!cp437) return false;
  options.CommandLinePassword = Secret(std::move(*cp437));  // a later -p overrides
  return true;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> parameters) {
  Options options;
  for (const std::string_view parameter : parameters) {
    if (parameter.empty() || !IsSwitch(parameter[0])) {
      return Ending(CommandLine::End::kError, kNoSwitchExitCode,
                    QuotedError("ung\x81ltige Option : ", parameter));
    }
    const char letter = parameter.size() >= 2 ? UpperCase(parameter[1]) : '\0';
    // substr throws when it starts past the end, so a lone switch character needs the min; its
    // letter '\0' then ends as an unknown option.
    const std::string_view value = parameter.substr(std::min<size_t>(2, parameter.size()));
    if (std::string* name = NameVariable(letter, options)) {
      std::optional<std::string> cp437 = NameOption(value);
      if (!cp437) {
        return Ending(CommandLine::End::kError, kUnusableNameExitCode,
                      QuotedError(kNameOutsideCodePage, parameter));
      }
      *name = std::move(*cp437);
      continue;
    }
    switch (letter) {
      case 'P':
        if (!SetPassword(value, options)) {
          // A fixed text without the parameter, so the password is not repeated in the message.
          return Ending(CommandLine::End::kError, kUnusablePasswordExitCode,
                        kPasswordOutsideCodePage);
        }
        break;
      case 'C':
      case 'D':
        options.BatchCommand = letter == 'C' ? BatchCommand::kEncipher : BatchCommand::kDecipher;
        // Counts -c and -d alike, so giving -c twice is one too many as well.
        ++options.CommandCount;
        break;
      case 'X':
        SetWipeMode(parameter, options);
        break;
      case 'H':
        if (value.empty() || UpperCase(value[0]) != 'S')
          return Ending(CommandLine::End::kUsage, kUsageExitCode, "");
        options.HiSecOption = true;
        break;
      case '?':
        return Ending(CommandLine::End::kUsage, kUsageExitCode, "");
      default:
        return Ending(CommandLine::End::kError, kUnknownOptionExitCode,
                      QuotedError("Option nicht erkannt : ", parameter));
    }
  }
  if (options.CommandCount > 1) {
    return Ending(CommandLine::End::kError, kTooManyCommandsExitCode, kTooManyCommands);
  }
  // Only after the loop are all the names in, whatever order they were given in.
  CompleteStarNames(options);
  CommandLine result;
  result.options = std::move(options);
  return result;
}

void ScrubPasswordParameters(std::span<char*> parameters) {
  for (char* parameter : parameters) {
    // An empty parameter fails IsSwitch on its terminating zero, so index 1 is read only when it
    // exists.
    if (IsSwitch(parameter[0]) && UpperCase(parameter[1]) == 'P') {
      // explicit_bzero, since a plain memset of memory that is not read again may be optimised
      // away. The switch and its letter stay.
      explicit_bzero(parameter + 2, std::strlen(parameter + 2));
    }
  }
}

}  // namespace kelvo
