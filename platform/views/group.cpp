/*
 * Keeps a list of subviews, draws them and hands events to them. The list order is the stacking
 * order: drawing runs from first to last, so later views cover earlier ones, and the search for
 * the view under the mouse runs backwards. Keys and commands go by focus instead, to current_ and
 * to the views that asked to see them before or after it. The list holds plain pointers, so Insert
 * and Remove must keep it in step with owner_ and current_.
 */
#include <algorithm>

#include "platform/views/views.h"

namespace kelvo {
namespace {

constexpr uint8_t kShadowAttribute = 0x08;  // dark grey on black over what lies below

}  // namespace

Group::Group(const Rect& bounds) : View(bounds) {}

Group::~Group() {
  // Views inserted from outside outlive the group in their owners' hands; let them go.
  for (View* view : subviews_) view->owner_ = nullptr;
  subviews_.clear();
  current_ = nullptr;
}

// A view sits in one group at a time, so it leaves its former owner first. Inserting it again into
// the same group brings it to the top.
void Group::Insert(View& view) {
  if (view.owner_ != nullptr) view.owner_->Remove(view);
  view.owner_ = this;
  subviews_.push_back(&view);
  // As in Turbo Vision, the selectable view inserted last takes the focus.
  if ((view.options & ofSelectable) != 0) SetCurrent(&view);
}

void Group::Remove(View& view) {
  const auto found = std::find(subviews_.begin(), subviews_.end(), &view);
  if (found == subviews_.end()) return;
  const bool was_current = current_ == &view;
  if (was_current) {
    current_ = nullptr;
    view.FocusChanged(false);
  }
  subviews_.erase(found);
  view.owner_ = nullptr;
  // Only after the erase, or LastSelectable could pick the view being removed.
  if (was_current) SetCurrent(LastSelectable());
}

bool Group::Contains(const View& view) const { return view.owner_ == this; }

// current_ changes before either view is told, so both handlers already see the new state. Setting
// the same view again does nothing, which spares it a second FocusChanged.
void Group::SetCurrent(View* view) {
  if (view == current_) return;
  View* previous = current_;
  current_ = view;
  if (previous != nullptr) previous->FocusChanged(false);
  if (view != nullptr) view->FocusChanged(true);
}

void Group::FocusNext(bool forwards) {
  const int count = static_cast<int>(subviews_.size());
  if (count == 0) return;
  int index = static_cast<int>(std::find(subviews_.begin(), subviews_.end(), current_) -
                               subviews_.begin());
  // Without a current view the start is chosen so that the first step lands on an end: of 4 views,
  // forwards from 3 reaches 0 and backwards from 0 reaches 3.
  if (index == count) index = forwards ? count - 1 : 0;
  // The last step comes back to the starting view, so a lone selectable view keeps the focus.
  for (int step = 1; step <= count; ++step) {
    View* candidate = subviews_[(index + (forwards ? step : count - step)) % count];
    if ((candidate->options & ofSelectable) != 0) {
      SetCurrent(candidate);
      return;
    }
  }
}

void Group::SelectFirst() {
  for (View* view : subviews_) {
    if ((view->options & ofSelectable) != 0) {
      SetCurrent(view);
      return;
    }
  }
}

void Group::Draw(DrawContext& context) {
  for (View* view : subviews_) DrawSubview(context, *view);
}

// The shadow goes through the outer context because it lies outside the view's bounds. For bounds
// (10,5) to (20,8) it darkens columns 20 and 21 in rows 6 to 8, and columns 12 to 19 in row 8.
void Group::DrawSubview(DrawContext& context, View& view) {
  DrawContext inner = context.Inner(view.bounds());
  view.Draw(inner);
  if ((view.options & ofShadow) == 0) return;
  const Rect& r = view.bounds();
  for (int y = r.a.y + 1; y <= r.b.y; ++y) {
    context.SetAttribute(r.b.x, y, kShadowAttribute);
    context.SetAttribute(r.b.x + 1, y, kShadowAttribute);
  }
  for (int x = r.a.x + 2; x < r.b.x; ++x) context.SetAttribute(x, r.b.y, kShadowAttribute);
}

void Group::HandleEvent(Event& event) {
  if (event.what == Event::Kind::kMouseDown) {
    // The topmost view under the mouse gets it, and the focus when it can take it.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
      View& view = **it;
      if (!view.bounds().Contains(MakeLocal(event.where))) continue;
      if ((view.options & ofSelectable) != 0) SetCurrent(&view);
      view.HandleEvent(event);
      // Views further down do not get the click, even when this one leaves it uncleared.
      return;
    }
    return;
  }
  if (event.what == Event::Kind::kKeyDown || event.what == Event::Kind::kCommand) {
    RouteFocused(event);
  }
}

void Group::RouteFocused(Event& event) {
  // A copy of the list: a view may insert or remove others while it handles the event.
  const std::vector<View*> views = subviews_;
  // IsHotKey reads the phase to decide whether a letter without Alt counts, so it must be set
  // before the handlers run.
  phase_ = Phase::kPreProcess;
  for (View* view : views) {
    if (event.what == Event::Kind::kNothing) break;
    if (view != current_ && (view->options & ofPreProcess) != 0) view->HandleEvent(event);
  }
  phase_ = Phase::kFocused;
  if (current_ != nullptr && event.what != Event::Kind::kNothing) current_->HandleEvent(event);
  phase_ = Phase::kPostProcess;
  for (View* view : views) {
    if (event.what == Event::Kind::kNothing) break;
    // Contains passes over a view that an earlier handler has taken out of the group.
    if (view != current_ && (view->options & ofPostProcess) != 0 && Contains(*view)) {
      view->HandleEvent(event);
    }
  }
  phase_ = Phase::kFocused;
}

// The innermost context wins; the group's own help_ctx serves only when the focused view has none.
uint16_t Group::GetHelpCtx() const {
  const uint16_t inner = current_ != nullptr ? current_->GetHelpCtx() : hcNoContext;
  return inner != hcNoContext ? inner : help_ctx;
}

View* Group::LastSelectable() const {
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    if (((*it)->options & ofSelectable) != 0) return *it;
  }
  return nullptr;
}

}  // namespace kelvo
