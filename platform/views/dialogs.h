#pragma once
// Dialogs and their controls: static text, labels, buttons, input lines with history lists,
// list boxes, check boxes and radio buttons.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/views/views.h"

namespace kelvo {

// A grey window for controls. Modal, it ends on cmOK, cmCancel, cmYes and cmNo; ESC sends
// cmCancel, Enter presses the focused button or else the default one.
// Palette (into the application's 32..63): 1 passive frame, 2 active frame, 3 frame icon,
// 4..5 scroll bar, 6 static text, 7 label, 8 label of the focused control, 9 label hot key,
// 10 button, 11 default button, 12 focused button, 13 disabled button, 14 button hot key,
// 15 button shadow, 16 cluster, 17 focused cluster item, 18 cluster hot key, 19 input line,
// 20 selected input text, 21 input line arrows, 22 history arrow, 23 history sides,
// 24..25 history window scroll bar, 26 list, 27 focused list item, 28 selected list item,
// 29 list divider, 30 information pane, 31 disabled cluster item, 32 reserved.
class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string title) : Window(bounds, std::move(title)) {}
  void HandleEvent(Event& event) override;
  std::string_view GetPalette() const override;
};

// Text, word-wrapped to the view; a carriage return starts a new line.
// Palette: 1 text.
class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string text) : View(bounds), text_(std::move(text)) {}
  void Draw(DrawContext& context) override;
  std::string_view GetPalette() const override { return "\x06"; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Breaks text into lines of at most `width` characters, at blanks where it can; a carriage
// return (or a line feed) ends a line.
std::vector<std::string> WrapText(std::string_view text, int width);

// A caption whose hot key, or a click, focuses its linked control; bright while that control
// has the focus.
// Palette: 1 normal, 2 linked control focused, 3 hot key.
class Label : public View {
 public:
  // `link` must live as long as the label.
  Label(const Rect& bounds, std::string text, View& link);
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  std::string_view GetPalette() const override { return "\x07\x08\x09\x09"; }

 private:
  std::string text_;
  View& link_;
};

// True when the key event is the view's hot key: Alt and the letter, or the letter alone
// while its group is past the focused view.
bool IsHotKey(const Event& event, char hot_key, const View& view);

// A push button with its shadow; pressed by click, Space while focused, its hot key, or Enter
// (the focused button, else the default one). Pressing puts its command as an event.
// Palette: 1 normal, 2 default, 3 focused, 4 disabled, 5..7 hot key, 8 shadow.
class Button : public View {
 public:
  Button(const Rect& bounds, std::string title, uint16_t command, bool is_default);
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  std::string_view GetPalette() const override { return "\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F"; }
  void Press();

  bool is_default() const { return is_default_; }

 private:
  std::string title_;
  uint16_t command_;
  bool is_default_;
};

// The history lists of input lines, by list number: most recent last, no repeats.
class HistoryLists {
 public:
  void Add(uint8_t list, const std::string& text);
  const std::vector<std::string>& Entries(uint8_t list);

 private:
  std::map<uint8_t, std::vector<std::string>> lists_;
};
HistoryLists& TheHistoryLists();

// A one-line text editor: printable characters, Backspace, Delete, Left, Right, Home, End; a
// sequence of no key (kbUnknown) rings the bell. Focused, all its text is selected, and typing
// replaces it. Arrows mark text beyond the view.
// Palette: 1 passive, 2 active, 3 selected text, 4 arrows.
class InputLine : public View {
 public:
  InputLine(const Rect& bounds, size_t max_length);
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  std::string_view GetPalette() const override { return "\x13\x13\x14\x15"; }
  std::optional<Point> CursorPosition() const override;
  void FocusChanged(bool focused) override;

  const std::string& text() const { return text_; }
  // Cut to the line's length, and selected.
  void SetText(std::string_view text);
  // Set by the history button: called with the text when the line loses the focus.
  std::function<void(const std::string&)> on_leave;

 private:
  void Scroll();  // keeps the cursor inside the view

  std::string text_;
  size_t max_length_;
  size_t cursor_ = 0;
  size_t first_ = 0;  // first character shown
  bool selected_ = false;
};

// A list of texts with a highlighted item: arrow keys, Page Up/Down, Home, End; Enter or a
// click on the highlighted item chooses it. A text too long for the list ends in "...".
// Palette (default for dialogs): 1 active, 2 inactive, 3 focused item, 4 selected, 5 divider.
class ListBox : public View {
 public:
  ListBox(const Rect& bounds, std::string_view palette = "\x1A\x1A\x1B\x1C\x1D");
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  std::string_view GetPalette() const override { return palette_; }

  void SetItems(std::vector<std::string> items);
  const std::vector<std::string>& items() const { return items_; }
  int focused() const { return focused_; }
  void SetFocused(int index);
  std::function<void(int)> on_choose;

 private:
  std::vector<std::string> items_;
  int focused_ = 0;
  int top_ = 0;
  std::string_view palette_;
};

// The history button beside an input line: a click, or Down in the line, opens the line's
// history list below it and puts the chosen entry into the line.
// Palette: 1 arrow, 2 sides.
class History : public View {
 public:
  // `link` must live as long as this button.
  History(const Rect& bounds, InputLine& link, uint8_t list);
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  std::string_view GetPalette() const override { return "\x16\x17"; }

 private:
  void OpenList();

  InputLine& link_;
  uint8_t list_;
};

// Items with a mark each, laid out in columns as high as the view. A click, an item's hot key,
// or Space on the focused item presses it; arrow keys move between items.
// Palette: 1 normal, 2 focused item, 3 hot key, 4 disabled.
class Cluster : public View {
 public:
  Cluster(const Rect& bounds, std::vector<std::string> items);
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  std::string_view GetPalette() const override { return "\x10\x11\x12\x12\x1F"; }
  std::optional<Point> CursorPosition() const override;

  uint16_t value = 0;
  int selected = 0;  // the item the cursor is on

 protected:
  virtual std::string_view Icon() const = 0;  // five characters, the mark in the middle
  virtual uint8_t MarkOf(int item) const = 0;
  virtual void Press(int item) = 0;
  virtual void MovedTo(int /*item*/) {}

 private:
  int Column(int item) const;
  int ItemAt(Point local) const;

  std::vector<std::string> items_;
};

// Bit i of the value is item i's tick.
class CheckBoxes : public Cluster {
 public:
  using Cluster::Cluster;

 protected:
  std::string_view Icon() const override { return " [ ] "; }
  uint8_t MarkOf(int item) const override;
  void Press(int item) override;
};

// The value is the chosen item; moving the cursor chooses.
class RadioButtons : public Cluster {
 public:
  using Cluster::Cluster;

 protected:
  std::string_view Icon() const override { return " ( ) "; }
  uint8_t MarkOf(int item) const override;
  void Press(int item) override;
  void MovedTo(int item) override;
};

}  // namespace kelvo
