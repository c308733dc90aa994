// The player's quick slot: one slot kept apart from the game's numbered ones, in files of its own in the save
// directory, written whole and loaded back as every slot is. Only the player's menu uses it.
#pragma once

#include "persist/save_slots.h"

inline constexpr const char* kQuickSlotFileName = "quicksave.dat";
inline constexpr const char* kQuickScreenshotFileName = "quicksave.ss";

// Writes the snapshot of the page being played; false when nothing could be written (no page yet, a folder that
// cannot be written).
bool SaveQuickSlot();
// Loads it and resumes at its page (the load's refusal shown when the file is damaged).
LoadResult LoadQuickSlot();
bool QuickSlotExists();
