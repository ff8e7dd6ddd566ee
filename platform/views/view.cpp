/*
 * Colours, focus and screen positions are found by walking the owner_ chain up to the root.
 * Execute and EndModal share end_state_: the loop runs until a handler sets it.
 */
#include "platform/views/app.h"
#include "platform/views/views.h"

namespace kelvo {

View::View(const Rect& bounds) : bounds_(bounds) {}

View::~View() {
  if (owner_ != nullptr) owner_->Remove(*this);
}

void View::HandleEvent(Event&) {}

// Each palette on the way up translates the index for the next one: with "\x02\x03\x04", index 1
// becomes 2, which the owner's palette then looks up. Views with an empty palette pass it on
// unchanged.
uint8_t View::GetColor(uint8_t index) const {
  for (const View* view = this; view != nullptr; view = view->owner_) {
    const std::string_view palette = view->GetPalette();
    if (palette.empty()) continue;
    if (index == 0 || index > palette.size()) return 0x4F;  // an error colour, as Turbo Vision
    index = static_cast<uint8_t>(palette[index - 1]);
  }
  return index;
}

uint16_t View::Execute() {
  end_state_ = 0;
  while (end_state_ == 0) {
    Event event;
    Program::application->GetEvent(event);
    HandleEvent(event);
  }
  return end_state_;
}

// Zero means "still running" to Execute, so a zero command becomes cmCancel; otherwise the loop
// would not end.
void View::EndModal(uint16_t command) { end_state_ = command == 0 ? cmCancel : command; }

bool View::IsFocused() const {
  const View* view = this;
  for (; view->owner_ != nullptr; view = view->owner_) {
    if (view->owner_->current() != view) return false;
  }
  // Being current at every level is not enough: the chain must also end at the running
  // application.
  return view == Program::application;
}

void View::Focus() {
  for (View* view = this; view->owner_ != nullptr; view = view->owner_) {
    view->owner_->SetCurrent(view);
  }
}

Point View::MakeGlobal(Point local) const {
  for (const View* view = this; view != nullptr; view = view->owner_) {
    local.x += view->bounds_.a.x;
    local.y += view->bounds_.a.y;
  }
  return local;
}

Point View::MakeLocal(Point global) const {
  const Point origin = MakeGlobal(Point{0, 0});
  return Point{global.x - origin.x, global.y - origin.y};
}

bool View::ContainsMouse(const Event& event) const {
  return event.what == Event::Kind::kMouseDown &&
         Rect(0, 0, Width(), Height()).Contains(MakeLocal(event.where));
}

}  // namespace kelvo
