// What the window shows. Direct drawing writes frontBuffer without showing it, and a few commands draw on the
// window itself, so the window's contents are frontBuffer's only until one of them does.
#pragma once

#include "graphics/surface.h"

// The surface just sent to the window (PresentSurface calls it).
void NoteWindowShows(const Surface& shown);
// The picture the window shows now; frontBuffer while nothing else was shown.
const Surface& WindowContents();
// Before frontBuffer is drawn into without being shown: the window keeps a copy of what it shows.
void KeepWindowContents();
// The window's own picture, to draw on it directly (blt, grptest, panoramatest); ShowWindowCanvas sends it.
Surface& WindowCanvas();
void ShowWindowCanvas();
