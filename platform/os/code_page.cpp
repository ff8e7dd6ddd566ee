/*
 * Converts text between code page 437 bytes and Unicode, the latter as UTF-8 or in the locale's
 * encoding, and spells file names for messages. A byte finds its glyph by indexing fixed tables;
 * the way back is a binary search in a table derived from the same function at compile time, so
 * the two directions agree. UTF-8 input passes through one strict decoder that leaves the position
 * alone on failure, and its caller then refuses the text, puts in a '_' or writes an escape.
 */
#include "platform/os/code_page.h"

#include <langinfo.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <cwchar>

// mbrtowc must yield Unicode code points, whatever the locale.
#ifndef __STDC_ISO_10646__
#error "wchar_t does not hold Unicode code points on this platform"
#endif

namespace kelvo {
namespace {

constexpr char32_t kLowGlyphs[0x20] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0x00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 0x08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 0x10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 0x18
};

constexpr char32_t kDeleteGlyph = 0x2302;  // 0x7F, the house

constexpr char32_t kHighGlyphs[0x80] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 0xC8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 0xD8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 0xE8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

// Bytes 0x20 to 0x7E are their own code point; the rest come from the tables. The high table
// starts at byte 0x80, so 0xE1 reads kHighGlyphs[0x61], which is U+00DF.
constexpr char32_t GlyphOf(uint8_t byte) {
  if (byte < 0x20) return kLowGlyphs[byte];
  if (byte < 0x7F) return byte;
  if (byte == 0x7F) return kDeleteGlyph;
  return kHighGlyphs[byte - 0x80];
}

struct GlyphByte {
  char32_t glyph;
  uint8_t byte;
};

// Every byte whose glyph is not its own ASCII code, sorted by glyph for the reverse look-up.
constexpr auto kByGlyph = [] {
  // Room for 0x01..0x1F (31 bytes), 0x7F and 0x80..0xFF (128), 160 in all, which the loop below
  // fills exactly. Byte 0x00 is left out because UnicodeToCp437 answers U+0000 before it searches.
  // A change to the loop's condition must change this size too, as an unfilled entry would sort to
  // the front as glyph 0.
  std::array<GlyphByte, 0x1F + 1 + 0x80> table{};
  size_t count = 0;
  for (int byte = 0x01; byte <= 0xFF; ++byte) {
    if (byte < 0x20 || byte >= 0x7F) {
      table[count++] = {GlyphOf(static_cast<uint8_t>(byte)), static_cast<uint8_t>(byte)};
    }
  }
  // The lower_bound in UnicodeToCp437 relies on this order.
  std::sort(table.begin(), table.end(),
            [](const GlyphByte& a, const GlyphByte& b) { return a.glyph < b.glyph; });
  return table;
}();

// Each further byte carries six bits, the highest first: U+2302 becomes E2 8C 82. The value is not
// checked here; the glyphs passed in come from the tables above.
void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes the sequence at text[pos] and moves pos past it. Overlong forms, surrogates, values
// past U+10FFFF and cut-off sequences are invalid; pos then stays where it was.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos) {
  // Needs pos < text.size(), which the callers' loop conditions guarantee.
  const auto lead = static_cast<uint8_t>(text[pos]);
  size_t length;
  char32_t value;
  char32_t smallest;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    // A continuation byte (0x80..0xBF) in the lead position, or a byte from 0xF8 up, starts no
    // sequence.
    return std::nullopt;
  }
  if (text.size() - pos < length) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  // Only the finished value shows an overlong form: C0 AF has a well-formed pattern but yields
  // 0x2F, below the 0x80 that a two-byte sequence must reach.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  pos += length;
  return value;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) { return GlyphOf(byte); }

std::optional<uint8_t> UnicodeToCp437(char32_t c) {
  // U+007F is not covered here and has no table entry, so it is refused; byte 0x7F is reached
  // through U+2302 instead.
  if (c < 0x7F) return static_cast<uint8_t>(c);  // ASCII, U+0000 and the C0 controls
  auto found = std::lower_bound(kByGlyph.begin(), kByGlyph.end(), c,
                                [](const GlyphByte& entry, char32_t g) { return entry.glyph < g; });
  if (found == kByGlyph.end() || found->glyph != c) return std::nullopt;
  return found->byte;
}

// Control bytes become glyphs too: 0x0A comes out as U+25D9, not as a line break. UnicodeToCp437
// takes both U+25D9 and U+000A back to 0x0A.
std::string Cp437ToUtf8(std::string_view cp437) {
  std::string utf8;
  utf8.reserve(cp437.size());
  for (char byte : cp437) AppendUtf8(GlyphOf(static_cast<uint8_t>(byte)), utf8);
  return utf8;
}

std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
  std::string cp437;
  cp437.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    std::optional<char32_t> c = DecodeUtf8(utf8, pos);
    if (!c) return std::nullopt;
    std::optional<uint8_t> byte = UnicodeToCp437(*c);
    if (!byte) return std::nullopt;
    cp437 += static_cast<char>(*byte);
  }
  return cp437;
}

std::string Utf8ToCp437Lossy(std::string_view utf8) {
  std::string cp437;
  cp437.reserve(utf8.size());
  // A valid character costs one '_' however long it is, a broken one costs one per byte: the three
  // bytes E2 82 AC (U+20AC) give a single '_', but E2 82 alone gives two.
  for (size_t pos = 0; pos < utf8.size();) {
    std::optional<char32_t> c = DecodeUtf8(utf8, pos);
    if (!c) ++pos;  // one '_' per byte that starts no valid sequence
    std::optional<uint8_t> byte = c ? UnicodeToCp437(*c) : std::nullopt;
    cp437 += byte ? static_cast<char>(*byte) : '_';
  }
  return cp437;
}

std::string EscapedName(std::string_view utf8) {
  const auto plain = [](char32_t c) { return c >= ' ' && c <= '~' && c != '\'' && c != '\\'; };
  const auto plain_byte = [&](char c) { return plain(static_cast<uint8_t>(c)); };
  // Testing single bytes is enough, since every byte of a multi-byte character is 0x80 or above
  // and so not plain. An empty name comes out as ''.
  if (std::all_of(utf8.begin(), utf8.end(), plain_byte)) return "'" + std::string(utf8) + "'";
  std::string escaped = "$'";
  for (size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> c = DecodeUtf8(utf8, pos);
    // The longest piece is \U with eight digits, ten characters and the terminating NUL.
    char code[16];
    if (!c) {
      // DecodeUtf8 did not move pos, so the step past the bad byte is taken here; without it the
      // loop would not end.
      std::snprintf(code, sizeof code, "\\x%02x", static_cast<uint8_t>(utf8[pos++]));
    } else if (plain(*c) || *c == '\'' || *c == '\\') {
      std::snprintf(code, sizeof code, plain(*c) ? "%c" : "\\%c", static_cast<char>(*c));
    } else {
      // The digits are padded to the full width the shell reads for each form, so a hex digit that
      // follows in the name is not taken into the escape.
      std::snprintf(code, sizeof code, *c > 0xFFFF ? "\\U%08x" : "\\u%04x",
                    static_cast<unsigned>(*c));
    }
    escaped += code;
  }
  return escaped + "'";
}

std::optional<std::string> LocaleToCp437(std::string_view text) {
  // The plain C locale knows only ASCII; text beyond it is taken to be UTF-8, as file names are.
  if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) return Utf8ToCp437(text);
  std::string cp437;
  cp437.reserve(text.size());  // one byte per character at most, so no stray copy is left
  // Kept across the whole loop, because in an encoding with shift states the meaning of a byte
  // depends on those before it.
  std::mbstate_t state{};
  for (size_t pos = 0; pos < text.size();) {
    wchar_t wide;
    size_t used = std::mbrtowc(&wide, text.data() + pos, text.size() - pos, &state);
    std::optional<uint8_t> byte;
    // (size_t)-1 is an invalid sequence and (size_t)-2 one cut off by the end of the text. In both
    // cases wide holds no character, and byte stays empty.
    if (used != static_cast<size_t>(-1) && used != static_cast<size_t>(-2)) {
      byte = UnicodeToCp437(static_cast<char32_t>(wide));
    }
    if (!byte) {
      // Unlike a plain memset just before the string is freed, explicit_bzero is not optimized
      // away.
      explicit_bzero(cp437.data(), cp437.size());
      return std::nullopt;
    }
    cp437 += static_cast<char>(*byte);
    // Adding the 0 itself would decode the same NUL forever.
    pos += used == 0 ? 1 : used;  // 0 means an embedded NUL
  }
  return cp437;
}

}  // namespace kelvo
