#include "platform/os/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "tests/platform/platform_test_support.h"

namespace kelvo {
namespace {

// glibc's own IBM437 converter, as an independent table for 0x20..0x7E and 0x80..0xFF (it maps
// the other bytes to control codes instead of the PC's glyphs).
std::string IconvCp437ToUtf8(const std::string& cp437) {
  iconv_t converter = iconv_open("UTF-8", "IBM437");
  if (converter == reinterpret_cast<iconv_t>(-1)) return "";
  std::string in = cp437;
  std::string out(4 * in.size(), '\0');
  char* in_next = in.data();
  char* out_next = out.data();
  size_t in_left = in.size();
  size_t out_left = out.size();
  iconv(converter, &in_next, &in_left, &out_next, &out_left);
  iconv_close(converter);
  out.resize(out.size() - out_left);
  return out;
}

std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(CodePageTest, TextAndHighHalfAgreeWithSystemConverter) {
  std::string bytes;
  for (int b = 0x20; b < 0x7F; ++b) bytes += static_cast<char>(b);
  for (int b = 0x80; b < 0x100; ++b) bytes += static_cast<char>(b);
  const std::string expected = IconvCp437ToUtf8(bytes);
  ASSERT_FALSE(expected.empty()) << "no IBM437 converter";
  EXPECT_EQ(Cp437ToUtf8(bytes), expected);
}

TEST(CodePageTest, ControlBytesShowPcGlyphs) {
  const std::u32string_view glyphs = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
  for (uint8_t b = 0x01; b < 0x20; ++b) {
    EXPECT_EQ(Cp437ToUnicode(b), glyphs[b - 1]) << "byte " << Hex(std::string(1, b));
  }
  EXPECT_EQ(Cp437ToUnicode(0x00), U'\0');
  EXPECT_EQ(Cp437ToUnicode(0x7F), U'⌂');
}

TEST(CodePageTest, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b)
        << "byte " << Hex(std::string(1, static_cast<char>(b)));
  }
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(AllBytes())), AllBytes());
}

TEST(CodePageTest, CodePointsWithAndWithoutByte) {
  for (char32_t c = 0x01; c < 0x20; ++c) EXPECT_EQ(UnicodeToCp437(c), c) << "U+" << int(c);
  for (char32_t c : {U'\u007F', U'€', U'À', U'\u2303', U'\U0010FFFF'}) {
    EXPECT_EQ(UnicodeToCp437(c), std::nullopt) << "U+" << std::hex << int(c);
  }
}

struct Utf8Case {
  const char* utf8;    // hex
  const char* strict;  // hex, or nullptr when refused
  const char* lossy;   // hex
};

TEST(CodePageTest, Utf8ToCp437StrictAndLossy) {
  const Utf8Case cases[] = {
      {"", "", ""},
      {"4D C3 BC 6C 6C 65 72", "4D 81 6C 6C 65 72", "4D 81 6C 6C 65 72"},  // Müller
      {"E2 98 BA", "01", "01"},                                            // smiley
      {"E2 8C 82", "7F", "7F"},                                            // house
      {"78 E2 82 AC 79", nullptr, "78 5F 79"},  // euro sign: no CP437 form
      {"F0 9F 98 80", nullptr, "5F"},           // four bytes, no CP437 form
      {"80", nullptr, "5F"},                    // lone continuation byte
      {"41 C3", nullptr, "41 5F"},              // cut off at the end
      {"C3 28", nullptr, "5F 28"},              // continuation missing
      {"C0 AF", nullptr, "5F 5F"},              // overlong '/'
      {"E0 80 AF", nullptr, "5F 5F 5F"},        // overlong '/'
      {"ED A0 80", nullptr, "5F 5F 5F"},        // surrogate
      {"F4 90 80 80", nullptr, "5F 5F 5F 5F"},  // past U+10FFFF
      {"FF 41", nullptr, "5F 41"},
  };
  for (const Utf8Case& c : cases) {
    const std::string utf8 = Bytes(c.utf8);
    const std::optional<std::string> strict = Utf8ToCp437(utf8);
    if (c.strict == nullptr) {
      EXPECT_FALSE(strict) << c.utf8 << " gave " << Hex(strict.value_or(""));
    } else {
      EXPECT_EQ(Hex(strict.value_or("refused")), Hex(Bytes(c.strict))) << c.utf8;
    }
    EXPECT_EQ(Hex(Utf8ToCp437Lossy(utf8)), c.lossy) << c.utf8;
  }
}

// Names in messages: every character can be seen, and typed back into a shell.
TEST(CodePageTest, EscapedNamesShowEveryCharacter) {
  const std::pair<std::string, std::string> cases[] = {
      {"letter.txt", "'letter.txt'"},
      {"two words", "'two words'"},
      {"\u00A0", "$'\\u00a0'"},                    // byte 255 of code page 437
      {"dir/M\u00FCller\x01", "$'dir/M\\u00fcller\\u0001'"},
      {"it's\\", "$'it\\'s\\\\'"},
      {"\xFF\U0001F600", "$'\\xff\\U0001f600'"},  // no UTF-8, then beyond 16 bits
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(EscapedName(name), shown) << name;
}

TEST(CodePageTest, LocaleTextInUtf8Locale) {
  ScopedUtf8Locale utf8;
  EXPECT_EQ(Hex(LocaleToCp437("M\xC3\xBCller").value_or("refused")), "4D 81 6C 6C 65 72");
  EXPECT_EQ(Hex(LocaleToCp437("\xE2\x98\xBA").value_or("refused")), "01");
  EXPECT_FALSE(LocaleToCp437("a\xE2\x82\xAC"));  // euro sign
  EXPECT_FALSE(LocaleToCp437("a\xC3"));          // cut off
  EXPECT_FALSE(LocaleToCp437("\xC0\xAF"));       // overlong
}

}  // namespace
}  // namespace kelvo
