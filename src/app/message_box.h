// Modal message boxes: a dialog in the game window, or in headless runs the text on stderr answered by the event
// file.
#pragma once

#include <string_view>

#include "platform/window.h"

// Title and text are Shift-JIS. Returns true for Yes or OK. (Reached through ShowMessageBox, script/engine_hooks.h.)
bool ShowHostMessageBox(std::string_view titleSjis, std::string_view textSjis, MessageBoxButtons buttons,
                    MessageBoxIcon icon = MessageBoxIcon::Information);
// The box itself, without printing its text: a modal dialog in the game window while the engine keeps pumping, or
// the desktop's own box before the window exists. UTF-8; true for Yes or OK.
bool ShowWindowMessageBox(std::string_view titleUtf8, std::string_view textUtf8, MessageBoxButtons buttons,
                          MessageBoxIcon icon);
