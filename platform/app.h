#pragma once
// The application: the desktop with its background pattern, the program with its menu bar,
// status line, event loop and modal execution.

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/views.h"

namespace kelvo {

class MenuBar;
class StatusLine;

// Turbo Vision's standard colour palette of the application, 63 entries: 1 the desktop, 2..7
// menus and status line, 8..15 blue windows, 16..23 cyan windows, 24..31 grey windows, 32..63
// grey dialogs. An application with a help window appends kHelpColourEntries (help.h).
inline constexpr char kApplicationColourBytes[] =
    "\x71\x70\x78\x74\x20\x28\x24\x17\x1F\x1A\x31\x31\x1E\x71\x1F"
    "\x37\x3F\x3A\x13\x13\x3E\x21\x3F\x70\x7F\x7A\x13\x13\x70\x7F\x7E"
    "\x70\x7F\x7A\x13\x13\x70\x70\x7F\x7E\x20\x2B\x2F\x78\x2E\x70\x30"
    "\x3F\x3E\x1F\x2F\x1A\x20\x72\x31\x31\x30\x2F\x3E\x31\x13\x38\x00";
inline constexpr std::string_view kApplicationColourPalette(kApplicationColourBytes,
                                                            sizeof kApplicationColourBytes - 1);

// The desktop's pattern: light shade in blue on light grey.
// Palette: 1 the pattern.
class Background : public View {
 public:
  explicit Background(const Rect& bounds) : View(bounds) {}
  void Draw(DrawContext& context) override;
  // One cell of the pattern, in its colour.
  Cell PatternCell() const;
  std::string_view GetPalette() const override { return "\x01"; }
};

// Where the windows live; its first subview is the background.
class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds);
  const Background& background() const { return *background_; }

 private:
  Background* background_;
};

// The program: menu bar on the top line, status line on the bottom one, the desktop between.
// There is one at a time, Program::application, which the views reach for events.
class Program : public Group {
 public:
  // The adapters must outlive the program.
  Program(DisplayAdapter& display, InputAdapter& input);
  ~Program() override;

  static Program* application;

  // Builds the desktop and, through the Init virtuals, the menu bar and the status line.
  void Init();

  // The next event: one put with PutEvent; else, once after each key or mouse press, an empty
  // event (the idle pass, in which views may follow changes); else the next key or mouse press,
  // the screen drawn first. Keys and presses on the status line pass the status line, which
  // turns its keys into commands.
  virtual void GetEvent(Event& event);
  void PutEvent(const Event& event) { pending_.push_back(event); }
  void HandleEvent(Event& event) override;  // cmQuit ends Run
  std::string_view GetPalette() const override { return kApplicationColourPalette; }

  // Runs the event loop until cmQuit.
  uint16_t Run() { return Execute(); }
  // Inserts `view` into `owner`, focuses it, runs it modally, removes it and gives the focus
  // back; the command it ended with.
  uint16_t ExecView(Group& owner, View& view);
  // Runs a view that is already on the screen modally (a menu).
  uint16_t RunModal(View& view);
  // The help context of the view running modally on top, or of the focused view.
  uint16_t CurrentHelpCtx() const;

  Desktop& desktop() { return *desktop_; }
  MenuBar* menu_bar() { return menu_bar_; }
  StatusLine* status_line() { return status_line_; }

  // The screen the views are drawn into. Direct writes (a progress bar) last until the next
  // Redraw.
  CellScreen& screen() { return screen_; }
  // Draws every view and shows the screen.
  void Redraw();
  // Shows the screen as it is.
  void ShowScreen();
  InputAdapter& input() { return input_; }
  DisplayAdapter& display() { return display_; }

 protected:
  virtual std::unique_ptr<MenuBar> InitMenuBar(const Rect& bounds);
  virtual std::unique_ptr<StatusLine> InitStatusLine(const Rect& bounds);

 private:
  // The deepest focused view, and where it wants the cursor (screen position).
  std::optional<Point> FocusedCursor() const;

  DisplayAdapter& display_;
  InputAdapter& input_;
  CellScreen screen_;
  std::deque<Event> pending_;
  std::vector<View*> modal_;  // views running modally, innermost last
  bool idle_due_ = true;
  Desktop* desktop_ = nullptr;
  MenuBar* menu_bar_ = nullptr;
  StatusLine* status_line_ = nullptr;
};

}  // namespace kelvo
