#pragma once
// The password: typed twice, masked, in two small dialogs; only a verified entry replaces the
// cipher state.

#include <cstdint>

#include "fullscreen/cipher_app.h"
#include "platform/os/secret.h"

namespace kelvo {

// A line the masked editor read, and the key that ended it.
struct MaskedLine {
  Secret text;
  uint8_t ended_by = 0;  // 13 (Enter) or 27 (ESC)
};

// Shows `dialog`, reads a line with a star for each character from screen position (column,
// row) on, and removes the dialog again. At most 30 characters; control characters, cursor and
// function keys beep and add nothing.
MaskedLine MaskedLineEditor(TCipherApp& app, Dialog& dialog, int column, int row);

// The key schedule on `password`, which is gone before any box is shown: sets the session's Key,
// or says in a message box that the password cannot be used and returns false.
bool SchedulePassword(TCipherApp& app, Secret password);

// Both entries, compared; on a match the key schedule, which sets the session's Key. Every copy
// of the password is cleared before it returns. Returns the key that ended the last line read:
// 13 (Enter) or 27 (ESC: the user gave up).
uint8_t PasswordEntry(TCipherApp& app);

}  // namespace kelvo
