/*
 * Gives an input line a button that recalls earlier inputs. The line's text is stored when it
 * loses the focus and again when the list opens; a click or the Down key then runs a modal
 * HistoryWindow, and an entry chosen there replaces the text. The entries live in TheHistoryLists
 * under a number, so lines given the same number share them.
 */
#include <algorithm>

#include "platform/console/key_codes.h"
#include "platform/views/app.h"
#include "platform/views/dialogs.h"

namespace kelvo {
namespace {

constexpr int kListRows = 6;

// The pop-up list of a history button; ESC or a click outside leaves it.
// Palette (into a dialog's): 1..2 frame, 3 frame icon, 4..5 scroll bar, 6 list, 7 focused
// entry.
class HistoryWindow : public Window {
 public:
  HistoryWindow(const Rect& bounds, std::vector<std::string> entries)
      : Window(bounds, ""),
        list_(Own(std::make_unique<ListBox>(Rect(1, 1, bounds.Width() - 1, bounds.Height() - 1),
                                            "\x06\x06\x07\x06\x06"))) {
    options &= ~ofShadow;
    list_.SetItems(std::move(entries));
    list_.on_choose = [this](int) { EndModal(cmOK); };
  }

  std::string_view GetPalette() const override { return "\x13\x13\x15\x18\x17\x13\x14"; }

  void HandleEvent(Event& event) override {
    if (event.what == Event::Kind::kMouseDown && !ContainsMouse(event)) {
      EndModal(cmCancel);
      return;
    }
    Window::HandleEvent(event);
    if (event.what == Event::Kind::kKeyDown && event.key_code == kbEsc) {
      EndModal(cmCancel);
      event.Clear();
    }
  }

  // An empty list has no entry to index, so it yields an empty text.
  std::string Chosen() const { return list_.items().empty() ? "" : list_.items()[list_.focused()]; }

 private:
  ListBox& list_;
};

}  // namespace

History::History(const Rect& bounds, InputLine& link, uint8_t list)
    : View(bounds), link_(link), list_(list) {
  // Post-processing brings the button the Down key after the focused line has left it alone.
  options |= ofPostProcess;
  // Takes the line's on_leave hook. The number is captured by value, so the hook does not refer to
  // the button.
  link_.on_leave = [list](const std::string& text) { TheHistoryLists().Add(list, text); };
}

void History::Draw(DrawContext& context) {
  context.Put(0, 0, 0xDE, GetColor(2));
  context.Put(1, 0, 0x19, GetColor(1));
  context.Put(2, 0, 0xDD, GetColor(2));
}

void History::HandleEvent(Event& event) {
  const bool down_in_line =
      event.what == Event::Kind::kKeyDown && event.key_code == kbDown && link_.IsFocused();
  if (ContainsMouse(event) || down_in_line) {
    event.Clear();
    OpenList();
  }
}

void History::OpenList() {
  link_.Focus();
  HistoryLists& lists = TheHistoryLists();
  // Stored first, so that the present text becomes the newest entry and shows on top; an empty
  // text is not stored.
  lists.Add(list_, link_.text());
  // A copy, since the reversal must not touch the stored order, in which the oldest entry comes
  // first.
  std::vector<std::string> entries = lists.Entries(list_);
  std::reverse(entries.begin(), entries.end());  // the most recent on top
  const Rect& line = link_.bounds();
  // The list covers the line itself and kListRows rows below it. A line from (3,2) to (30,3) with
  // a button ending at column 33 gives (2,1) to (34,10), which is then cut to the owner's area.
  Rect bounds(line.a.x - 1, line.a.y - 1, this->bounds().b.x + 1, line.b.y + kListRows + 1);
  bounds = bounds.Intersection(Rect(0, 0, owner()->Width(), owner()->Height()));
  HistoryWindow window(bounds, std::move(entries));
  if (Program::application->ExecView(*owner(), window) == cmOK) {
    link_.SetText(window.Chosen());
    link_.FocusChanged(true);
  }
}

}  // namespace kelvo
