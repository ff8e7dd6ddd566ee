#pragma once
// The text-window layer's core, after Turbo Vision: views with owner-relative bounds, groups
// with focus and Tab order, frames and windows. Views never touch the terminal: the program
// draws the whole tree into a cell screen and hands it to the console's DisplayAdapter.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace kelvo {

// Positions and rectangles, 0-based; a rectangle's right and bottom are exclusive.
struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  Point a, b;
  Rect() = default;
  Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}

  int Width() const { return b.x - a.x; }
  int Height() const { return b.y - a.y; }
  bool Empty() const { return a.x >= b.x || a.y >= b.y; }
  bool Contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
  Rect Moved(int dx, int dy) const { return Rect(a.x + dx, a.y + dy, b.x + dx, b.y + dy); }
  Rect Intersection(const Rect& other) const;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Standard commands, with Turbo Vision's numbers.
inline constexpr uint16_t cmQuit = 1;
inline constexpr uint16_t cmClose = 4;
inline constexpr uint16_t cmMenu = 3;
inline constexpr uint16_t cmHelp = 9;
inline constexpr uint16_t cmOK = 10;
inline constexpr uint16_t cmCancel = 11;
inline constexpr uint16_t cmYes = 12;
inline constexpr uint16_t cmNo = 13;

inline constexpr uint16_t hcNoContext = 0;

struct Event {
  enum class Kind { kNothing, kKeyDown, kMouseDown, kMouseUp, kCommand };
  Kind what = Kind::kNothing;
  uint16_t key_code = 0;  // kKeyDown: Turbo Vision key code (platform/key_codes.h)
  uint8_t character = 0;  // kKeyDown: the CP437 character, 0 for extended keys
  Point where;            // kMouseDown, kMouseUp: screen position, 0-based
  uint8_t buttons = 0;    // kMouseDown, kMouseUp: kLeftButton, kRightButton, kMiddleButton bits
  uint16_t command = 0;   // kCommand

  static Event Command(uint16_t command) {
    Event event;
    event.what = Kind::kCommand;
    event.command = command;
    return event;
  }
  void Clear() { what = Kind::kNothing; }
};

// Option bits of a view.
inline constexpr uint16_t ofSelectable = 0x0001;   // can take the focus
inline constexpr uint16_t ofPreProcess = 0x0010;   // sees focused events before the focused view
inline constexpr uint16_t ofPostProcess = 0x0020;  // sees them after it
inline constexpr uint16_t ofShadow = 0x0040;       // draws the usual shadow: 2 columns, 1 row

class Group;

// Draws into the cell screen for one view: positions are view-relative and everything outside
// the view's visible part is clipped. Attributes are DOS attributes.
class DrawContext {
 public:
  // `origin`: the view's top left on the screen; `clip`: the screen part it may draw in.
  DrawContext(CellScreen& screen, Point origin, const Rect& clip);

  void Put(int x, int y, uint8_t character, uint8_t attribute);
  void Fill(int x, int y, int count, uint8_t character, uint8_t attribute);
  void Text(int x, int y, std::string_view cp437, uint8_t attribute);
  // Text with "~" marks: the marked letters in `hot`, the rest in `normal`. Returns the width
  // drawn (the marks take no room).
  int HotText(int x, int y, std::string_view cp437, uint8_t normal, uint8_t hot);
  void SetAttribute(int x, int y, uint8_t attribute);  // keeps the character: shadows

  DrawContext Inner(const Rect& bounds) const;  // for a subview at `bounds`, view-relative

 private:
  CellScreen& screen_;
  Point origin_;
  Rect clip_;
};

inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Text without its "~" marks, and the marked hot key (upper case, 0 when none).
std::string WithoutMarks(std::string_view text);
char HotKeyOf(std::string_view text);

// The base of everything on the screen. A view is drawn and gets events only while it is
// inserted into a group that is on the screen.
class View {
 public:
  explicit View(const Rect& bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  const Rect& bounds() const { return bounds_; }  // in the owner's coordinates
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  Group* owner() const { return owner_; }

  uint16_t options = 0;
  uint16_t help_ctx = hcNoContext;

  // Draws the whole view; the context clips.
  virtual void Draw(DrawContext& context) = 0;
  virtual void HandleEvent(Event& event);
  // The help context of the view, or of the focused view inside it.
  virtual uint16_t GetHelpCtx() const { return help_ctx; }
  // The palette maps this view's colour indexes into its owner's; empty passes them through.
  virtual std::string_view GetPalette() const { return {}; }
  // A colour index of this view's palette, mapped up to a DOS attribute.
  uint8_t GetColor(uint8_t index) const;
  // Where the cursor stands while the view has the focus, view-relative; nullopt hides it.
  virtual std::optional<Point> CursorPosition() const { return std::nullopt; }
  // Told when the view gains or loses its owner's focus.
  virtual void FocusChanged(bool /*focused*/) {}
  // Runs the view modally (Program::ExecView calls it) until EndModal; the command it ended with.
  virtual uint16_t Execute();
  virtual void EndModal(uint16_t command);

  // The focus runs from the program down through each group's current view.
  bool IsFocused() const;
  // Makes this view current in its owner, and the owner in its, up to the program.
  void Focus();
  Point MakeGlobal(Point local) const;  // screen position of a view-relative one
  Point MakeLocal(Point global) const;
  bool ContainsMouse(const Event& event) const;  // a mouse event inside the view

 protected:
  uint16_t end_state_ = 0;

 private:
  friend class Group;
  Rect bounds_;
  Group* owner_ = nullptr;
};

// A view made of subviews. Insertion order is the drawing order (later ones on top) and the Tab
// order. A group does not own what is inserted with Insert; Own gives it views to keep.
class Group : public View {
 public:
  explicit Group(const Rect& bounds);
  ~Group() override;

  // The view must live until it is removed, or until the group ends.
  void Insert(View& view);
  // Inserts a view the group keeps until it ends.
  template <class T>
  T& Own(std::unique_ptr<T> view) {
    T& kept = *view;
    owned_.push_back(std::move(view));
    Insert(kept);
    return kept;
  }
  // Removes the view; the focus moves to the last selectable view when it had it.
  void Remove(View& view);
  bool Contains(const View& view) const;
  const std::vector<View*>& subviews() const { return subviews_; }

  View* current() const { return current_; }
  void SetCurrent(View* view);
  // Moves the focus to the next (or previous) selectable view, wrapping round.
  void FocusNext(bool forwards);
  // Focuses the first selectable view.
  void SelectFirst();

  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  uint16_t GetHelpCtx() const override;

  enum class Phase { kFocused, kPreProcess, kPostProcess };
  Phase phase() const { return phase_; }

 private:
  void DrawSubview(DrawContext& context, View& view);
  void RouteFocused(Event& event);
  View* LastSelectable() const;

  std::vector<View*> subviews_;
  std::vector<std::unique_ptr<View>> owned_;
  View* current_ = nullptr;
  Phase phase_ = Phase::kFocused;
};

// A window's border, with the owner's title centred on the top line and, for windows that can
// be closed, the close icon "[■]" at the left. Double lines while the window is active, single
// lines otherwise.
// Palette: 1 passive frame, 2 passive title, 3 active frame, 4 active title, 5 icons.
class Frame : public View {
 public:
  explicit Frame(const Rect& bounds) : View(bounds) {}
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;  // a click on the close icon sends cmClose
  std::string_view GetPalette() const override;
};

// A framed group with a title. The frame is its first subview.
class Window : public Group {
 public:
  Window(const Rect& bounds, std::string title);

  const std::string& title() const { return title_; }
  bool closable = true;  // shows the close icon and answers cmClose
  Frame& frame() { return *frame_; }

  void HandleEvent(Event& event) override;  // Tab and Shift-Tab move the focus

 private:
  std::string title_;
  Frame* frame_;
};

}  // namespace kelvo
