/*
 * Keeps the choice as one item index in `value`, so pressing or moving to an item replaces the
 * earlier choice.
 */
#include "platform/views/dialogs.h"

namespace kelvo {

uint8_t RadioButtons::MarkOf(int item) const { return value == item ? 0x07 : ' '; }  // a bullet

void RadioButtons::Press(int item) { value = static_cast<uint16_t>(item); }

void RadioButtons::MovedTo(int item) { value = static_cast<uint16_t>(item); }

}  // namespace kelvo
