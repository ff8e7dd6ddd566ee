#include "platform/console/escape_sequences.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/platform/console/key_sequences.h"
#include "tests/platform/platform_test_support.h"

namespace kelvo {
namespace {

using Kind = EscapeSequence::Kind;

std::string Describe(const EscapeSequence& sequence) {
  const char* const kinds[] = {"incomplete", "no sequence", "key", "unknown", "mouse"};
  std::string text = kinds[static_cast<int>(sequence.kind)];
  if (sequence.kind == Kind::kIncomplete) return text;
  text += " of " + std::to_string(sequence.length);
  if (sequence.kind == Kind::kKey) text += ": " + Describe(sequence.key);
  if (sequence.kind == Kind::kMouse) {
    const MouseClick& m = sequence.mouse;
    text += ": " + std::to_string(m.column) + "," + std::to_string(m.row) + " buttons " +
            std::to_string(m.buttons) + (m.released ? " released" : " pressed");
  }
  return text;
}

EscapeSequence Expected(Kind kind, size_t length, Key key = {}, MouseClick mouse = {}) {
  return EscapeSequence{kind, length, key, mouse};
}

TEST(EscapeSequences, EveryKnownFormGivesItsKeyOnceWhole) {
  for (const KnownSequence& known : kKnownSequences) {
    const std::string bytes = known.bytes;
    // No shorter part is taken for a key: each prefix asks for more.
    for (size_t length = 1; length < bytes.size(); ++length) {
      EXPECT_EQ(Describe(DecodeEscapeSequence(bytes.substr(0, length), false)), "incomplete")
          << Hex(bytes) << " cut to " << length;
    }
    const std::string expected = Describe(Expected(Kind::kKey, bytes.size(), known.key));
    EXPECT_EQ(Describe(DecodeEscapeSequence(bytes, false)), expected) << Hex(bytes);
    EXPECT_EQ(Describe(DecodeEscapeSequence(bytes, true)), expected) << Hex(bytes) << ", paused";
    // What follows is no part of it, an ESC starting the next sequence least of all.
    EXPECT_EQ(Describe(DecodeEscapeSequence(bytes + "1", false)), expected) << Hex(bytes) << " 1";
    EXPECT_EQ(Describe(DecodeEscapeSequence(bytes + "\x1B[A", false)), expected) << Hex(bytes);
  }
}

TEST(EscapeSequences, UnknownSequencesAreTakenWhole) {
  for (const char* unknown : kUnknownSequences) {
    const std::string bytes = unknown;
    for (size_t length = 1; length < bytes.size(); ++length) {
      EXPECT_EQ(Describe(DecodeEscapeSequence(bytes.substr(0, length), false)), "incomplete")
          << Hex(bytes) << " cut to " << length;
    }
    EXPECT_EQ(Describe(DecodeEscapeSequence(bytes + "abc", false)),
              Describe(Expected(Kind::kUnknown, bytes.size())))
        << Hex(bytes);
  }
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  bool paused;
  EscapeSequence expected;
};

TEST(EscapeSequences, WhatIsNoSequenceOrIsCutShort) {
  const auto alt = Expected(Kind::kNoSequence, 1);
  const auto unknown = [](size_t length) { return Expected(Kind::kUnknown, length); };
  const DecodeCase cases[] = {
      {"ESC alone", "\x1B", true, alt},
      {"Alt+x", "\x1Bx", false, alt},
      {"ESC twice", "\x1B\x1B", false, alt},
      {"Alt+[ (ESC [, then the delay)", "\x1B[", true, alt},
      {"Alt+O", "\x1BO", true, alt},
      {"Alt+[, then Enter", "\x1B[\r", false, alt},
      {"Alt+O, then Enter", "\x1BO\r", false, alt},
      {"Alt+[, then an umlaut", "\x1B[\xC3\xBC", false, alt},
      {"cut short by the delay", "\x1B[1", true, unknown(3)},
      {"cut short after the modifier", "\x1B[1;5", true, unknown(5)},
      {"cut short in SS3", "\x1BO5", true, unknown(3)},
      {"broken off by the next ESC", "\x1B[1\x1B[A", false, unknown(3)},
      {"broken off by Enter", "\x1B[12\r", false, unknown(4)},
      {"the Linux console's F key cut short", "\x1B[[", true, unknown(3)},
      {"the Linux console's F key broken off", "\x1B[[\r", false, unknown(3)},
      {"an X10 report cut short", "\x1B[M !", true, unknown(5)},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(Describe(DecodeEscapeSequence(c.bytes, c.paused)), Describe(c.expected)) << c.name;
  }
}

TEST(EscapeSequences, MouseReportsAreLeftToTheMouse) {
  const auto mouse = [](size_t length, MouseClick report) {
    return Expected(Kind::kMouse, length, {}, report);
  };
  const DecodeCase cases[] = {
      // X10: 32 plus the button (0 left, 1 middle, 2 right, 3 released), column and row.
      {"X10 left press", "\x1B[M !!", false, mouse(6, {1, 1, kLeftButton, false})},
      {"X10 right press", "\x1B[M\"5&", false, mouse(6, {21, 6, kRightButton, false})},
      {"X10 middle press", "\x1B[M!~9", false, mouse(6, {94, 25, kMiddleButton, false})},
      {"X10 release", "\x1B[M#!!", false, mouse(6, {1, 1, 0, true})},
      {"X10 beyond column 95", "\x1B[M \xFF!", false, mouse(6, {223, 1, kLeftButton, false})},
      {"X10 wheel", "\x1B[M`!!", false, mouse(6, {1, 1, 0, false})},
      {"X10 motion", "\x1B[MC!!", false, mouse(6, {1, 1, 0, false})},
      {"X10 then a key", "\x1B[M !!x", false, mouse(6, {1, 1, kLeftButton, false})},
      // SGR: the button, column and row as numbers, M for a press and m for a release.
      {"SGR left press", "\x1B[<0;10;5M", false, mouse(10, {10, 5, kLeftButton, false})},
      {"SGR right release", "\x1B[<2;120;30m", false, mouse(12, {120, 30, kRightButton, true})},
      {"SGR motion", "\x1B[<35;1;1M", false, mouse(10, {1, 1, 0, false})},
      {"SGR without a row", "\x1B[<0;10M", false, Expected(Kind::kUnknown, 8)},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(Describe(DecodeEscapeSequence(c.bytes, c.paused)), Describe(c.expected)) << c.name;
  }
  EXPECT_EQ(Describe(DecodeEscapeSequence("\x1B[M !", false)), "incomplete");
}

}  // namespace
}  // namespace kelvo
