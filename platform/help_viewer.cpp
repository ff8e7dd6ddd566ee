#include <algorithm>

#include "platform/help.h"
#include "platform/key_codes.h"

namespace kelvo {

HelpViewer::HelpViewer(const Rect& bounds, std::vector<std::string> lines)
    : View(bounds), lines_(std::move(lines)) {
  options |= ofSelectable;
}

void HelpViewer::Draw(DrawContext& context) {
  for (int y = 0; y < Height(); ++y) {
    context.Fill(0, y, Width(), ' ', GetColor(1));
    const int index = top_ + y;
    if (index < static_cast<int>(lines_.size())) {
      context.Text(1, y, std::string_view(lines_[index]).substr(0, std::max(Width() - 2, 0)), GetColor(1));
    }
  }
}

void HelpViewer::HandleEvent(Event& event) {
  if (event.what != Event::Kind::kKeyDown) return;
  const int last_top = std::max(0, static_cast<int>(lines_.size()) - Height());
  int top = top_;
  switch (event.key_code) {
    case kbUp:
      --top;
      break;
    case kbDown:
      ++top;
      break;
    case kbPgUp:
      top -= Height();
      break;
    case kbPgDn:
      top += Height();
      break;
    case kbHome:
      top = 0;
      break;
    case kbEnd:
      top = last_top;
      break;
    default:
      return;
  }
  top_ = std::clamp(top, 0, last_top);
  event.Clear();
}

}  // namespace kelvo
