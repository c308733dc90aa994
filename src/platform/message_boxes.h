// Message boxes: a modal dialog in the game window in the engine's Japanese font, or, where no game window exists
// yet, the desktop's own box. Texts are UTF-8.
#pragma once

#include <string_view>

#include "platform/window.h"

// Opens the box as the window's modal dialog (platform/modal_dialog.h); its answer is 1 for Yes or OK, 0 for No or
// Cancel. False without a window. Return presses the default button (the first), Escape answers No or Cancel
// (OK in a box with only OK).
bool OpenMessageBoxDialog(std::string_view titleUtf8, std::string_view textUtf8, MessageBoxButtons buttons,
                          MessageBoxIcon icon);
// The desktop's own box, for when there is no game window; true for Yes or OK. It may lack Japanese glyphs or fail
// altogether (its default, Yes or OK, then stands): the caller prints the text on stderr as well.
bool ShowDesktopMessageBox(std::string_view titleUtf8, std::string_view textUtf8, MessageBoxButtons buttons,
                           MessageBoxIcon icon);
