// The waits every command and the text printer use: the click or page wait and the timed waits.
#pragma once

#include <cstdint>

// The click or page wait (the cursor of clickCursors.waitCursorKind, if any). Ends by a click, the skip key,
// skip mode, automatic mode, autoclick, or a right-click action that leaves the wait.
void WaitForClick();
// Waits ms milliseconds; a clickable wait also ends by a left click, the skip key or skip mode. Enter pressed and
// released ends every timed wait.
void WaitMilliseconds(int32_t ms, bool clickable);
// `lrclick`: waits for a left click (true) or a right click (false).
bool WaitForLeftOrRightClick();
// Escape counts as a right click in the waits for the player; its release is awaited so it does not act twice.
void AwaitEscapeRelease();
// Called before the script reads something that depends on time (the timer, whether a sound is still going, the
// cell an animation is on). In headless runs a read that finds no time passed since the previous one first lets
// 1 ms pass, with the sound mixed for it, so a loop that polls ends as it would in a window, the same way every run.
void PassTimeForScriptRead();
// `waittimer`: waits until the clock reaches deadline; clicks do not end it.
void WaitUntilClock(uint32_t deadline);
// The ends of a wait that automatic mode and autoclick bring, for a wait that began at t0.
bool AutomaticModeMayEnd(uint32_t t0, uint32_t now);
bool AutoclickDue(uint32_t t0, uint32_t now);
