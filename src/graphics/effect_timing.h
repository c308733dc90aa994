// Frame pacing of the effects on the engine clock: show a frame, handle one message, sleep the rest.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

// Sends a screen-sized picture to the window (nothing without a window).
void PresentSurface(const Surface& shown);
// Shows the frame, handles at most one pending message as the pump does but without its sleep, and returns the
// milliseconds since start.
uint32_t ShowFrame(uint32_t start, const Surface& shown);
uint32_t ShowFrame(uint32_t start);
// Sleeps what is left of frameMs after elapsed.
void SleepRest(uint32_t elapsed, int32_t frameMs);
// ShowFrame, then the rest of a fixed frame time.
void FinishFixedFrame(uint32_t start, int32_t frameMs, const Surface& shown);
void FinishFixedFrame(uint32_t start, int32_t frameMs);
// How far a level of `steps` steps over duration moves after a frame of elapsed ms: at least 1 (then sleeping the
// rest of duration / steps); a duration of 0 moves it to the end at once.
int32_t LevelStep(uint32_t elapsed, int32_t duration, int32_t steps);
// Waits ms milliseconds, handling messages meanwhile.
void PauseMs(int32_t ms);
