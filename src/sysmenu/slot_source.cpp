// The save slots as the slot menus see them.
#include "sysmenu/slot_source.h"

#include <algorithm>

#include "persist/define_switches.h"
#include "persist/save_slots.h"

// Gathers what the slot menus show from the save slots and the script's settings; a slot without a
// file returns at once with the default values, and a comment that cannot be read is left empty.
SlotSummary SummariseSlot(int32_t slot) {
  SlotSummary summary;
  summary.hasData = SlotExists(slot);
  if (!summary.hasData) return summary;
  LocalFileTime time;
  summary.timeKnown = SlotTime(slot, time);
  summary.written = {time.month, time.day, time.hour, time.minute};
  if (!SlotComment(slot, summary.commentSjis)) summary.commentSjis.clear();
  return summary;
}

SlotMenuWords CurrentSlotMenuWords() {
  return {saveMenuWords.saveTitle, saveMenuWords.loadTitle, saveMenuWords.slotWord};
}

// A negative setting gives 0 slots, and one above kMaxSaveNumber is cut to it.
int32_t OfferedSlotCount() { return std::clamp(defineSwitches.saveNumber, 0, kMaxSaveNumber); }

void WriteSlotFromMenu(int32_t slot) { SaveSlot(slot); }
