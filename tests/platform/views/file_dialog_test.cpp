/*
 * Checks the file dialog's pattern matching and then the dialog itself, run on real files in a
 * scratch directory with scripted keys and an in-memory screen. A test queues its keys first, then
 * calls Exec, which feeds them to the dialog until one ends it or none are left. A dialog left
 * open keeps its directory, list position and name line, so a test can look at it, queue more keys
 * and call Exec again.
 */
#include "platform/views/file_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/console/headless_console.h"
#include "platform/console/key_codes.h"
#include "platform/views/app.h"
#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

// A name without a dot still matches "*.*", but not "*.TXT". A leading dot has to be matched by a
// dot in the pattern, so "*" passes over ".profile". "?" takes exactly one character: on "ac" it
// uses up the "c" and leaves nothing for the pattern's last letter.
TEST(MatchesFilePattern, GlobWithoutCaseAndWithTheDosExtensionRule) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "a.txt", true},        {"*.*", "README", true},      {"KELVO*.*", "KELVOED", true},
      {"*.KLV", "x.klv", true},      {"*.klv", "x.klv.bak", false}, {"*.TXT", "README", false},
      {"*", "x.y", true},            {"*", ".profile", false},     {"*.*", ".hidden.txt", false},
      {".*", ".profile", true},      {"a?c", "abc", true},         {"a?c", "ac", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesFilePattern(c.pattern, c.name), c.matches) << c.pattern << " on " << c.name;
  }
}

// A directory with files of several kinds, and a dialog on the headless console.
class FileDialogTest : public ::testing::Test {
 protected:
  FileDialogTest() {
    program_.Init();
    for (const char* name : {"a.txt", "B.TXT", "c.klv", "README", ".hidden.txt",
                             "\xC3\xBC\xE2\x82\xAC.txt"}) {  // "ü€.txt": € has no CP437 form
      dir_.Write(name, "");
    }
    std::filesystem::create_directory(dir_.Path("sub"));
    std::filesystem::create_directory(dir_.Path(".git"));
    dir_.Write("sub/inner.txt", "");
  }

  std::unique_ptr<FileDialog> Open(const char* pattern, const std::string& directory) {
    // \x84 is "ä" in CP437; the escape ends there because "h" is not a hex digit. 100 is the
    // number of the history list that the name line is recorded in.
    return std::make_unique<FileDialog>(pattern, "Datei ausw\x84hlen", "~N~ame", 100, directory);
  }

  // Runs the dialog until the script is used up (0) or it ends (its command).
  uint16_t Exec(View& view) {
    try {
      return program_.ExecView(program_.desktop(), view);
    } catch (const ScriptExhausted&) {
      // Running out of keys is the normal way out while the dialog is still open.
      return 0;
    }
  }
  void Enter() { input_.Press(Key{kEnterCharacter, 0}); }
  void Down() { input_.PressExtended(0x50); }
  void Tab() { input_.Press(Key{'\t', 0}); }
  // Screen rows count from 1, but the returned string is indexed from 0, so substr(15) starts at
  // screen column 16.
  std::string Row(int row) const { return display_.screen().RowText(row); }

  testing::ScratchDirectory dir_{"kelvo-dialog"};
  MemoryDisplay display_;
  ScriptedInput input_;
  // Built from display_ and input_, so it has to be declared after them.
  Program program_{display_, input_};
};

using Items = std::vector<std::string>;

TEST_F(FileDialogTest, ListsParentAndDirectoriesFirstThenTheMatchingFiles) {
  auto dialog = Open("*.txt", dir_.directory());
  EXPECT_EQ(dialog->directory(), dir_.directory());
  // Capitals sort before small letters although matching ignores case. In the last name \x81 is
  // the CP437 "ü".
  EXPECT_EQ(dialog->list().items(), (Items{"../", "sub/", "B.TXT", "a.txt", "\x81_.txt"}))
      << "hidden entries stay out; a name CP437 cannot show gets '_'";
  // No key is queued; this run only gets the dialog drawn for the Row checks.
  Exec(*dialog);
  // The dialog stands at (15,1) on the desktop, the desktop from the second screen row.
  EXPECT_NE(Row(3).find("Datei ausw\x84hlen"), std::string::npos);
  EXPECT_EQ(Row(5).substr(15, 8), "\xBA  Name ");
  EXPECT_EQ(Row(6).substr(19, 7), "*.txt  ") << "the name line starts with the pattern";
  EXPECT_EQ(Row(9).substr(19, 5), "../  ");
  EXPECT_EQ(Row(20).substr(18, dir_.directory().size() + 6), dir_.directory() + "/*.txt");
}

TEST_F(FileDialogTest, LongDirectoryIsCutFromTheLeft) {
  const std::string deep = dir_.Path(std::string(60, 'd'));
  std::filesystem::create_directory(deep);
  auto dialog = Open("*.*", deep);
  Exec(*dialog);
  const std::string shown = deep + "/*.*";
  EXPECT_EQ(Row(20).substr(18, 44), "..." + shown.substr(shown.size() - 41));
}

TEST_F(FileDialogTest, MovingFillsTheNameLineAndEnterEntersADirectory) {
  auto dialog = Open("*.txt", dir_.directory());
  const InputLine& line = dialog->name_line();
  Tab();  // to the list
  Down();
  Exec(*dialog);
  EXPECT_EQ(line.text(), "sub/");
  // Goes on from "sub/", where the previous Exec left the list.
  Down();
  Exec(*dialog);
  EXPECT_EQ(line.text(), "B.TXT");
  input_.PressExtended(0x48);  // Up, back on the directory
  Enter();
  Exec(*dialog);
  EXPECT_EQ(dialog->directory(), dir_.Path("sub"));
  EXPECT_EQ(line.text(), "*.txt") << "a new directory shows the pattern again";
  Enter();  // on "../"
  Exec(*dialog);
  EXPECT_EQ(dialog->directory(), dir_.directory());
}

// Text with a wildcard is split at its last slash into directory and pattern. A bare directory
// keeps the old pattern, so "sub" lists only "../" under "*.klv".
TEST_F(FileDialogTest, TypedWildcardsOrDirectoriesChangeWhatIsListed) {
  const struct {
    const char* typed;
    const char* directory;  // below the test's directory
    const char* pattern;
    Items items;
  } cases[] = {
      {"*.klv", "", "*.klv", {"../", "sub/", "c.klv"}},
      {"*", "", "*", {"../", "sub/", "B.TXT", "README", "a.txt", "c.klv", "\x81_.txt"}},
      {"sub/*.TXT", "/sub", "*.TXT", {"../", "inner.txt"}},
      {"sub", "/sub", "*.klv", {"../"}},
      {"sub/../sub/", "/sub", "*.klv", {"../"}},
  };
  for (const auto& c : cases) {
    auto dialog = Open("*.klv", dir_.directory());
    input_.Type(c.typed);
    Enter();
    EXPECT_EQ(Exec(*dialog), 0) << c.typed << ": the dialog goes on";
    EXPECT_EQ(dialog->directory(), dir_.directory() + c.directory) << c.typed;
    EXPECT_EQ(dialog->pattern(), c.pattern) << c.typed;
    EXPECT_EQ(dialog->list().items(), c.items) << c.typed;
  }
}

// A name that does not exist is accepted too. A name picked in the list has to come from the
// list's entry, since "\x81_.txt" cannot be turned back into the real file name.
TEST_F(FileDialogTest, ChoosingAFileEndsWithItsFullPath) {
  const struct {
    const char* name;
    std::vector<Key> keys;
    std::string file;
  } cases[] = {
      {"typed", {{'a', 0}, {'.', 0}, {'t', 0}, {'x', 0}, {'t', 0}, {kEnterCharacter, 0}}, dir_.Path("a.txt")},
      {"a new name", {{'n', 0}, {'e', 0}, {'u', 0}, {kEnterCharacter, 0}}, dir_.Path("neu")},
      {"in a subdirectory", {{'s', 0}, {'u', 0}, {'b', 0}, {'/', 0}, {'i', 0}, {'*', 0}, {kEnterCharacter, 0},
                             {'\t', 0}, {0, 0x50}, {kEnterCharacter, 0}},
       dir_.Path("sub/inner.txt")},
      {"Enter in the list keeps the name CP437 cannot show", {{'\t', 0}, {0, 0x4F}, {kEnterCharacter, 0}},
       dir_.Path("\xC3\xBC\xE2\x82\xAC.txt")},
      {"OK by its hot key", {{'\t', 0}, {0, 0x4F}, {'o', 0}}, dir_.Path("\xC3\xBC\xE2\x82\xAC.txt")},
  };
  for (const auto& c : cases) {
    auto dialog = Open("*.txt", dir_.directory());
    for (const Key& key : c.keys) input_.Press(key);
    EXPECT_EQ(Exec(*dialog), cmOK) << c.name;
    EXPECT_EQ(dialog->FileName(), c.file) << c.name;
  }
  // Entries run from oldest to newest, so back() is what the last case recorded: the text as
  // shown, not the real name.
  EXPECT_EQ(TheHistoryLists().Entries(100).back(), "\x81_.txt") << "the name line goes to its history";
}

TEST_F(FileDialogTest, EscapeCancels) {
  auto dialog = Open("*.txt", dir_.directory());
  // Names an existing file, so the empty FileName below is due to Escape alone.
  input_.Type("a.txt");
  input_.Press(Key{kEscapeCharacter, 0});
  EXPECT_EQ(Exec(*dialog), cmCancel);
  EXPECT_EQ(dialog->FileName(), "");
}

TEST_F(FileDialogTest, UnreadableDirectoryListsOnlyTheWayBack) {
  const std::string gone = dir_.Path("gone");
  // This one is never created, so its parent can only be worked out from the path.
  std::vector<std::string> unreadable = {gone};
  const std::string locked = dir_.Path("locked");
  std::filesystem::create_directory(locked);
  chmod(locked.c_str(), 0);
  if (geteuid() != 0) unreadable.push_back(locked);  // root reads it all the same
  for (const std::string& directory : unreadable) {
    auto dialog = Open("*.*", directory);
    EXPECT_EQ(dialog->list().items(), Items{"../"}) << directory;
    Tab();
    Enter();
    Exec(*dialog);
    EXPECT_EQ(dialog->directory(), dir_.directory()) << directory;
  }
  // The checks above are EXPECTs, which do not leave the test, so the mode is restored even after
  // a failure.
  chmod(locked.c_str(), 0700);
}

}  // namespace
}  // namespace kelvo
