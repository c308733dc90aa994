// The points where the waits call subsystems that are still being built (scene, screen, sound, system menu,
// lookback, save slots, window). Each hook does what can be done today; its body is where the real call goes.
#pragma once

#include <cstdint>
#include <string_view>

// Scene: one step of the sprites' cell animations (called on every pass of every wait).
void AdvanceWaitAnimations();
// Scene: `spwait`, waiting for the cell animation of a sprite to reach its end.
void WaitForSpriteAnimation(int32_t sprite);

// Sound: the click and page sounds; whether the voice has finished (automatic mode waits for it).
void PlayWaitSound(std::string_view fileName);
bool VoiceHasFinished();
// Text printer: the two-byte units of the display line being printed (automatic mode's per-character delay).
int32_t DisplayLineUnits();

// The right-click action of a click wait or a choice: the system menu.
void RunRightClickAction();
// Lookback: opened by the wheel turned away from the player during a click wait.
void OpenLookbackFromWheel();
// Global variables and read flags are saved once a click wait has lasted over a second.
void SaveGlobalsDuringWait();

// Window: full-screen state; moving the pointer (headless: the virtual pointer moves and a window's mouse-move
// message follows).
void MovePointer(int32_t x, int32_t y);
