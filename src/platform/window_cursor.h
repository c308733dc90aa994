// The pointer over the game picture: the game's own cursor picture, or the desktop's standard arrow. Over the menu
// bar and the dialogs the interface shows its own pointers.
#pragma once

#include <cstdint>

// Pixels red, green, blue, alpha, rows top down. False without a window, or when the window system cannot make
// such a cursor (the standard arrow stays).
bool UseGameCursor(const uint8_t* rgba, int width, int height, int hotX, int hotY);
void UseStandardCursor();
// Puts the game's cursor back over the picture (the window's messages call it; so does every frame).
void KeepGameCursor();

// Inside the platform, before a frame of the interface: whether the interface sets the pointer in it.
void ChooseFrameCursor(bool interfaceHasPointer);
// The window is closing.
void ForgetGameCursor();
