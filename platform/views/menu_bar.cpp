/*
 * Shows the menu titles and runs the menus. While idle, HandleEvent watches for title keys,
 * shortcuts, cmMenu and clicks; Run then starts a modal loop, in which Execute feeds events to
 * LoopEvent until one ends it. selected_ is the active title, or -1 while no menu runs, and box_
 * exists only while a menu is pulled down. A chosen command is queued once the menu has closed,
 * not carried out here.
 */
#include "platform/views/app.h"
#include "platform/views/menus.h"

namespace kelvo {

MenuBar::MenuBar(const Rect& bounds, std::vector<SubMenu> menus)
    : View(bounds), menus_(std::move(menus)) {
  // Seen before the focused view, so shortcuts work whatever has the focus.
  options |= ofPreProcess;
}

MenuBar::~MenuBar() = default;

// Titles start at column 1 and take their visible length plus a blank on either side: lengths 5
// and 10 put the first three titles at columns 1, 8 and 20.
int MenuBar::TitleColumn(size_t index) const {
  int x = 1;
  for (size_t i = 0; i < index; ++i) x += static_cast<int>(WithoutMarks(menus_[i].name).size()) + 2;
  return x;
}

void MenuBar::Draw(DrawContext& context) {
  context.Fill(0, 0, Width(), ' ', GetColor(1));
  for (size_t i = 0; i < menus_.size(); ++i) {
    const bool selected = static_cast<int>(i) == selected_;
    const uint8_t colour = GetColor(selected ? 4 : 1);
    const int x = TitleColumn(i);
    const int width = static_cast<int>(WithoutMarks(menus_[i].name).size());
    context.Put(x, 0, ' ', colour);
    context.HotText(x + 1, 0, menus_[i].name, colour, GetColor(selected ? 6 : 3));
    context.Put(x + width + 1, 0, ' ', colour);
  }
}

void MenuBar::HandleEvent(Event& event) {
  if (event.what == Event::Kind::kKeyDown) {
    for (size_t i = 0; i < menus_.size(); ++i) {
      if (event.key_code == AltCode(HotKeyOf(menus_[i].name))) {
        event.Clear();
        Run(static_cast<int>(i), true);
        return;
      }
    }
    if (const uint16_t command = CommandForKey(event.key_code)) {
      event.Clear();
      Program::application->PutEvent(Event::Command(command));
    }
  } else if (event.what == Event::Kind::kCommand && event.command == cmMenu) {
    event.Clear();
    // Only the first title is highlighted; Down, Up, Enter or a hot key pulls the menu down.
    Run(0, false);
  } else if (ContainsMouse(event)) {
    const int title = TitleAt(MakeLocal(event.where).x);
    event.Clear();
    if (title >= 0) Run(title, true);
  }
}

// Help follows the highlight: the item's context while a box is open, otherwise the title's.
uint16_t MenuBar::GetHelpCtx() const {
  if (selected_ < 0) return hcNoContext;
  if (box_ && box_->highlighted >= 0) return menus_[selected_].items[box_->highlighted].help_ctx;
  return menus_[selected_].help_ctx;
}

void MenuBar::Run(int title, bool open) {
  // Closes the menu on leaving the scope, even by an exception. Open(false) takes the box out of
  // the program before selected_ becomes invalid.
  struct Close {
    MenuBar& bar;
    ~Close() {
      bar.Open(false);
      bar.selected_ = -1;
    }
  };
  uint16_t chosen = cmCancel;
  {
    Close close{*this};
    selected_ = title;
    Open(open);
    chosen = Program::application->RunModal(*this);
  }
  // Queued after the scope above, so the menu is gone when the command is handled.
  if (chosen != cmCancel) Program::application->PutEvent(Event::Command(chosen));
}

uint16_t MenuBar::Execute() {
  for (;;) {
    Event event;
    Program::application->GetEvent(event);
    uint16_t chosen = 0;
    // chosen stays 0 unless an item or shortcut was picked, and 0 becomes cmCancel, for which Run
    // queues nothing.
    if (LoopEvent(event, chosen)) return chosen == 0 ? cmCancel : chosen;
  }
}

void MenuBar::Open(bool open) {
  Program& program = *Program::application;
  // The program's list holds a plain pointer to the box, so the box must leave it before being
  // destroyed.
  if (box_) program.Remove(*box_);
  box_.reset();
  if (!open) return;
  box_ = std::make_unique<MenuBox>(TitleColumn(selected_), menus_[selected_]);
  program.Insert(*box_);
  Step(1);
}

// Needs an open box. Adding count keeps the index from going negative: of 5 items, one step back
// from 0 gives (-1 + 5) % 5 = 4. Separators are skipped, and the limit on tries ends the search in
// a menu made of nothing else.
void MenuBar::Step(int delta) {
  const auto& items = menus_[selected_].items;
  const int count = static_cast<int>(items.size());
  int index = box_->highlighted;
  for (int tries = 0; tries < count; ++tries) {
    index = ((index + delta) % count + count) % count;
    if (!items[index].IsSeparator()) break;
  }
  box_->highlighted = index;
}

int MenuBar::TitleAt(int screen_column) const {
  for (size_t i = 0; i < menus_.size(); ++i) {
    const int x = TitleColumn(i);
    if (screen_column >= x && screen_column < x + static_cast<int>(WithoutMarks(menus_[i].name).size()) + 2) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int MenuBar::TitleWithHotKey(char key) const {
  key = UpperAscii(key);
  for (size_t i = 0; i < menus_.size(); ++i) {
    if (key != 0 && HotKeyOf(menus_[i].name) == key) return static_cast<int>(i);
  }
  return -1;
}

// The first item in menu order wins. kbNoKey is turned away first, so it cannot match an item that
// has it as its key_code.
uint16_t MenuBar::CommandForKey(uint16_t key_code) const {
  if (key_code == kbNoKey) return 0;
  for (const SubMenu& menu : menus_) {
    for (const MenuItem& item : menu.items) {
      if (item.key_code == key_code) return item.command;
    }
  }
  return 0;
}

// Returns true when the menu loop is to end; chosen is set only when there is a command to run.
bool MenuBar::LoopEvent(Event& event, uint16_t& chosen) {
  if (event.what == Event::Kind::kCommand) {
    // A status-line key while the menu runs: the menu closes and the command goes on.
    if (event.command != cmMenu) Program::application->PutEvent(event);
    return true;
  }
  if (event.what == Event::Kind::kMouseDown) return LoopMouseDown(event, chosen);
  if (event.what != Event::Kind::kKeyDown) return false;
  if (const std::optional<bool> ends = LoopMovementKey(event.key_code, chosen)) return *ends;
  return LoopHotKey(event, chosen);
}

// A click on the box's border or a separator leaves the menu open, and one on a title switches to
// that menu. Anywhere else it ends the loop without a command.
bool MenuBar::LoopMouseDown(const Event& event, uint16_t& chosen) {
  if (box_ && box_->ContainsMouse(event)) {
    const int item = box_->ItemAt(box_->MakeLocal(event.where));
    if (item < 0) return false;
    chosen = menus_[selected_].items[item].command;
    return true;
  }
  if (!ContainsMouse(event)) return true;
  const int title = TitleAt(MakeLocal(event.where).x);
  if (title < 0) return true;
  selected_ = title;
  Open(true);
  return false;
}

// The result tells whether the loop ends; nullopt means the key is none of these and LoopHotKey
// should try it.
std::optional<bool> MenuBar::LoopMovementKey(uint16_t key_code, uint16_t& chosen) {
  const int count = static_cast<int>(menus_.size());
  switch (key_code) {
    case kbLeft:
    case kbRight:
      // Adding count - 1 is a step back without a negative remainder: of 4 titles, Left from 0
      // gives 3.
      selected_ = (selected_ + (key_code == kbRight ? 1 : count - 1)) % count;
      // The neighbouring menu is pulled down only if the present one was.
      Open(box_ != nullptr);
      return false;
    case kbDown:
    case kbUp:
      if (!box_) {
        Open(true);
      } else {
        Step(key_code == kbDown ? 1 : -1);
      }
      return false;
    case kbHome:
    case kbEnd:
      if (box_) {
        // One step on from just before the first item, or back from the first to the last.
        box_->highlighted = key_code == kbHome ? -1 : 0;
        Step(key_code == kbHome ? 1 : -1);
      }
      return false;
    case kbEnter:
      if (!box_) {
        Open(true);
        return false;
      }
      chosen = menus_[selected_].items[box_->highlighted].command;
      return true;
    case kbEsc:
      // ESC goes back one level: first it closes the box, then it ends the menu.
      if (!box_) return true;
      Open(false);
      return false;
  }
  return std::nullopt;
}

// Alt with a title's letter and the shortcuts work whether or not a box is open. A plain letter
// means a title while none is open, and an item of the open menu otherwise.
bool MenuBar::LoopHotKey(const Event& event, uint16_t& chosen) {
  for (size_t i = 0; i < menus_.size(); ++i) {
    if (event.key_code == AltCode(HotKeyOf(menus_[i].name))) {
      selected_ = static_cast<int>(i);
      Open(true);
      return false;
    }
  }
  if (const uint16_t command = CommandForKey(event.key_code)) {
    chosen = command;
    return true;
  }
  if (event.character == 0) return false;
  if (!box_) {
    const int title = TitleWithHotKey(static_cast<char>(event.character));
    if (title >= 0) {
      selected_ = title;
      Open(true);
    }
    return false;
  }
  const char key = UpperAscii(static_cast<char>(event.character));
  for (const MenuItem& item : menus_[selected_].items) {
    if (!item.IsSeparator() && HotKeyOf(item.name) == key) {
      chosen = item.command;
      return true;
    }
  }
  return false;
}

}  // namespace kelvo
