// Modal message boxes: a window box, or in headless runs the text on stderr answered by the event file.
#pragma once

#include <string_view>

#include "platform/window.h"

// Title and text are Shift-JIS. Returns true for Yes or OK. (Reached through ShowMessageBox, script/engine_hooks.h.)
bool ShowHostMessageBox(std::string_view titleSjis, std::string_view textSjis, MessageBoxButtons buttons,
                    MessageBoxIcon icon = MessageBoxIcon::Information);
