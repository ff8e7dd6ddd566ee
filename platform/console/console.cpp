#include "platform/console/console.h"

#include <algorithm>

#include "platform/os/ending_signals.h"

namespace kelvo {
namespace {

constexpr size_t kLongestLine = 255;  // what a text of the programs can hold

}  // namespace

std::string CellScreen::RowText(int row, int from, int to) const {
  std::string text;
  for (int column = from; column <= to; ++column) {
    text += static_cast<char>(At(column, row).character);
  }
  return text;
}

Console::Console(DisplayAdapter& display, InputAdapter& input) : display_(display), input_(input) {}

void Console::Window(int left, int top, int right, int bottom) {
  // As on DOS, a window that does not fit the screen is ignored.
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right ||
      top > bottom) {
    return;
  }
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  column_ = 1;
  row_ = 1;
}

void Console::GotoXY(int column, int row) {
  if (column < 1 || row < 1 || column > Width() || row > Height()) return;
  column_ = column;
  row_ = row;
}

int Console::WhereX() const { return column_; }
int Console::WhereY() const { return row_; }

void Console::TextColor(uint8_t colour) {
  attribute_ = static_cast<uint8_t>((attribute_ & 0x70) | (colour & 0x8F));
}

void Console::TextBackground(uint8_t colour) {
  attribute_ = static_cast<uint8_t>((attribute_ & 0x8F) | ((colour & 0x07) << 4));
}

void Console::ClrScr() {
  for (int row = top_; row <= bottom_; ++row) BlankRow(row);
  column_ = 1;
  row_ = 1;
}

void Console::Write(std::string_view cp437) {
  for (char c : cp437) {
    switch (c) {
      case '\n':
        NewLine();
        break;
      case '\r':
        column_ = 1;
        break;
      case '\a':
        display_.Bell();
        break;
      default:
        Put(static_cast<uint8_t>(c));
    }
  }
}

void Console::WriteLn(std::string_view cp437) {
  Write(cp437);
  NewLine();
}

uint8_t Console::ReadKey() {
  if (pending_scan_code_ >= 0) {
    const auto scan_code = static_cast<uint8_t>(pending_scan_code_);
    pending_scan_code_ = -1;
    return scan_code;
  }
  Flush();
  Key key = NextKey();
  while (key == kUnknownKey) key = NextKey();  // no key was pressed that DOS would know
  if (key.IsExtended()) pending_scan_code_ = key.scan_code;
  return key.character;
}

uint8_t Console::ReadCharacter() {
  pending_scan_code_ = -1;  // the rest of an extended key read before
  for (;;) {
    Flush();
    const Key key = NextKey();
    if (!key.IsExtended()) return key.character;
  }
}

bool Console::KeyPressed() {
  if (pending_scan_code_ >= 0) return true;
  // A program that polls for a key is busy drawing; let the user see it.
  Flush();
  return !typed_ahead_.empty() || input_.KeyWaiting();
}

bool Console::InterruptTyped() {
  while (input_.KeyWaiting()) typed_ahead_.push_back(input_.ReadKey());
  const auto interrupt = std::find_if(typed_ahead_.begin(), typed_ahead_.end(),
                                      [](const Key& key) { return key.IsInterrupt(); });
  if (interrupt == typed_ahead_.end()) return false;
  typed_ahead_.erase(interrupt);
  return true;
}

Key Console::NextKey() {
  Key key;
  if (typed_ahead_.empty()) {
    key = input_.ReadKey();
  } else {
    key = typed_ahead_.front();
    typed_ahead_.pop_front();
  }
  if (end_on_interrupt_ && key.IsInterrupt()) EndAsInterrupted();
  return key;
}

std::string Console::ReadLine(size_t max_length) { return ReadEditedLine(max_length, -1); }

std::string Console::ReadMaskedLine(size_t max_length, char mask) {
  return ReadEditedLine(max_length, static_cast<uint8_t>(mask));
}

void Console::Bell() { display_.Bell(); }

void Console::Flush() { display_.Show(screen_, left_ + column_ - 1, top_ + row_ - 1); }

void Console::Suspend() { display_.Suspend(); }

void Console::Resume() {
  display_.Resume();
  Flush();
}

std::string Console::ReadEditedLine(size_t max_length, int mask) {
  // The line editor reads whole keys: the second half of an extended key read before is dropped
  // like any other extended key.
  pending_scan_code_ = -1;
  std::string line;
  // Room for the whole line at once: a password must not leave copies in reallocated memory.
  line.reserve(std::min<size_t>(max_length, kLongestLine));
  const bool masked = mask >= 0;
  for (;;) {
    Flush();
    const Key key = NextKey();
    if (key.IsPrintable()) {
      if (line.size() < max_length) {
        line += static_cast<char>(key.character);
        Put(masked ? static_cast<uint8_t>(mask) : key.character);
      }
      continue;
    }
    switch (key.character) {
      case kEnterCharacter:
        return line;
      case kBackspaceCharacter:
        if (!line.empty()) {
          line.pop_back();
          EraseBack();
        }
        break;
      case kEscapeCharacter:
        for (; !line.empty(); line.pop_back()) EraseBack();
        break;
      default:  // an extended key, or a control key that edits nothing
        if (masked || key == kUnknownKey) display_.Bell();
    }
  }
}

void Console::Put(uint8_t character) {
  screen_.At(left_ + column_ - 1, top_ + row_ - 1) = Cell{character, attribute_};
  if (++column_ > Width()) NewLine();
}

void Console::EraseBack() {
  // The cursor stands after the last echoed character, which a wrap may have put at the end of
  // the row above; a character scrolled out of the window is gone already.
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = Width();
  } else {
    return;
  }
  screen_.At(left_ + column_ - 1, top_ + row_ - 1) = Cell{' ', attribute_};
}

void Console::NewLine() {
  column_ = 1;
  if (row_ < Height()) {
    ++row_;
  } else {
    ScrollWindowUp();
  }
}

void Console::ScrollWindowUp() {
  for (int row = top_; row < bottom_; ++row) {
    for (int column = left_; column <= right_; ++column) {
      screen_.At(column, row) = screen_.At(column, row + 1);
    }
  }
  BlankRow(bottom_);
}

void Console::BlankRow(int row) {
  for (int column = left_; column <= right_; ++column) {
    screen_.At(column, row) = Cell{' ', attribute_};
  }
}

}  // namespace kelvo
