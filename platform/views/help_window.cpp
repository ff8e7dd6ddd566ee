/*
 * Shows one help topic, or a notice when the file has none for the context, in a modal window of
 * fixed size that ESC ends.
 */
#include "platform/console/key_codes.h"
#include "platform/views/help.h"

namespace kelvo {
namespace {

const Rect kBounds(6, 3, 74, 21);  // on the screen, below the menu bar
constexpr char kNoTopic[] = "Zu diesem Thema gibt es keine Hilfe.";

std::vector<std::string> TopicLines(const HelpFile& file, uint16_t context) {
  if (const std::vector<std::string>* topic = file.Topic(context)) return *topic;
  return {kNoTopic};
}

}  // namespace

HelpWindow::HelpWindow(const HelpFile& file, uint16_t context) : Window(kBounds, "Hilfe") {
  // The window is 68 by 18, so the viewer gets 66 by 16 and leaves the border free.
  Own(std::make_unique<HelpViewer>(Rect(1, 1, kBounds.Width() - 1, kBounds.Height() - 1),
                                   TopicLines(file, context)));
}

void HelpWindow::HandleEvent(Event& event) {
  Window::HandleEvent(event);
  // The base class goes first, so ESC ends the window only if nothing inside has taken it.
  if (event.what == Event::Kind::kKeyDown && event.key_code == kbEsc) {
    EndModal(cmCancel);
    event.Clear();
  }
}

}  // namespace kelvo
