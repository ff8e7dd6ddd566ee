/*
 * Shows and flips ticks as bits: pressing item 2 turns value 1 into 5.
 */
#include "platform/views/dialogs.h"

namespace kelvo {

uint8_t CheckBoxes::MarkOf(int item) const { return (value >> item & 1) != 0 ? 'X' : ' '; }

void CheckBoxes::Press(int item) { value ^= static_cast<uint16_t>(1u << item); }

}  // namespace kelvo
