// Save slots: the numbered files "save%d.dat" (and their screenshots "save%d.ss") written from the save-point
// snapshot and loaded back, and what the save and load menus ask about a slot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data_dirs.h"

// Far beyond any real slot (1000 sprite tags of 255 bytes and 4096 long strings stay below it); a larger file is
// refused before it is read.
inline constexpr int64_t kSlotFileLimit = 64 * 1024 * 1024;

// Settings of the whole run (never saved, never reset by a new pass).
struct SaveSettings {
  bool errorSave = false;      // `errorsave`: a fatal error first saves slot 999
  std::string loadGosubLabel;  // `loadgosub`, without '*'; called after every successful load
};

extern SaveSettings saveSettings;

inline constexpr int32_t kErrorSaveSlot = 999;

std::string SlotFileName(int32_t slot);        // "save%d.dat"
std::string ScreenshotFileName(int32_t slot);  // "save%d.ss"

// Writes slot n from the snapshot (with a save comment when one is given: `savegame2`). The file is written
// whole or not at all. resultNumber: 0 after a complete write, 1 when nothing could be written (also before the
// first save point of a pass, when there is no state to save).
bool SaveSlot(int32_t slot);
bool SaveSlotWithComment(int32_t slot, std::string_view commentSjis);

enum class LoadResult {
  Loaded,   // play goes on at the saved page
  Missing,  // no such slot: nothing happened
  Refused,  // the file is not a slot that fits this script: the error was shown, the game goes on where it was
};
// Reads a slot file's bytes into a record and trailer sized for the script as it is (its global border and its
// declared arrays). False when the bytes cannot be a slot: counts that cannot be real, or an end before the saved
// script position. Items cut off before that read as 0 or empty.
struct StateRecord;
struct StateTrailer;
bool ReadSlotBytes(std::string_view bytes, StateRecord& record, StateTrailer& trailer);

// Loads slot n and resumes the script at the saved page (then calls the loadgosub routine). A command loads
// directly; from inside a wait or a menu, ask with RequestGameLoad(slot) (script/interpreter.h) instead, and the
// interpreter loads before its next statement.
LoadResult LoadSlot(int32_t slot);

// A slot under file names of its own (the player's quick slot), written and loaded as the numbered ones are.
bool SaveSlotFile(std::string_view fileName, std::string_view screenshotName);
LoadResult LoadSlotFile(std::string_view fileName, std::string_view screenshotName);
// A slot's bytes kept in memory (a page of the history), loaded as a slot file is, with the picture a screen-copy
// background comes back from (a BMP file's bytes; empty for none). Loading it does not count as loading a save.
LoadResult LoadSlotBytes(std::string_view bytes, std::string_view screenCopyBmp);

bool SlotExists(int32_t slot);
// The slot file's modification time in local time; false when there is no slot file.
bool SlotTime(int32_t slot, LocalFileTime& time);
// The comment `savegame2` appended; empty when the slot has none. False when the slot file cannot be opened.
bool SlotComment(int32_t slot, std::string& commentSjis);

// The top-level error path: with `errorsave` in force, slot 999 is written before the error is shown.
void SaveSlotForError();
