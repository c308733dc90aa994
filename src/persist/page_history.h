// The history of pages: the snapshot each page the player was shown started from, kept packed in memory, so that
// the player can step back through the pages one at a time and forward again. Nothing of it reaches the game's
// variables or files; it only changes the game when the player steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

// The newest pages are kept up to kHistoryPages. Past kHistoryByteBudget packed bytes the oldest go, but never
// the newest kHistoryKeptPages unless they alone pass kHistoryByteLimit.
inline constexpr size_t kHistoryPages = 100;
inline constexpr size_t kHistoryKeptPages = 50;
inline constexpr size_t kHistoryByteBudget = size_t{16} << 20;
inline constexpr size_t kHistoryByteLimit = size_t{64} << 20;

struct HistoryPage {
  uint64_t serial = 0;     // counts every page recorded in the run
  int32_t position = 0;    // the script offset of the page's snapshot
  uint64_t hash = 0;       // of the unpacked bytes, to tell a page that only repeats the one before
  std::string packed;      // the slot bytes of the page's snapshot, deflated
  size_t size = 0;         // their unpacked length
  std::string packedScreenCopy;  // the background's picture while it is a screen copy (BMP, deflated), or empty
  size_t screenCopySize = 0;
};

struct PageHistory {
  std::deque<HistoryPage> pages;  // oldest first
  size_t current = 0;             // the page being played, while `pages` is not empty
  size_t packedBytes = 0;
  uint64_t nextSerial = 1;
  uint64_t recordedGeneration = 0;  // the snapshot last looked at
  // After a step, the page stepped to is played again from its start: the first page recorded at its place is
  // that page, not a new one.
  bool replaying = false;
  // The page a step asked for, until the interpreter restores it (a second step before then goes on from it).
  uint64_t requestedSerial = 0;
  // The state the player last saved or loaded (a hash of its record; 0 for none since play began), and the pages
  // played since: -1 until the page play resumed at is recorded, which does not count.
  uint64_t keptRecordHash = 0;
  int32_t pagesSinceKept = -1;
};

extern PageHistory pageHistory;

// A wait for the player begins, or a page that showed text is cleared: the snapshot the page started from is
// recorded as a page, unless it already was. A new page drops the pages that a step back had left ahead of it.
void RecordShownPage();

// Where a step would go: true (with the page's serial) when there is a page to go to.
bool PageBeforeCurrent(uint64_t& serial);
bool PageAfterCurrent(uint64_t& serial);
// Asks for the page before (or after) the one being played, or before (after) the one already asked for.
bool RequestStepBack();
bool RequestStepForward();
// Puts the game back at the requested page, played again from its start; false when it is no longer kept or
// cannot be loaded (its refusal was shown then).
bool RestoreRequestedPage();

// A slot was written from the snapshot (`loaded` false), or a slot file loaded: the state is kept, and loading
// another slot loses nothing played since.
void NoteStateKept(bool loaded);
// Play begins at the script's start: nothing has been played yet.
void NotePlayStarted();
// True when a page has been played since play began or the last save or load, and the snapshot being played
// differs from the state then kept.
bool ProgressUnsaved();

// Start of a start-up pass: the script's positions may have changed, so every page goes.
void ResetPageHistory();
