/*
 * Joins the view tree to the display and the input: GetEvent draws the tree, waits for a key or
 * mouse event and offers it to the status line before returning it. Init must run before the first
 * redraw, because ShowScreen reads the desktop's background. ExecView puts a view into its owner
 * for the length of its run, and RunModal keeps the running views on a stack whose top decides the
 * help context and can hide the cursor.
 */
#include <stdexcept>

#include "platform/app.h"
#include "platform/key_codes.h"
#include "platform/menus.h"

namespace kelvo {

Program* Program::application = nullptr;

Program::Program(DisplayAdapter& display, InputAdapter& input)
    : Group(Rect(0, 0, kScreenColumns, kScreenRows)), display_(display), input_(input) {
  // Throwing here leaves the first program registered, since the destructor does not run for an
  // object whose constructor threw.
  if (application != nullptr) throw std::logic_error("only one program at a time");
  application = this;
}

Program::~Program() { application = nullptr; }

void Program::Init() {
  const Rect whole(0, 0, kScreenColumns, kScreenRows);
  if (std::unique_ptr<MenuBar> bar = InitMenuBar(Rect(0, 0, whole.b.x, 1))) {
    menu_bar_ = &Own(std::move(bar));
  }
  // The desktop leaves the top and bottom rows free even without a menu bar or status line; with
  // 25 rows it takes rows 1 to 23.
  desktop_ = &Own(std::make_unique<Desktop>(Rect(0, 1, whole.b.x, whole.b.y - 1)));
  if (std::unique_ptr<StatusLine> line = InitStatusLine(Rect(0, whole.b.y - 1, whole.b.x, whole.b.y))) {
    status_line_ = &Own(std::move(line));
  }
  SetCurrent(desktop_);
}

std::unique_ptr<MenuBar> Program::InitMenuBar(const Rect&) { return nullptr; }
std::unique_ptr<StatusLine> Program::InitStatusLine(const Rect&) { return nullptr; }

void Program::GetEvent(Event& event) {
  // Queued events go first and bypass the status line.
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
    return;
  }
  event = Event();
  // One empty event is returned between two waits for input, so the caller gets a turn before the
  // next read blocks.
  if (idle_due_) {
    idle_due_ = false;
    return;
  }
  idle_due_ = true;
  Redraw();
  const InputEvent input = input_.ReadEvent();
  if (input.kind == InputEvent::Kind::kKey) {
    event.what = Event::Kind::kKeyDown;
    event.key_code = KeyCodeOf(input.key);
    event.character = input.key.character;
  } else {
    event.what = input.mouse.released ? Event::Kind::kMouseUp : Event::Kind::kMouseDown;
    // The input counts cells from 1 and the views from 0: column 80 becomes x 79. ShowScreen adds
    // the 1 back for the cursor.
    event.where = Point{input.mouse.column - 1, input.mouse.row - 1};
    event.buttons = input.mouse.buttons;
  }
  // A release goes there wherever it is: a press on the status line waits for it.
  if (status_line_ != nullptr &&
      (event.what == Event::Kind::kKeyDown || event.what == Event::Kind::kMouseUp ||
       status_line_->ContainsMouse(event))) {
    status_line_->HandleEvent(event);
  }
}

void Program::HandleEvent(Event& event) {
  // The views see cmQuit first; it ends the modal run only if none of them cleared it.
  Group::HandleEvent(event);
  if (event.what == Event::Kind::kCommand && event.command == cmQuit) {
    EndModal(cmQuit);
    event.Clear();
  }
}

uint16_t Program::ExecView(Group& owner, View& view) {
  // Also when the run ends by an exception (the keyboard gone): the view leaves the screen.
  struct Restore {
    Group& owner;
    View& view;
    View* previous;
    ~Restore() {
      owner.Remove(view);
      // The earlier view may have left the owner during the run, so it becomes current again only
      // if still there.
      if (previous != nullptr && owner.Contains(*previous)) owner.SetCurrent(previous);
    }
  } restore{owner, view, owner.current()};
  owner.Insert(view);
  view.Focus();
  return RunModal(view);
}

uint16_t Program::RunModal(View& view) {
  modal_.push_back(&view);
  struct Pop {
    std::vector<View*>& modal;
    // Popping in a destructor keeps the stack right when Execute throws.
    ~Pop() { modal.pop_back(); }
  } pop{modal_};
  return view.Execute();
}

uint16_t Program::CurrentHelpCtx() const {
  return modal_.empty() ? GetHelpCtx() : modal_.back()->GetHelpCtx();
}

void Program::Redraw() {
  DrawContext context(screen_, Point{0, 0}, bounds());
  Draw(context);
  ShowScreen();
}

void Program::ShowScreen() {
  const std::optional<Point> cursor = modal_.empty() || modal_.back() != menu_bar_
                                          ? FocusedCursor()
                                          : std::nullopt;
  display_.SetSurround(desktop_->background().PatternCell());
  display_.SetCursorVisible(cursor.has_value());
  const Point at = cursor.value_or(Point{0, 0});
  display_.Show(screen_, at.x + 1, at.y + 1);
}

std::optional<Point> Program::FocusedCursor() const {
  const View* view = this;
  // Follows the current views down to the innermost one; a group without a current view is asked
  // for its own cursor.
  while (const auto* group = dynamic_cast<const Group*>(view)) {
    if (group->current() == nullptr) break;
    view = group->current();
  }
  const std::optional<Point> local = view->CursorPosition();
  if (!local) return std::nullopt;
  return view->MakeGlobal(*local);
}

}  // namespace kelvo
