// What the save and load menus know of the save slots, and the one write they ask for.
#pragma once

#include <cstdint>
#include <string>

struct SlotStamp {
  int32_t month = 0;  // 1 to 12
  int32_t day = 0, hour = 0, minute = 0;
};

struct SlotSummary {
  bool hasData = false;      // the slot file exists
  bool timeKnown = false;    // and its time could be read
  SlotStamp written;         // when it was last written, local time
  std::string commentSjis;   // what `savegame2` appended; empty when nothing
};

// The words of the slot menus (`savename`), Shift-JIS.
struct SlotMenuWords {
  std::string saveTitle;
  std::string loadTitle;
  std::string slotWord;
};

// Read afresh every time: a slot written a moment ago shows its new time.
SlotSummary SummariseSlot(int32_t slot);
SlotMenuWords CurrentSlotMenuWords();
// The number of slots the menus offer (`savenumber`).
int32_t OfferedSlotCount();
// The save menu's write of slot n.
void WriteSlotFromMenu(int32_t slot);
