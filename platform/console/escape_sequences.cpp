#include "platform/console/escape_sequences.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kelvo {
namespace {

using Kind = EscapeSequence::Kind;

// ECMA-48's parameter, intermediate and final bytes.
bool IsParameter(char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediate(char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinal(char c) { return c >= 0x40 && c <= 0x7E; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A key's BIOS scan codes alone and with Shift, Ctrl or Alt. Shift moves no cursor key of its
// own; with more than one held the BIOS takes Alt first, then Ctrl.
struct ScanCodes {
  uint8_t plain, shift, ctrl, alt;
};
constexpr ScanCodes kUp{0x48, 0x48, 0x8D, 0x98};
constexpr ScanCodes kDown{0x50, 0x50, 0x91, 0xA0};
constexpr ScanCodes kLeft{0x4B, 0x4B, 0x73, 0x9B};
constexpr ScanCodes kRight{0x4D, 0x4D, 0x74, 0x9D};
constexpr ScanCodes kHome{0x47, 0x47, 0x77, 0x97};
constexpr ScanCodes kEnd{0x4F, 0x4F, 0x75, 0x9F};
constexpr ScanCodes kPageUp{0x49, 0x49, 0x84, 0x99};
constexpr ScanCodes kPageDown{0x51, 0x51, 0x76, 0xA1};
constexpr ScanCodes kInsert{0x52, 0x52, 0x92, 0xA2};
constexpr ScanCodes kDelete{0x53, 0x53, 0x93, 0xA3};
constexpr uint8_t kShiftTabScanCode = 0x0F;

// F1 to F12; F11 and F12 came later to the BIOS and have codes apart.
constexpr ScanCodes FunctionKey(int number) {
  if (number == 11) return {0x85, 0x87, 0x89, 0x8B};
  if (number == 12) return {0x86, 0x88, 0x8A, 0x8C};
  const auto n = static_cast<uint8_t>(number - 1);
  return {static_cast<uint8_t>(0x3B + n), static_cast<uint8_t>(0x54 + n),
          static_cast<uint8_t>(0x5E + n), static_cast<uint8_t>(0x68 + n)};
}

// xterm's modifier parameter: 1, plus 1 for Shift, 2 for Alt, 4 for Ctrl and 8 for Meta.
constexpr int kShift = 2, kCtrl = 5, kCtrlShift = 6;

Key WithModifier(ScanCodes codes, int modifier) {
  const int held = std::max(modifier - 1, 0);
  if ((held & (2 | 8)) != 0) return Key{0, codes.alt};
  if ((held & 4) != 0) return Key{0, codes.ctrl};
  if ((held & 1) != 0) return Key{0, codes.shift};
  return Key{0, codes.plain};
}

// The keys of the numeric keypad by the letter after ESC O (DEC's application keypad).
struct KeypadKey {
  char final;
  uint8_t character;
};
constexpr KeypadKey kApplicationKeypad[] = {
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'k', '+'}, {'m', '-'},
    {'j', '*'}, {'o', '/'}, {'n', '.'}, {'l', ','}, {'X', '='}, {'M', kEnterCharacter},
};

// The keys a letter ends: the cursor keys, Home and End, and PF1 to PF4 (F1 to F4).
std::optional<ScanCodes> LetterKey(char final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionKey(final - 'P' + 1);
  }
  return std::nullopt;
}

// rxvt's cursor keys with a lower-case letter: after ESC [ with Shift, after ESC O with Ctrl.
std::optional<ScanCodes> RxvtCursorKey(char final) {
  if (final < 'a' || final > 'd') return std::nullopt;
  return LetterKey(static_cast<char>(final - 'a' + 'A'));
}

// The keys ESC [ number ~ stands for: VT220's editing keypad (Find and Select being Home and
// End), rxvt's Home and End, and the function keys.
std::optional<ScanCodes> NumberedKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kInsert;
    case 3:
      return kDelete;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPageUp;
    case 6:
      return kPageDown;
  }
  if (number >= 11 && number <= 15) return FunctionKey(number - 10);
  if (number >= 17 && number <= 21) return FunctionKey(number - 11);
  if (number == 23 || number == 24) return FunctionKey(number - 12);
  return std::nullopt;
}

// The numbers of parameters such as "1;5", an empty one 0; nullopt for anything but digits
// and semicolons (a private parameter, a sub-parameter).
std::optional<std::vector<int>> Numbers(std::string_view parameters) {
  std::vector<int> numbers{0};
  for (char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (IsDigit(c)) {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

// The modifier of a letter's parameters: none, the modifier alone (older xterms), or 1 and the
// modifier.
std::optional<int> LetterModifier(std::string_view parameters) {
  if (parameters.empty()) return 1;
  const std::optional<std::vector<int>> numbers = Numbers(parameters);
  if (!numbers) return std::nullopt;
  if (numbers->size() == 1) return (*numbers)[0];
  if (numbers->size() == 2 && (*numbers)[0] == 1) return (*numbers)[1];
  return std::nullopt;
}

// A letter's key, with the modifier its parameters give.
std::optional<Key> LetterKeyWith(std::string_view parameters, char final) {
  const std::optional<ScanCodes> key = LetterKey(final);
  const std::optional<int> modifier = LetterModifier(parameters);
  if (!key || !modifier) return std::nullopt;
  return WithModifier(*key, *modifier);
}

std::optional<Key> CsiKey(std::string_view parameters, char final) {
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    const std::optional<std::vector<int>> numbers = Numbers(parameters);
    if (!numbers || numbers->size() > (final == '~' ? 2u : 1u)) return std::nullopt;
    const std::optional<ScanCodes> key = NumberedKey((*numbers)[0]);
    if (!key) return std::nullopt;
    const int modifier = final == '$'           ? kShift
                         : final == '^'         ? kCtrl
                         : final == '@'         ? kCtrlShift
                         : numbers->size() == 2 ? (*numbers)[1]
                                                : 1;
    return WithModifier(*key, modifier);
  }
  if (parameters.empty()) {
    if (final == 'Z') return Key{0, kShiftTabScanCode};
    const std::optional<ScanCodes> key = RxvtCursorKey(final);
    if (key) return WithModifier(*key, kShift);
  }
  return LetterKeyWith(parameters, final);
}

std::optional<Key> Ss3Key(std::string_view parameters, char final) {
  if (parameters.empty()) {
    for (const KeypadKey& keypad : kApplicationKeypad) {
      if (keypad.final == final) return Key{keypad.character, 0};
    }
    const std::optional<ScanCodes> key = RxvtCursorKey(final);
    if (key) return WithModifier(*key, kCtrl);
  }
  return LetterKeyWith(parameters, final);
}

EscapeSequence Taking(Kind kind, size_t length) { return EscapeSequence{kind, length, {}, {}}; }

EscapeSequence KeyOrUnknown(std::optional<Key> key, size_t length) {
  if (!key) return Taking(Kind::kUnknown, length);
  return EscapeSequence{Kind::kKey, length, *key, {}};
}

// A byte that cannot belong to the sequence stands at `end`. Right after ESC and the
// introducer nothing of a sequence has come: they were Alt and a key. Later the sequence is
// cut short.
EscapeSequence BrokenOff(size_t end) {
  return end == 2 ? Taking(Kind::kNoSequence, 1) : Taking(Kind::kUnknown, end);
}

// The bytes ran out before the sequence ended.
EscapeSequence RanOut(std::string_view input, bool paused) {
  return paused ? BrokenOff(input.size()) : Taking(Kind::kIncomplete, 0);
}

// The button code of X10 and SGR reports: 0 left, 1 middle, 2 right, 3 none (X10's release),
// plus 32 for motion or 64 for the wheel.
MouseClick Mouse(int code, int column, int row, bool released) {
  if ((code & (32 | 64)) != 0) return MouseClick{column, row, 0, false};
  constexpr uint8_t kButtons[4] = {kLeftButton, kMiddleButton, kRightButton, 0};
  return MouseClick{column, row, kButtons[code & 3], released || (code & 3) == 3};
}

EscapeSequence MouseSequence(MouseClick mouse, size_t length) {
  return EscapeSequence{Kind::kMouse, length, {}, mouse};
}

// ESC [ M and three bytes, each 32 more than the button code, the column and the row.
EscapeSequence X10Mouse(std::string_view input, bool paused) {
  constexpr size_t kLength = 6;
  if (input.size() < kLength) return RanOut(input, paused);
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(input[i]) - 32; };
  return MouseSequence(Mouse(byte(3), byte(4), byte(5), false), kLength);
}

// ESC [ < button ; column ; row, then M for a press or m for a release.
EscapeSequence SgrMouse(std::string_view parameters, char final, size_t length) {
  const std::optional<std::vector<int>> numbers = Numbers(parameters);
  if (!numbers || numbers->size() != 3) return Taking(Kind::kUnknown, length);
  return MouseSequence(Mouse((*numbers)[0], (*numbers)[1], (*numbers)[2], final == 'm'), length);
}

// ESC [ [ and a letter, A to E for F1 to F5.
EscapeSequence LinuxFunctionKey(std::string_view input, bool paused) {
  if (input.size() < 4) return RanOut(input, paused);
  const char final = input[3];
  if (!IsFinal(final)) return BrokenOff(3);
  if (final < 'A' || final > 'E') return Taking(Kind::kUnknown, 4);
  return KeyOrUnknown(Key{0, FunctionKey(final - 'A' + 1).plain}, 4);
}

EscapeSequence Csi(std::string_view input, bool paused) {
  if (input.size() > 2 && input[2] == '[') return LinuxFunctionKey(input, paused);
  if (input.size() > 2 && input[2] == 'M') return X10Mouse(input, paused);
  for (size_t i = 2; i < input.size(); ++i) {
    const char c = input[i];
    // rxvt ends its shifted keys with '$', which is an intermediate byte elsewhere.
    if (IsFinal(c) || c == '$') {
      const std::string_view parameters = input.substr(2, i - 2);
      if (!parameters.empty() && parameters[0] == '<' && (c == 'M' || c == 'm')) {
        return SgrMouse(parameters.substr(1), c, i + 1);
      }
      return KeyOrUnknown(CsiKey(parameters, c), i + 1);
    }
    if (!IsParameter(c) && !IsIntermediate(c)) return BrokenOff(i);
  }
  return RanOut(input, paused);
}

// ESC O, the modifier's digits of older xterms, and one final byte.
EscapeSequence Ss3(std::string_view input, bool paused) {
  for (size_t i = 2; i < input.size(); ++i) {
    const char c = input[i];
    if (IsFinal(c)) return KeyOrUnknown(Ss3Key(input.substr(2, i - 2), c), i + 1);
    if (!IsDigit(c)) return BrokenOff(i);
  }
  return RanOut(input, paused);
}

}  // namespace

EscapeSequence DecodeEscapeSequence(std::string_view input, bool paused) {
  if (input.size() == 1) return Taking(paused ? Kind::kNoSequence : Kind::kIncomplete, 1);
  if (input[1] == '[') return Csi(input, paused);
  if (input[1] == 'O') return Ss3(input, paused);
  return Taking(Kind::kNoSequence, 1);
}

}  // namespace kelvo
