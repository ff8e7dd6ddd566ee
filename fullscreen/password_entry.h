#pragma once
// The password: typed twice, masked, in two small dialogs; only a verified entry replaces the
// cipher state.

#include <string>

#include "fullscreen/cipher_app.h"

namespace kelvo {

// Shows `dialog`, reads a line with a star for each character from screen position (column,
// row) on, and removes the dialog again. At most 30 characters; control characters, cursor and
// function keys beep and add nothing. app.LastKey is 13 (Enter) or 27 (ESC) afterwards. The
// caller clears the result when done with it.
std::string MaskedLineEditor(TCipherApp& app, Dialog& dialog, int column, int row);

// The key schedule on `password`, which it clears: sets app.Key, or says in a message box that
// the password cannot be used and returns false.
bool SchedulePassword(TCipherApp& app, std::string& password);

// Both entries, compared; on a match the key schedule, which sets app.Key. Every copy of the
// password is cleared before it returns.
void PasswordEntry(TCipherApp& app);

}  // namespace kelvo
