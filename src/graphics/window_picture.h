// What the window shows: frontBuffer (a headless run's screenshot takes it as it is), or, once a command drew on
// the window itself (blt, grptest, panoramatest), the window's own picture until frontBuffer is shown again.
#pragma once

#include "graphics/surface.h"

// The surface just sent to the window (PresentSurface calls it).
void NoteWindowShows(const Surface& shown);
// The picture the window shows now.
const Surface& WindowContents();
// The window's own picture, to draw on it directly; it starts as what the window shows. ShowWindowCanvas sends it.
Surface& WindowCanvas();
void ShowWindowCanvas();
