// Writing slot files from the snapshot, and the slot queries.
#include "persist/save_slots.h"

#include <cstdio>

#include "graphics/scene.h"
#include "persist/page_history.h"
#include "persist/save_location.h"
#include "persist/snapshot.h"
#include "platform/files.h"
#include "script/interpreter.h"

// Writes the last snapshot out as a slot file and answers questions about slots on disk. The
// public savers all end in WriteSlot, which needs a snapshot to have been taken and reports
// through both its return value and resultNumber. The queries look the file up afresh on each
// call, and SlotComment undoes the suffix WriteSlot appends.
SaveSettings saveSettings;

namespace {

// Has to match the tag slot_load.cpp compares with, or the picture written here would not be used
// on loading.
constexpr std::string_view kScreenCopyTag = "*bgcpy";

std::string NumberedName(const char* format, int32_t slot) {
  char name[32];
  std::snprintf(name, sizeof name, format, slot);
  return name;
}

// The screenshot file goes with its slot: the copied background while the background is a screen copy, else
// no file at all.
void WriteScreenshotFile(std::string_view name) {
  if (scene.bgTag == kScreenCopyTag && scene.bgSurface.HasPicture()) {
    std::string path = SaveFileForWriting(name);
    if (!path.empty()) WriteFileAtomically(path, scene.bgSurface.image.EncodeBmp());
    return;
  }
  // A leftover picture from an earlier save must go: a screen-copy background without a picture
  // would otherwise come back showing it.
  std::string old = SaveFileForReading(name);
  if (!old.empty()) RemoveFile(old);
}

bool WriteSlot(std::string_view fileName, std::string_view screenshotName, const std::string_view* comment) {
  // Failure is assumed first, so both early returns leave 1 behind.
  resultNumber = 1;
  std::string bytes;
  if (!BuildSlotBytes(bytes)) return false;
  if (comment != nullptr) {
    bytes += '"';
    bytes.append(*comment);
    bytes += "\"*";
  }
  std::string path = SaveFileForWriting(fileName);
  if (path.empty() || !WriteFileAtomically(path, bytes)) return false;
  // Comes after the slot is written, so a failed slot write leaves the old slot with its own
  // screenshot.
  WriteScreenshotFile(screenshotName);
  NoteStateKept(false);
  resultNumber = 0;
  return true;
}

}  // namespace

std::string SlotFileName(int32_t slot) { return NumberedName("save%d.dat", slot); }
std::string ScreenshotFileName(int32_t slot) { return NumberedName("save%d.ss", slot); }

bool SaveSlot(int32_t slot) { return WriteSlot(SlotFileName(slot), ScreenshotFileName(slot), nullptr); }

bool SaveSlotWithComment(int32_t slot, std::string_view commentSjis) {
  return WriteSlot(SlotFileName(slot), ScreenshotFileName(slot), &commentSjis);
}

bool SaveSlotFile(std::string_view fileName, std::string_view screenshotName) {
  return WriteSlot(fileName, screenshotName, nullptr);
}

bool SlotExists(int32_t slot) { return !SaveFileForReading(SlotFileName(slot)).empty(); }

bool SlotTime(int32_t slot, LocalFileTime& time) {
  return FileModificationTime(SaveFileForReading(SlotFileName(slot)), time);
}

bool SlotComment(int32_t slot, std::string& commentSjis) {
  commentSjis.clear();
  std::string path = SaveFileForReading(SlotFileName(slot));
  std::string bytes;
  if (path.empty() || !ReadWholeFile(path, bytes, kSlotFileLimit)) return false;
  // The file ends with a double quote, the comment, a double quote and '*'.
  if (bytes.size() < 3 || bytes.back() != '*') return true;
  // Starts before the closing quote and '*': in "abc"* (6 bytes) the search begins at index 3 and
  // finds the opening quote at 0. An empty comment, ""*, begins on the opening quote itself.
  size_t open = bytes.rfind('"', bytes.size() - 3);
  if (open == std::string::npos) return true;
  size_t close = bytes.find('"', open + 1);
  commentSjis = bytes.substr(open + 1, close - open - 1);
  return true;
}

void SaveSlotForError() {
  if (saveSettings.errorSave) SaveSlot(kErrorSaveSlot);
}
