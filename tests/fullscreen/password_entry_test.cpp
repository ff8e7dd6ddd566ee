/*
 * Checks how a password is typed, verified and turned into the session's cipher key. Each entry is
 * typed twice, in a password dialog and then a verification dialog, and the key changes only when
 * both agree. The tests queue the keys, call PasswordEntry and compare its return value, the key's
 * table or the stars on the screen. Where the script stops in the middle of an entry,
 * ScriptExhausted leaves the dialog standing for inspection.
 */
#include "fullscreen/password_entry.h"
#include "tests/fullscreen/app_fixture.h"

namespace kelvo {
namespace {

constexpr Cell kBlueBlank{' ', 0x1F};
constexpr Cell kStar{'*', 0x1F};

class PasswordEntryTest : public AppTest {
 protected:
  // The cipher table the password gives, to compare states by.
  static std::vector<uint8_t> TableOf(const std::string& password) {
    // The password goes in as its raw CP437 bytes with an explicit length, without any conversion.
    const auto key = CipherKey::Schedule(ArithmeticEnvironment::kX87,
                                         {reinterpret_cast<const uint8_t*>(password.data()), password.size()});
    return {key->table(), key->table() + 512};
  }
  std::vector<uint8_t> Table() const {
    // Without a key the result is empty, which can't equal a table of 512 bytes, so a comparison
    // fails instead of reading a key that is not there.
    const std::optional<CipherKey>& key = app_->session().Key;
    return key ? std::vector<uint8_t>(key->table(), key->table() + 512) : std::vector<uint8_t>{};
  }
  // Runs the entry until the script runs out (the screen then shows where it stopped).
  void EntryUntilExhausted() { EXPECT_THROW(PasswordEntry(*app_), ScriptExhausted); }
};

TEST_F(PasswordEntryTest, TwoMatchingEntriesSetTheKey) {
  input_.Type("M\x81ller 1\r" "M\x81ller 1\r");
  // The return value is the character that ended the entry, Enter here and ESC after a cancel.
  EXPECT_EQ(PasswordEntry(*app_), kEnterCharacter);
  EXPECT_EQ(Table(), TableOf("M\x81ller 1"));
  EXPECT_FALSE(app_->desktop().Contains(*app_->views().VerifyDialog));
  EXPECT_TRUE(app_->views().MainWindow->IsFocused());
}

TEST_F(PasswordEntryTest, TheFieldShowsStarsOnABlueBar) {
  input_.Type("ab");
  EntryUntilExhausted();
  EXPECT_TRUE(ScreenShows(" Pa\xE1worteingabe "));
  EXPECT_TRUE(ScreenShows("Pa\xE1wort eingeben :"));
  EXPECT_NE(At(19, 13), kBlueBlank) << "the dialog before the field";
  // The bar is 32 columns wide, 20 to 51: room for 30 characters and a blank at either side.
  for (int column = 20; column < 52; ++column) {
    const Cell expected = column == 21 || column == 22 ? kStar : kBlueBlank;
    EXPECT_EQ(At(column, 13), expected) << column;
  }

  // The verification field lies one row lower and one column further right, so its first star is
  // in column 22.
  input_.Type("x\r" "yz");
  EntryUntilExhausted();
  EXPECT_TRUE(ScreenShows(" Pa\xE1wortverifikation "));
  EXPECT_EQ(At(21, 14), kBlueBlank);
  EXPECT_EQ(At(22, 14), kStar);
  EXPECT_EQ(At(23, 14), kStar);
  EXPECT_EQ(At(24, 14), kBlueBlank);
}

TEST_F(PasswordEntryTest, RefusedKeysBeepAndAddNothing) {
  struct Case {
    const char* name;
    void (*keys)(PasswordEntryTest&);
    int bells;
    int stars;
  };
  const Case cases[] = {
      {"tab and control letters", [](PasswordEntryTest& t) { t.input_.Type("a\t\x01\x1A"); }, 3, 1},
      {"a cursor key", [](PasswordEntryTest& t) { t.Press(kbLeft); }, 1, 0},
      {"a function key", [](PasswordEntryTest& t) { t.Press(kbF1); }, 1, 0},
      {"a sequence of no key", [](PasswordEntryTest& t) { t.input_.Press(kUnknownKey); }, 1, 0},
      {"backspace on an empty field", [](PasswordEntryTest& t) { t.Press(kbBack); }, 0, 0},
      {"the section sign",
       [](PasswordEntryTest& t) {
         // The character code is the same as that of Ctrl+U in the next case; only the third
         // member tells the two apart, so the code alone can't decide what is refused.
         t.input_.Press(Key{0x15, 0, true});
       },
       0, 1},
      {"Ctrl+U", [](PasswordEntryTest& t) { t.input_.Type("\x15"); }, 1, 0},
      {"the 31st character", [](PasswordEntryTest& t) { t.input_.Type(std::string(31, 'q')); }, 1,
       30},
      {"backspace after 31",
       [](PasswordEntryTest& t) { t.input_.Type(std::string(31, 'q') + "\b"); }, 1, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count runs on from case to case, so only the difference belongs to this one.
    const int before = display_.bells();
    c.keys(*this);
    EntryUntilExhausted();
    EXPECT_EQ(display_.bells() - before, c.bells);
    int stars = 0;
    // Column 51 is included so that a 31st star, at 21 + 30, would be counted.
    for (int column = 21; column < 52; ++column) stars += At(column, 13) == kStar;
    EXPECT_EQ(stars, c.stars);
  }
}

TEST_F(PasswordEntryTest, CancelledEmptyOrDifferentEntriesKeepTheKey) {
  input_.Type("alt\ralt\r");
  PasswordEntry(*app_);
  const std::vector<uint8_t> old = TableOf("alt");
  ASSERT_EQ(Table(), old);

  // An empty entry ends like a completed one but leaves the key alone, so the return value does
  // not tell whether a key was set.
  input_.Type("\r");  // empty: no verification
  EXPECT_EQ(PasswordEntry(*app_), kEnterCharacter);
  EXPECT_FALSE(ScreenShows(" Pa\xE1wortverifikation "));
  input_.Type("neu\x1B");
  EXPECT_EQ(PasswordEntry(*app_), kEscapeCharacter);
  input_.Type("neu\rneu\x1B");
  EXPECT_EQ(PasswordEntry(*app_), kEscapeCharacter);
  EXPECT_EQ(Table(), old);

  input_.Type("neu1\rneu2\r");
  // The error box waits for an answer the script doesn't have.
  EXPECT_THROW(PasswordEntry(*app_), ScriptExhausted);
  // The literal is split because b and e are hex digits and would be drawn into the escape before
  // them.
  EXPECT_TRUE(ScreenShows("     Keine \x9A" "bereinstimmung !!"));
  EXPECT_TRUE(ScreenShows(" Fehler "));
  EXPECT_EQ(Table(), old);

  input_.Type("neu\rneu\r");
  PasswordEntry(*app_);
  EXPECT_EQ(Table(), TableOf("neu"));
}

TEST_F(PasswordEntryTest, ReachedByAltP) {
  Press(kbAltP);
  input_.Type("geheim\rgeheim\r");
  // Alt-X ends the program, so this Run finishes by command and not for want of input.
  Press(kbAltX);
  EXPECT_TRUE(Run());
  EXPECT_EQ(Table(), TableOf("geheim"));
}

}  // namespace
}  // namespace kelvo
