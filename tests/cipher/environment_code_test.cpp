/*
 * Pins down the one-byte code that joins a version number with a coprocessor kind, in both
 * directions, and the text shown for it. The expected values fit a layout of major * 32 + minor *
 * 4 + kind: version 2.1 with kind 3 is 64 + 4 + 3 = 0x47.
 */
#include "cipher/environment_code.h"

#include <gtest/gtest.h>

#include "cipher/cipher_key.h"

namespace kelvo {
namespace {

TEST(EnvironmentCode, CombinesVersionAndKind) {
  EXPECT_EQ(EnvironmentCode(0), 0x44);
  EXPECT_EQ(EnvironmentCode(3), 0x47);
  EXPECT_EQ(EnvironmentCodeOf(ArithmeticEnvironment::kSoftware), 0x44);
  EXPECT_EQ(EnvironmentCodeOf(ArithmeticEnvironment::kX87), 0x47);
}

TEST(EnvironmentCode, ArithmeticForCode) {
  EXPECT_EQ(EnvironmentForCode(0x44), ArithmeticEnvironment::kSoftware);
  // All three coprocessor kinds lead to the same arithmetic, though EnvironmentCodeOf gives only
  // 0x47 for it.
  for (uint8_t code : {0x45, 0x46, 0x47})
    EXPECT_EQ(EnvironmentForCode(code), ArithmeticEnvironment::kX87);
  // 0x43 and 0x48 lie just outside the accepted range 0x44 to 0x47.
  for (uint8_t code : {0x00, 0x43, 0x48, 0x64, 0xFF}) EXPECT_FALSE(EnvironmentForCode(code));
}

TEST(VersionText, AllForms) {
  struct Case {
    VersionTextForm form;
    uint8_t code;
    const char* expected;
  };
  // The full-screen form writes "80387+" where the menu forms write "80387", and the menu forms
  // begin with ten blanks.
  const Case cases[] = {
      {VersionTextForm::kFullScreen, 0x44, "Datei : Version 2.1, kein math. Co-Prozessor"},
      {VersionTextForm::kFullScreen, 0x45, "Datei : Version 2.1, mit 8087 - Prozessor"},
      {VersionTextForm::kFullScreen, 0x46, "Datei : Version 2.1, mit 80287 - Prozessor"},
      {VersionTextForm::kFullScreen, 0x47, "Datei : Version 2.1, mit 80387+ - Prozessor"},
      {VersionTextForm::kMenuGerman, 0x47, "          Datei : Version 2.1, mit 80387 - Prozessor"},
      {VersionTextForm::kMenuGerman, 0x44,
       "          Datei : Version 2.1, kein math. Co-Prozessor"},
      {VersionTextForm::kMenuEnglish, 0x45, "          Datei : version 2.1, with 8087 processor"},
      {VersionTextForm::kMenuEnglish, 0x44,
       "          Datei : version 2.1, no numeric Coprocessor"},
      {VersionTextForm::kMenuEnglish, 0x47, "          Datei : version 2.1, with 80387 processor"},
      // Another version's code shows its own numbers.
      {VersionTextForm::kFullScreen, 0x2A, "Datei : Version 1.2, mit 80287 - Prozessor"},
  };
  for (const Case& c : cases) {
    // The cast prints the code as a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(VersionText(c.form, "Datei", c.code), c.expected) << "code " << int(c.code);
  }
}

}  // namespace
}  // namespace kelvo
