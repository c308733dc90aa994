// What each menu command does: the table behind the window procedure's Command message.
#pragma once

#include <cstdint>

// Carries out a menu or accelerator command (font items are their font list index).
void HandleMenuCommand(int32_t command);
// The menu part of `game`: the removed bar, the font, and in a customised bar the ticks that match the settings.
void ApplyMenuAtGameStart();
// The `menu_*` commands: pending messages first, then the command, then its own messages, so that the command
// has taken effect when the script goes on.
void RunMenuCommandFromScript(int32_t command, uint32_t pauseMs);
// Full screen and back (commands 40002 and 40003).
void EnterFullScreen();
void LeaveFullScreen();
