/*
 * Builds a selectable group whose background fills it from its own corner.
 */
#include "platform/app.h"

namespace kelvo {

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
  options |= ofSelectable;
  background_ = &Own(std::make_unique<Background>(Rect(0, 0, bounds.Width(), bounds.Height())));
}

}  // namespace kelvo
