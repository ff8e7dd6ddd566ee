// kelvo's command line as a newcomer meets it: the version, mistakes answered in plain words,
// and file arguments that are always inputs.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "cipher/x87/x87_choice.h"
#include "tests/cli/kelvo_cli_fixture.h"

namespace kelvo {
namespace {

using testing::KelvoCli;
using testing::ProcessOptions;
using testing::ProcessResult;

// The expected output is put together from three line patterns: the version, the arithmetic in use
// and the kind of last bits. Options and variables are tried on both sides of --version, so the
// result must not depend on where the option stands.
TEST_F(KelvoCli, VersionNamesTheX87ArithmeticAndTheLastBitsWritten) {
  // Takes whatever number the build carries, so a new release needs no change here: "1.12.0"
  // matches, "1.2" does not.
  const std::string version = "kelvo [0-9]+\\.[0-9]+\\.[0-9]+\n";
  const std::string model = "x87 arithmetic: x87 model \\(exact operations in software\\)\n";
  // The looser form of `model`, for runs that leave the choice to kelvo. A dot in this regex
  // grammar matches no line break, so "model .*" cannot swallow the line about the last bits.
  const std::string any =
      "x87 arithmetic: (native x87 \\([A-Za-z ]+ family [0-9]+\\)|x87 model .*)\n";
  const std::string rounded = "x87 last bits written: correctly rounded \\(.*\\)\n";
  const std::string unit = "x87 last bits written: this unit's own \\(.*\\)\n";
  const auto with = [](std::vector<std::string> environment) {
    ProcessOptions options;
    options.environment = std::move(environment);
    return options;
  };
  struct Case {
    std::vector<std::string> args;
    ProcessOptions options;
    std::string expected;
  };
  // Not const, unlike the tables of the other tests, because the cases that need an x87 unit are
  // appended below.
  std::vector<Case> cases = {
      // The processor is whatever runs the test: any vendor, or the model where there is no x87.
      {{"--version"}, {}, version + any + rounded},
      {{"--x87", "model", "--version"}, {}, version + model + rounded},
      {{"--version", "--x87", "model"}, {}, version + model + rounded},
      {{"--version"}, with({"KELVO_X87=model"}), version + model + rounded},
      // An option overrules a bad variable.
      {{"--version", "--x87-bits", "rounded"},
       with({"KELVO_X87_BITS=exact"}),
       version + any + rounded},
  };
  // The unit's own last bits can be asked for only where there is a unit. That holds for the third
  // case too: it computes with the model but still wants the unit's bits, so the two settings are
  // independent of each other.
  if (X87UnitPresent()) {
    cases.push_back({{"--x87-bits", "unit", "--version"}, {}, version + any + unit});
    cases.push_back({{"--version"}, with({"KELVO_X87_BITS=unit"}), version + any + unit});
    cases.push_back(
        {{"--version", "--x87", "model"}, with({"KELVO_X87_BITS=unit"}), version + model + unit});
  }
  for (const Case& c : cases) {
    const ProcessResult result = Kelvo(c.args, c.options);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // regex_match must cover the whole output, so an extra line, a missing one or a changed order
    // fails, where regex_search would let it pass.
    EXPECT_TRUE(std::regex_match(result.out, std::regex(c.expected))) << result.out;
  }
}

// The counterpart of the overruled variable in the test above: a bad value is an error as long as
// no option for the same setting is given, even when kelvo is asked only for its version.
TEST_F(KelvoCli, ABadX87VariableIsRefusedWhereNoOptionStandsInForIt) {
  const auto with = [](std::string environment) {
    ProcessOptions options;
    options.environment = {std::move(environment)};
    return options;
  };
  struct Case {
    std::vector<std::string> args;
    ProcessOptions options;
    std::string message;
  };
  // The last case shows that an option stands in for its own variable only: --x87 settles the
  // arithmetic, but KELVO_X87_BITS is still read and refused.
  const std::vector<Case> cases = {
      {{"--version"}, with("KELVO_X87=fpu"), "kelvo: KELVO_X87 must be 'native' or 'model'\n"},
      {{"--version"},
       with("KELVO_X87_BITS=exact"),
       "kelvo: KELVO_X87_BITS must be 'rounded' or 'unit'\n"},
      {{"--x87", "model", "--version"},
       with("KELVO_X87_BITS=exact"),
       "kelvo: KELVO_X87_BITS must be 'rounded' or 'unit'\n"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = Kelvo(c.args, c.options);
    // The message labels a failure here because two cases share the same arguments and differ only
    // in their environment.
    EXPECT_EQ(result.exit_code, 1) << c.message;
    // The version must not be printed before the variable is checked, or a script would get half
    // an answer along with the error.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.message);
  }
}

// Usage mistakes end with exit code 1 and leave standard output empty. The later tests with inputs
// that cannot be opened expect 2, which keeps the two kinds of failure apart for a caller.
TEST_F(KelvoCli, MistakesAreSaidInPlainWords) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
    // Any part of the hint will do. Left empty it is found at position 0, so the wording goes
    // unchecked, but the check of the message below still demands that a hint line follows.
    std::string hint;
  };
  // The table covers misspelt and foreign command names, options before a command, values out of
  // range or not numeric, exclusive pairs and missing values. A number too long for any integer
  // type must give the same kind of answer as one just over the limit, not a parse failure.
  const std::vector<Case> cases = {
      {{"decrypt", "a.klv"}, "unknown command 'decrypt'", "did you mean 'decipher'?"},
      {{"encrypt"}, "unknown command 'encrypt'", "did you mean 'encipher'?"},
      {{"verfiy"}, "unknown command 'verfiy'", "did you mean 'verify'?"},
      {{"inof"}, "unknown command 'inof'", "did you mean 'info'?"},
      {{"--x87", "model", "decrypt"}, "unknown command 'decrypt'", "did you mean 'decipher'?"},
      {{"shred"},
       "unknown command 'shred'",
       "the commands are encipher, decipher, verify, rekey and info"},
      {{"rekye"}, "unknown command 'rekye'", "did you mean 'rekey'?"},
      {{"rekey"}, "no container given", "kelvo rekey [options] CONTAINER..."},
      {{"rekey", "--new-password-file", "npw", "--new-password-env", "NEW", "a.klv"},
       "--new-password-file and --new-password-env cannot be used together",
       ""},
      {{"rekey", "--new-password-fd", "-1"}, "--new-password-fd must be at least 0", ""},
      {{"-x", "decipher"}, "unknown option '-x'", "a command comes first"},
      {{"--x87", "model"}, "no command given", "the commands are encipher, decipher"},
      {{"--x87", "fpu", "info"}, "--x87 must be native or model, not 'fpu'", ""},
      {{"--x87-bits", "exact", "info"}, "--x87-bits must be rounded or unit, not 'exact'", ""},
      {{"decipher", "--jobs", "0"}, "--jobs must be at least 1", ""},
      {{"decipher", "-j", "-3"}, "--jobs must be at least 1", "see 'kelvo --help'"},
      {{"--version", "extra"}, "unknown command 'extra'", "the commands are"},
      {{"decipher", "--jobs", "many"}, "--jobs must be a whole number, not 'many'", ""},
      {{"decipher", "--jobs", "99999999999999999999999"}, "--jobs must be at most 2147483647", ""},
      {{"decipher", "--password-fd", "-1"}, "--password-fd must be at least 0", ""},
      {{"encipher", "--env", "fpu"}, "--env must be soft or x87, not 'fpu'", ""},
      {{"decipher", "--env", "fpu"}, "--env must be auto, soft or x87, not 'fpu'", ""},
      {{"decipher", "-o"}, "--output needs a value", ""},
      {{"decipher", "-q", "-v"}, "--quiet and --verbose cannot be used together", ""},
      {{"decipher", "--force=maybe"}, "--force cannot take the value 'maybe'", ""},
      {{"decipher", "--bogus"}, "unknown option '--bogus'", "put -- before it"},
  };
  // What the parsing library would say in its own words.
  const std::regex artefact("required|missing|not in range|[Cc]ould not|[{}]|\\.[0-9]{6}");
  // args[0] labels a failure, so a case needs at least one argument; kelvo with none has a test of
  // its own.
  for (const Case& c : cases) {
    const ProcessResult result = Kelvo(c.args);
    EXPECT_EQ(result.exit_code, 1) << c.args[0] << ": " << result.err;
    EXPECT_EQ(result.out, "");
    // The line break and the hint's prefix are part of the comparison, so the message must be
    // exactly one line with the hint directly after it.
    EXPECT_TRUE(result.err.starts_with("kelvo: " + c.message + "\nkelvo: hint: ")) << result.err;
    EXPECT_NE(result.err.find(c.hint), std::string::npos) << result.err;
    // The whole error text is searched, the hint included. The last alternative of the pattern
    // catches a limit printed as a floating-point number, such as "1.000000" for 1.
    EXPECT_FALSE(std::regex_search(result.err, artefact)) << result.err;
  }
}

TEST_F(KelvoCli, HelpIsInKelvosOwnWords) {
  // The parser's own notes: value types, defaults, exclusions, flag values, its headings.
  const std::regex artefact(
      "TEXT|Excludes|Needs|REQUIRED|[{}]|=[a-z0-9]|Print this|Subcommand|SUBCOMMAND");
  // The range-for keeps this temporary table alive for the whole loop, so the reference to its
  // elements stays valid.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"},
                                             {"encipher", "--help"},
                                             {"decipher", "-h"},
                                             {"verify", "--help"},
                                             {"rekey", "--help"},
                                             {"info", "--help"}}) {
    const ProcessResult result = Kelvo(args);
    EXPECT_EQ(result.exit_code, 0) << args[0];
    std::smatch found;
    // `found` points into result.out rather than copying it, so the result has to be a named
    // object that outlives the message built from it.
    EXPECT_FALSE(std::regex_search(result.out, found, artefact)) << found.str() << " in\n"
                                                                 << result.out;
    // The spaces are part of the match: a change to the column where descriptions begin breaks
    // this line in all six help texts.
    EXPECT_NE(result.out.find("-h,--help             show this help"), std::string::npos);
  }
}

// An unknown option is answered by what lies nearest: an option of the command given, one of
// kelvo's own, or a command of that name. With nothing near, the hint explains where the option
// would belong or how to name a file that begins with a dash.
TEST_F(KelvoCli, AMistypedOptionGetsTheNearestOne) {
  struct Case {
    std::vector<std::string> args;
    std::string hint;
  };
  // Options are looked up per command: --verbose is suggested to decipher for "-verbose", yet is
  // no option at all to info. Letter case counts as a slip too, so "--Force" leads to '--force'.
  const std::vector<Case> cases = {
      // Each command's own options.
      {{"encipher", "--forse", "plain.txt"}, "did you mean '--force'?"},
      {{"encipher", "--hiesc", "plain.txt"}, "did you mean '--hisec'?"},
      {{"encipher", "--nmae", "a.txt"}, "did you mean '--name'?"},
      {{"encipher", "--password-fiel", "pw"}, "did you mean '--password-file'?"},
      {{"encipher", "--wpie", "plain.txt"}, "did you mean '--wipe'?"},
      {{"encipher", "--forse=yes"}, "did you mean '--force'?"},
      {{"encipher", "--kyeref", "a.klv"}, "did you mean '--keyref'?"},
      {{"encipher", "-force"}, "did you mean '--force'?"},
      {{"decipher", "--jbos", "2"}, "did you mean '--jobs'?"},
      {{"decipher", "--Force"}, "did you mean '--force'?"},
      {{"decipher", "--no-presrve"}, "did you mean '--no-preserve'?"},
      {{"decipher", "-verbose"}, "did you mean '--verbose'?"},
      {{"decipher", "--output-file", "a.txt"}, "did you mean '--output'?"},
      {{"verify", "--envv", "auto"}, "did you mean '--env'?"},
      {{"verify", "--onec"}, "did you mean '--once'?"},
      {{"verify", "--quite"}, "did you mean '--quiet'?"},
      {{"rekey", "--new-pasword-file", "npw"}, "did you mean '--new-password-file'?"},
      {{"rekey", "--password-evn", "OLD"}, "did you mean '--password-env'?"},
      {{"info", "--jsno"}, "did you mean '--json'?"},
      {{"info", "--recusrive"}, "did you mean '--recursive'?"},
      {{"info", "--hepl"}, "did you mean '--help'?"},
      // kelvo's own, before a command.
      {{"--verison"}, "did you mean '--version'?"},
      {{"--Version"}, "did you mean '--version'?"},
      {{"--hlep"}, "did you mean '--help'?"},
      {{"--x78", "model", "info"}, "did you mean '--x87'?"},
      {{"--x87-bit", "unit", "--version"}, "did you mean '--x87-bits'?"},
      {{"--verify", "a.klv"}, "did you mean 'verify'?"},
      // Nothing near: the option stands where the command should, or belongs elsewhere.
      {{"--force", "encipher"}, "a command comes first: kelvo COMMAND [options] [FILE...]"},
      {{"--verbose", "decipher"}, "a command comes first: kelvo COMMAND [options] [FILE...]"},
      {{"encipher", "--x87", "model"}, "'--x87' is kelvo's own option: put it before the command"},
      {{"info", "--version"}, "'--version' is kelvo's own option: put it before the command"},
      // Another command's option, a single letter, a word near nothing: maybe a file.
      {{"verify", "--output", "a.txt"}, "'--output' is no option; for a file of that name"},
      {{"info", "--verbose"}, "'--verbose' is no option; for a file of that name"},
      {{"encipher", "-x"}, "'-x' is no option; for a file of that name"},
      {{"decipher", "--in"}, "'--in' is no option; for a file of that name"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = Kelvo(c.args);
    EXPECT_EQ(result.exit_code, 1) << c.hint;
    EXPECT_EQ(result.out, "");
    // The parser may name what is left of a cluster ("-erbose" of "-verbose").
    EXPECT_TRUE(result.err.starts_with("kelvo: unknown option '")) << result.err;
    // Starting at the closing quote ties the hint to the end of the message line, and c.hint must
    // open it. This is stricter than the test of plain mistakes, which finds its hint anywhere in
    // the text.
    EXPECT_NE(result.err.find("'\nkelvo: hint: " + c.hint), std::string::npos) << result.err;
  }
}

// kelvo alone: a few lines on how a call looks and where the help is, as a usage error.
TEST_F(KelvoCli, BareKelvoGivesAShortUsage) {
  const ProcessResult result = Kelvo({});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(
      result.err.starts_with("usage: kelvo COMMAND [options] [FILE...]\n"
                             "the commands are encipher, decipher, verify"))
      << result.err;
  EXPECT_NE(result.err.find("see 'kelvo --help', and 'kelvo COMMAND --help'"), std::string::npos)
      << result.err;
  // Counting line breaks counts lines only if the last line is ended as well, which the next check
  // makes sure of. Together they allow six lines at most.
  EXPECT_LE(std::count(result.err.begin(), result.err.end(), '\n'), 6) << result.err;
  EXPECT_TRUE(result.err.ends_with('\n')) << result.err;
}

// Every help text in an 80-column terminal: kelvo's own and each command's it lists.
TEST_F(KelvoCli, EveryHelpFitsEightyColumns) {
  // The commands are read from kelvo's own help rather than listed here, so a new command is
  // checked as soon as the help names it.
  const std::string help = Kelvo({"--help"}).out;
  std::vector<std::vector<std::string>> calls = {{"--help"}};
  // A command stands after exactly two spaces and is followed by a description in lower case. A
  // continuation line indented further has a space where the name should begin and is passed over.
  const std::regex listed("\n  ([a-z]+) +[a-z]");
  const size_t commands = help.find("\nCommands:\n");
  // Must stop the test: substr below throws when its start is npos.
  ASSERT_NE(commands, std::string::npos) << help;
  // Cuts the list at the next blank line, so that indented lines of later sections are not taken
  // for commands. If no blank line follows, the length stays huge and substr stops at the end of
  // the text.
  const std::string list = help.substr(commands, help.find("\n\n", commands + 1) - commands);
  // The iterators point into `list`, which therefore has to be a named string. A match takes in
  // the line break before its command but not the one after it, so neighbouring lines are both
  // found.
  for (std::sregex_iterator it(list.begin(), list.end(), listed), end; it != end; ++it) {
    calls.push_back({(*it)[1], "--help"});
  }
  // Without this, a changed layout that the pattern no longer matches would leave only kelvo's own
  // help checked, and the test would still pass.
  ASSERT_GT(calls.size(), 1u) << list;
  for (const std::vector<std::string>& args : calls) {
    const ProcessResult result = Kelvo(args);
    EXPECT_EQ(result.exit_code, 0) << args[0];
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
      // size() counts bytes, which are columns as long as the help is plain ASCII; a multi-byte
      // character would count as more than one. A line of exactly 80 passes, 81 fails.
      EXPECT_LE(line.size(), 80u) << args[0] << ": " << line.size() << " columns:\n" << line;
    }
  }
}

TEST_F(KelvoCli, EveryFileArgumentIsAnInput) {
  for (const std::string name : {"a", "b"}) {
    // --name sets the name stored inside the container: a.klv holds "a.txt", and deciphering it
    // without -o writes to that name. The assertion ends the test because the steps below need
    // both containers.
    ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "--name", name + ".txt", "-o",
                     name + ".klv", "plain.txt"})
                  .exit_code,
              0);
  }
  // A mistyped second name is a missing input, never an output.
  ProcessResult result = Kelvo({"decipher", "--password-file", "pw", "a.klv", "typo.klv"});
  // The missing input decides the exit code although a.klv, given before it, is deciphered; the
  // check of a.txt below shows that one failure does not undo the other file's result.
  EXPECT_EQ(result.exit_code, 2) << result.err;
  EXPECT_NE(result.err.find("cannot open 'typo.klv'"), std::string::npos) << result.err;
  EXPECT_FALSE(Exists("typo.klv"));
  EXPECT_EQ(Read("a.txt"), "Hello, Kelvo!\n");

  // Two that exist: each into its own stored name, the same as for a missing second one.
  std::remove(Path("a.txt").c_str());
  // a.txt was removed first, so finding it again proves that this run wrote it, and no --force is
  // needed.
  result = Kelvo({"decipher", "--password-file", "pw", "a.klv", "b.klv"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(Read("a.txt"), "Hello, Kelvo!\n");
  EXPECT_EQ(Read("b.txt"), "Hello, Kelvo!\n");

  // The same rule for encipher: new.klv looks like a target but is taken as a second input, which
  // does not exist, and it must not be created.
  result = Kelvo({"encipher", "--password-file", "pw", "plain.txt", "new.klv"});
  EXPECT_EQ(result.exit_code, 2) << result.err;
  EXPECT_FALSE(Exists("new.klv"));
}

TEST_F(KelvoCli, NoFileMeansStandardInputAndOutput) {
  // Makes the reference container from a named file; the runs through standard input below are
  // measured against it.
  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "-o", "a.klv", "plain.txt"}).exit_code, 0);
  ProcessOptions piped;
  piped.stdin_input = Read("plain.txt");
  // Standard input has no file name, so --name supplies the one that the reference got from its
  // path.
  ProcessResult result = Kelvo({"encipher", "--password-file", "pw", "--name", "plain.txt"}, piped);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // Equal bytes are possible only while a container is fully determined by its text, password and
  // stored name. A random or time-dependent field in the format would break this comparison.
  EXPECT_EQ(result.out, Read("a.klv"));

  // From here on the container is the input, and the same options serve the four runs below.
  piped.stdin_input = Read("a.klv");
  result = Kelvo({"decipher", "--password-file", "pw"}, piped);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "Hello, Kelvo!\n");
  // -o redirects the result alone; the input still comes from the pipe.
  result = Kelvo({"decipher", "--password-file", "pw", "-o", "back.txt"}, piped);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(Read("back.txt"), "Hello, Kelvo!\n");
  result = Kelvo({"verify", "--password-file", "pw"}, piped);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // info gets no password here, so the stored name must be readable without one.
  result = Kelvo({"info"}, piped);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("plain.txt"), std::string::npos) << result.out;
}

// The system's reason for a failure in the locale's language: English begun in lower case to
// fit kelvo's voice, German as it is, nouns with their capitals. The German locale is built
// into the test directory, so the machine needs none installed.
TEST_F(KelvoCli, SystemReasonsKeepTheirLanguagesCapitals) {
  // Both parts are needed: the C library's German catalogue holds the messages, and localedef
  // builds the locale that selects them. The catalogue is looked for first, so localedef is not
  // started where it could not help.
  if (access("/usr/share/locale/de/LC_MESSAGES/libc.mo", R_OK) != 0 ||
      std::system(
          ("localedef -i de_DE -f UTF-8 " + Path("de_DE.UTF-8") + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "no localedef or no German messages of the C library";
  }
  ProcessOptions german;
  // LOCPATH makes the C library look for locales in the test directory, where the one just built
  // lies under the very name that LC_ALL asks for.
  german.environment = {"LOCPATH=" + directory(), "LC_ALL=de_DE.UTF-8"};
  ProcessOptions english;
  english.environment = {"LC_ALL=C.UTF-8"};
  // The elements of a braced list must share one type, so both reasons are made std::string
  // explicitly.
  for (const auto& [options, reason] :
       {std::pair{german, std::string("Datei oder Verzeichnis nicht gefunden")},
        std::pair{english, std::string("no such file or directory")}}) {
    const ProcessResult result = Kelvo({"verify", "--password-file", "pw", "missing.klv"}, options);
    EXPECT_EQ(result.exit_code, 2);
    // The whole error text is compared, so unlike a usage mistake a file that cannot be opened
    // gets no hint line here.
    EXPECT_EQ(result.err, "kelvo: cannot open 'missing.klv': " + reason + "\n");
  }
}

}  // namespace
}  // namespace kelvo
