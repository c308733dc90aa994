// The quick slot's files, through the slot writer and loader.
#include "persist/quick_slot.h"

#include "persist/save_location.h"
#include "script/interpreter.h"

bool SaveQuickSlot() {
  // The game's result variable is not the player's to change.
  const int32_t result = resultNumber;
  const bool saved = SaveSlotFile(kQuickSlotFileName, kQuickScreenshotFileName);
  resultNumber = result;
  return saved;
}

LoadResult LoadQuickSlot() { return LoadSlotFile(kQuickSlotFileName, kQuickScreenshotFileName); }

bool QuickSlotExists() { return !SaveFileForReading(kQuickSlotFileName).empty(); }
