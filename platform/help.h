#pragma once
// Context help: a help file of topics by context number, and the window that shows one.
//
// The file is UTF-8 text. A line ".topic N" starts the topic of help context N; the lines up
// to the next ".topic" are its text, shown as they stand. Lines before the first topic, and
// lines starting with "#", are comments.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/views.h"

namespace kelvo {

// The help window's 8 colours, appended to the application's palette as entries 64..71.
inline constexpr std::string_view kHelpColourEntries = "\x37\x3F\x3A\x13\x13\x30\x3E\x1E";

class HelpFile {
 public:
  // nullopt when the file cannot be read.
  static std::optional<HelpFile> Open(const std::string& path);
  static HelpFile Parse(std::string_view utf8);

  // The topic's lines in code page 437; nullptr when the file has none for the context.
  const std::vector<std::string>* Topic(uint16_t context) const;

 private:
  std::map<uint16_t, std::vector<std::string>> topics_;
};

// The scrolling text of one topic; a topic longer than the view has a scroll bar in its last
// column, showing where the view stands.
// Palette: 1 text, 2 keyword, 3 selected keyword, 4 scroll bar track, 5 scroll bar arrows and mark.
class HelpViewer : public View {
 public:
  HelpViewer(const Rect& bounds, std::vector<std::string> lines);
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;  // arrow keys, Page Up/Down, Home, End
  std::string_view GetPalette() const override { return "\x06\x07\x08\x04\x05"; }

 private:
  int LastTop() const;
  void DrawScrollBar(DrawContext& context);

  std::vector<std::string> lines_;
  int top_ = 0;
};

// A topic of the help file in a window titled "Hilfe"; ESC or the close icon ends it. A topic
// the file lacks shows a line saying so.
// Palette (into the application's 64..71): 1 passive frame, 2 active frame, 3 frame icon,
// 4..5 scroll bar, 6 text, 7 keyword, 8 selected keyword.
class HelpWindow : public Window {
 public:
  HelpWindow(const HelpFile& file, uint16_t context);
  void HandleEvent(Event& event) override;
  std::string_view GetPalette() const override { return "\x40\x41\x42\x43\x44\x45\x46\x47"; }
};

}  // namespace kelvo
