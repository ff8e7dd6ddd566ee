/*
 * Checks both directions of the stored name: a file name made into the fixed twelve-byte field,
 * and a field read back from a container into a name that may be created. The second direction is
 * the stricter one, because a container can carry bytes that no plain file name should have.
 */
#include "container/stored_name.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

std::string FieldText(const StoredNameField& field) { return {field.begin(), field.end()}; }

TEST(StoredName, PadsOrCutsToTwelveBytes) {
  EXPECT_EQ(FieldText(MakeStoredName("A.B")), "A.B         ");
  EXPECT_EQ(FieldText(MakeStoredName("README")), "README      ");
  EXPECT_EQ(FieldText(MakeStoredName("KELVOED!.KLV")), "KELVOED!.KLV");
  // The cut falls after the twelfth byte wherever that is, so the extension is lost here and the
  // dot ends the field.
  EXPECT_EQ(FieldText(MakeStoredName("a-long-name.tar.gz")), "a-long-name.");
  EXPECT_EQ(FieldText(MakeStoredName("")), "            ");
}

TEST(StoredName, OnlyPlainNamesAreCreated) {
  struct Case {
    std::string field;     // as stored, padded
    const char* expected;  // nullptr: refused
  };
  // Spaces inside a name stay and trailing ones go. The entry with a zero byte is built with an
  // explicit length, since a plain literal would end at that byte.
  const Case cases[] = {
      {"README.TXT  ", "README.TXT"},
      {"A B.TXT     ", "A B.TXT"},
      {"\x8E"
       "RGER.TXT   ",
       "\x8E"
       "RGER.TXT"},
      {"-rf         ", "-rf"},
      {"            ", nullptr},
      {".           ", nullptr},
      {"..          ", nullptr},
      {"../etc/passw", nullptr},
      {"a/b         ", nullptr},
      {"..\\AUTOEXEC.", nullptr},
      {std::string("a\0b", 3) + "         ", nullptr},
      {"a\x1b[2J      ", nullptr},
      {"a\x7f         ", nullptr},
      {"\nEVIL       ", nullptr},
  };
  for (const Case& c : cases) {
    StoredNameField field;
    std::copy_n(c.field.begin(), field.size(), field.begin());
    const Outcome<std::string> name = StoredNameToCreate(field);
    if (c.expected) {
      ASSERT_TRUE(name.ok()) << c.field << ": " << name.failure().message;
      EXPECT_EQ(*name, c.expected);
    } else {
      EXPECT_FALSE(name.ok()) << "accepted '" << c.field << "'";
    }
  }
}

}  // namespace
}  // namespace kelvo
