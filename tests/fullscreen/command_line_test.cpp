/*
 * Checks how a list of parameters becomes a CommandLine, and how password values are blanked in
 * the argument array itself. Two tables drive the parser: one with lists that start the program,
 * the other with lists that end it with the usage or an error. For a start, the resulting options
 * are flattened into one string of differences, so a parameter that also changes something
 * unrelated fails the comparison. For an ending, the kind, the exit code and the message are
 * compared, and the password must be gone.
 */
#include "fullscreen/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "fullscreen/wipe_mode_buttons.h"

namespace kelvo {
namespace {

static_assert(!std::is_copy_constructible_v<Options> && !std::is_copy_assignable_v<Options>,
              "the password of -p is moved on, never copied");

// The options that differ from their initial values, as "name=value" words.
std::string Changes(const Options& o) {
  // A fresh Options supplies the values to compare with, so an option set back to its default
  // leaves no word: -x0 followed by -x ends as plain "delete=1".
  const Options initial;
  std::string changes;
  const auto note = [&](const char* name, bool differs, const std::string& value) {
    if (differs) changes += std::string(changes.empty() ? "" : " ") + name + "=" + value;
  };
  note("u", o.OriginalName != initial.OriginalName, o.OriginalName);
  note("v", o.EncipheredName != initial.EncipheredName, o.EncipheredName);
  note("e", o.DecipheredName != initial.DecipheredName, o.DecipheredName);
  note("b", o.ViewerName != initial.ViewerName, o.ViewerName);
  // The password is judged by being empty, not against the defaults, so a bare -p and no -p at all
  // both leave no word. Names differ here: a bare -u gives "u=".
  note("p", !o.CommandLinePassword.empty(), std::string(o.CommandLinePassword.view()));
  note("delete", o.DeleteOption, "1");
  note("wipe", o.WipeModeOption != initial.WipeModeOption,
       std::to_string(WipeModeButtonValue(o.WipeModeOption)));
  note("hisec", o.HiSecOption, "1");
  note("batch", o.BatchCommand != BatchCommand::kNone,
       std::to_string(static_cast<int>(o.BatchCommand)));
  note("count", o.CommandCount != 0, std::to_string(o.CommandCount));
  return changes;
}

std::string Joined(const std::vector<std::string_view>& words) {
  std::string line;
  // Brackets keep an empty parameter visible in a failure message: one empty word gives "[]", an
  // empty list gives nothing.
  for (std::string_view word : words) line += '[' + std::string(word) + ']';
  return line;
}

CommandLine Parse(const std::vector<std::string_view>& words) { return ParseCommandLine(words); }

// Stands at namespace scope because the table holds only a view of it. Of the 300 characters of
// the name, 255 are kept.
const std::string kLongNameOption = "-u" + std::string(300, 'n');

struct StartCase {
  std::vector<std::string_view> words;
  std::string changes;  // as Changes gives them
};

// The "*" rows show that names are completed after the whole list is read, the enciphered name
// before the deciphered one. With -e and -v given ahead of -u, jahresbericht.2026.txt lends its
// first eight characters, so v becomes jahresbe.K, and e then takes jahresbe as well. A "*" that
// is not the first character of the name, as in a*.klv, stays as it is.
TEST(CommandLine, OptionsSetTheirVariables) {
  // A bare -x also puts the wipe mode back to its default, while -x7 sets only the deletion: -xs
  // followed by -x7 keeps mode 2.
  const StartCase cases[] = {
      {{}, ""},
      // Switch characters and letters in any mix; values glued to the letter; later wins.
      {{"/Ubrief.txt", "-VPOST.KLV", "/eZ.TXT", "-bless", "/ua.txt"},
       "u=a.txt v=POST.KLV e=Z.TXT b=less"},
      {{"-u"}, "u="},
      {{"-uM\xC3\xBCller.txt"}, "u=M\x81ller.txt"},  // file names are UTF-8
      {{kLongNameOption}, "u=" + std::string(255, 'n')},
      {{"-hs"}, "hisec=1"},
      {{"-HSX"}, "hisec=1"},
      {{"/c"}, "batch=1 count=1"},
      {{"-Dxyz"}, "batch=2 count=1"},
      {{"-x"}, "delete=1"},
      {{"-x", "-x0"}, "delete=1 wipe=1"},
      {{"-x0", "-x"}, "delete=1"},
      {{"/XS"}, "delete=1 wipe=2"},
      {{"-x7"}, "delete=1"},
      {{"-xs", "-x7"}, "delete=1 wipe=2"},
      // -p: a quoted value loses its quotation marks; empty means no password.
      {{"-p"}, ""},
      {{"-p\"\""}, ""},
      {{"-p\"Geheim 1\""}, "p=Geheim 1"},
      {{"-p\""}, "p=\""},
      {{"-p\"x"}, "p=\"x"},
      {{"/PM\xC3\xBCller"}, "p=M\x81ller"},
      {{"-perst", "-pzweit"}, "p=zweit"},
      {{"-perst", "-p"}, ""},
      // "*" takes the name part of the name before it; the directory goes.
      {{"-ubrief.txt", "-v*.klv"}, "u=brief.txt v=brief.klv"},
      {{"-u/TEXT/BRIEF.TXT", "-v/mnt/a/*.KLV"}, "u=/TEXT/BRIEF.TXT v=BRIEF.KLV"},
      {{"-e*.txt"}, "e=KELVOED!.txt"},
      {{"-e*"}, "e=KELVOED!"},
      {{"-v*"}, "v=KELVOED!"},
      {{"-e/tmp/*.TXT", "-v*.K", "-uaus/jahresbericht.2026.txt"},
       "u=aus/jahresbericht.2026.txt v=jahresbe.K e=jahresbe.TXT"},
      {{"-u.profile", "-v*.klvx"}, "u=.profile v=.klv"},
      {{"-va*.klv", "-e*"}, "v=a*.klv e=a*"},
      {{"-vA:\\*.KLV"}, "v=A:\\*.KLV"},  // "\" and ":" separate nothing here
      {{"-v/d/*."}, "v=KELVOED!."},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(Joined(c.words));
    const CommandLine parsed = Parse(c.words);
    EXPECT_EQ(parsed.end, CommandLine::End::kStart);
    EXPECT_EQ(parsed.exit_code, 0);
    EXPECT_EQ(Changes(parsed.options), c.changes);
  }
}

struct EndCase {
  std::vector<std::string_view> words;
  CommandLine::End end;
  int exit_code;
  std::string line;  // code page 437
};

// The first bad parameter ends the parse: -q before test.txt gives code 2, the other way round
// gives 3. Too many commands are noticed only at the end of the list, so -c -d -q reports -q and
// not the count.
TEST(CommandLine, UsageAndErrorsEndAtTheirParameter) {
  using End = CommandLine::End;
  // Some literals are broken after \xE1 because a hex escape takes in every hex digit behind it,
  // and the "e" of "erhalb" is one.
  const EndCase cases[] = {
      {{"/?"}, End::kUsage, 1, ""},
      {{"-?hs"}, End::kUsage, 1, ""},
      {{"-H"}, End::kUsage, 1, ""},
      {{"/h"}, End::kUsage, 1, ""},
      {{"-hx"}, End::kUsage, 1, ""},
      {{"-c", "-c", "-h"}, End::kUsage, 1, ""},  // the count comes after every parameter
      {{"-h", "-q"}, End::kUsage, 1, ""},
      {{"-q"}, End::kError, 2, "Option nicht erkannt : \"-q\"  (/h = Hilfe)"},
      {{"-"}, End::kError, 2, "Option nicht erkannt : \"-\"  (/h = Hilfe)"},
      {{"/"}, End::kError, 2, "Option nicht erkannt : \"/\"  (/h = Hilfe)"},
      {{"-c", "-d", "-q"}, End::kError, 2, "Option nicht erkannt : \"-q\"  (/h = Hilfe)"},
      {{"-q", "test.txt"}, End::kError, 2, "Option nicht erkannt : \"-q\"  (/h = Hilfe)"},
      {{"-\xC3\xA4"}, End::kError, 2, "Option nicht erkannt : \"-\x84\"  (/h = Hilfe)"},
      {{"test.txt"}, End::kError, 3, "ung\x81ltige Option : \"test.txt\"  (/h = Hilfe)"},
      {{"test.txt", "-q"}, End::kError, 3, "ung\x81ltige Option : \"test.txt\"  (/h = Hilfe)"},
      {{"-pGeheim", "Wort"}, End::kError, 3, "ung\x81ltige Option : \"Wort\"  (/h = Hilfe)"},
      {{""}, End::kError, 3, "ung\x81ltige Option : \"\"  (/h = Hilfe)"},
      {{"\\c"}, End::kError, 3, "ung\x81ltige Option : \"\\c\"  (/h = Hilfe)"},
      {{"-c", "-d"}, End::kError, 4, "Zuviele Kommandos angegeben !"},
      {{"-c", "-c"}, End::kError, 4, "Zuviele Kommandos angegeben !"},
      {{"-pa\xE2\x82\xAC"},
       End::kError,
       9,
       "Das Pa\xE1wort enth\x84lt Zeichen au\xE1"
       "erhalb der Codepage 437 !"},
      {{"-p\xC3"},
       End::kError,
       9,
       "Das Pa\xE1wort enth\x84lt Zeichen au\xE1"
       "erhalb der Codepage 437 !"},
      // A name the main window cannot hold: a '_' in place of the character would name another
      // file, which the run would then read or write.
      {{"-u\xE2\x82\xACuro.txt", "-c"},
       End::kError,
       11,
       "Dateiname au\xE1"
       "erhalb der Codepage 437 : \"-u_uro.txt\"  (/h = Hilfe)"},
      {{"-vbad\xFF.klv"},
       End::kError,
       11,
       "Dateiname au\xE1"
       "erhalb der Codepage 437 : \"-vbad_.klv\"  (/h = Hilfe)"},
      {{"-E\xE6\x97\xA5.txt"},
       End::kError,
       11,
       "Dateiname au\xE1"
       "erhalb der Codepage 437 : \"-E_.txt\"  (/h = Hilfe)"},
      {{"-b/usr/bin/\xC3"},
       End::kError,
       11,
       "Dateiname au\xE1"
       "erhalb der Codepage 437 : \"-b/usr/bin/_\"  (/h = Hilfe)"},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(Joined(c.words));
    const CommandLine parsed = Parse(c.words);
    EXPECT_EQ(parsed.end, c.end);
    EXPECT_EQ(parsed.exit_code, c.exit_code);
    EXPECT_EQ(parsed.line, c.line);
    // This matters for the row -pGeheim Wort, where a password had been given before the stray
    // word ended the parse.
    EXPECT_TRUE(parsed.options.CommandLinePassword.empty()) << "an ending carries no password";
  }
}

// The scrubber writes through argv into the strings' own buffers, so their sizes stay and only the
// bytes behind the two-character switch become zero. The last word has the same text as a password
// but no switch, and must survive.
TEST(CommandLine, ScrubbingClearsOnlyPasswordValues) {
  std::string words[] = {"-uGeheim", "-pGeheim", "/Pzwei", "-p", "", "-", "Geheim"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  ScrubPasswordParameters(argv);
  EXPECT_EQ(words[0], "-uGeheim");
  // The length is given because a plain literal would end at its first zero: two switch characters
  // and six zeros make 8.
  EXPECT_EQ(words[1], std::string("-p\0\0\0\0\0\0", 8));
  EXPECT_EQ(words[2], std::string("/P\0\0\0\0", 6));
  EXPECT_EQ(words[3], "-p");
  EXPECT_EQ(words[6], "Geheim");
}

}  // namespace
}  // namespace kelvo
