#pragma once
// Code page 437, the byte form of every text inside the programs, and its Unicode glyphs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// The glyph the IBM PC shows for a byte: 0x01..0x1F are the smiley and card-suit glyphs, 0x7F
// is U+2302, 0x00 stays U+0000.
char32_t Cp437ToUnicode(uint8_t byte);

// The byte of a glyph; the C0 control code points U+0001..U+001F also stand for their own byte.
std::optional<uint8_t> UnicodeToCp437(char32_t c);

std::string Cp437ToUtf8(std::string_view cp437);

// nullopt for invalid UTF-8 or a character without a CP437 form.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);

// '_' for each character without a CP437 form and each byte that is not valid UTF-8.
std::string Utf8ToCp437Lossy(std::string_view utf8);

// A file name (UTF-8) as a message shows it, so that every character can be seen and typed
// again: 'name' when it is all visible ASCII and blanks, else in the shell's $'...' form, with
// \uXXXX for each other character ($'\u00a0' for the no-break space that byte 255 of code page
// 437 is) and \xHH for a byte that is no UTF-8.
std::string EscapedName(std::string_view utf8);

// Text in the current C locale's encoding (LC_CTYPE); nullopt on an invalid sequence or a
// character without a CP437 form. Passwords pass through here, so the result never reallocates
// and a refused partial result is cleared.
std::optional<std::string> LocaleToCp437(std::string_view text);

}  // namespace kelvo
