#pragma once
// Menus and the status line: the menu bar with its drop-down boxes, items with key texts and
// separator lines, and the status line with its keys.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/key_codes.h"
#include "platform/views/views.h"

namespace kelvo {

struct MenuItem {
  std::string name;  // with "~" marks; empty for a separator line
  uint16_t command = 0;
  uint16_t key_code = kbNoKey;  // chooses the item without opening the menu
  std::string key_text;         // shown at the item's right; may be empty with a key_code
  uint16_t help_ctx = hcNoContext;

  static MenuItem Separator() { return MenuItem{}; }
  bool IsSeparator() const { return name.empty(); }
};

struct SubMenu {
  std::string name;  // the title on the bar, with "~" marks
  uint16_t help_ctx = hcNoContext;
  std::vector<MenuItem> items;
};

// The drop-down box of one submenu, drawn while the menu bar runs.
// Palette: 1 normal, 2 disabled, 3 shortcut, 4 selected, 5 selected disabled, 6 selected
// shortcut.
class MenuBox : public View {
 public:
  // Placed below the title that starts at screen column `x`; `menu` must outlive the box.
  MenuBox(int x, const SubMenu& menu);
  void Draw(DrawContext& context) override;
  std::string_view GetPalette() const override { return "\x02\x03\x04\x05\x06\x07"; }

  int highlighted = -1;  // item index, -1 for none
  // The item at a box-relative position, -1 for none or a separator.
  int ItemAt(Point local) const;

 private:
  const SubMenu& menu_;
};

// The top line: submenu titles, each with a blank on either side. Alt with a title's hot key,
// F10 (cmMenu) or a click runs it: a modal loop with arrow keys, Enter, ESC, hot keys and
// clicks, ending in the chosen item's command, which is put as an event.
// Palette: as MenuBox.
class MenuBar : public View {
 public:
  MenuBar(const Rect& bounds, std::vector<SubMenu> menus);
  ~MenuBar() override;

  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  // While the menu runs: the highlighted item's context, or the open submenu's.
  uint16_t GetHelpCtx() const override;
  std::string_view GetPalette() const override { return "\x02\x03\x04\x05\x06\x07"; }
  uint16_t Execute() override;

  // Screen column of a title's leading blank.
  int TitleColumn(size_t index) const;

 private:
  // Runs the menu from a title, open or only highlighted; puts the command chosen.
  void Run(int title, bool open);
  void Open(bool open);
  void Step(int delta);  // moves the highlight in the open box, over separators
  int TitleAt(int screen_column) const;
  int TitleWithHotKey(char key) const;
  // The command of an item with this key code, 0 for none.
  uint16_t CommandForKey(uint16_t key_code) const;
  // Handles one event of the loop; true when the loop ends, with `chosen` set.
  bool LoopEvent(Event& event, uint16_t& chosen);
  bool LoopMouseDown(const Event& event, uint16_t& chosen);
  // The arrows, Home, End, Enter and ESC; nullopt for any other key.
  std::optional<bool> LoopMovementKey(uint16_t key_code, uint16_t& chosen);
  // A title's Alt key, an item's key code, or a hot key letter.
  bool LoopHotKey(const Event& event, uint16_t& chosen);

  std::vector<SubMenu> menus_;
  int selected_ = -1;  // highlighted title while running, else -1
  std::unique_ptr<MenuBox> box_;  // the open submenu's box
};

struct StatusItem {
  std::string text;  // with "~" marks
  uint16_t key_code = kbNoKey;
  uint16_t command = 0;
};

// The bottom line: keys with their commands, the same for every help context.
// Palette: as MenuBox.
class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusItem> items);
  void Draw(DrawContext& context) override;
  // Its keys become their commands; so does a left click on an item, on the release over the
  // item the button was pressed on. Other buttons do nothing.
  void HandleEvent(Event& event) override;
  std::string_view GetPalette() const override { return "\x02\x03\x04\x05\x06\x07"; }

 private:
  // The item at a screen position, or -1.
  int ItemAt(Point where) const;

  std::vector<StatusItem> items_;
  int pressed_ = -1;  // the item the left button went down on, until it comes up
};

}  // namespace kelvo
