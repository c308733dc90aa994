// The screenshot picture: the displayed screen reduced to a given size by `getscreenshot`, kept until a save
// command writes it to a file or `deletescreenshot` releases it.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

extern Surface screenshotSurface;

// Makes screenshotSurface width x height and stretches the whole of frontBuffer into it, each pixel the average
// of the pixels it covers. A size the picture cannot have leaves it empty.
void TakeScreenshotPicture(int32_t width, int32_t height);
