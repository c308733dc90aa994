// The text log of past pages and the lookback's settings: the printer records each page's text, a page end
// commits it with its tag, and the lookback viewer pages back through what was committed.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "graphics/surface.h"
#include "script/owned_string.h"

inline constexpr int kPageTextLimit = 4999;

struct TextLog {
  char pageText[kPageTextLimit + 1] = {};
  int32_t pageLength = 0;
  bool committed = false;
  OwnedString currentTag;
  bool tagPresent = false;
  std::deque<OwnedString> pages;  // oldest first
  std::deque<OwnedString> tags;   // one per commit, oldest first; trimmed together with pages
  int32_t maxPages = 16;
  bool enabled = true;
};

extern TextLog textLog;

enum LookbackButton { kUpActive, kUpInactive, kDownActive, kDownInactive, kLookbackButtonCount };

struct LookbackSettings {
  uint32_t colour = 0xffff40;  // 0xRRGGBB
  OwnedString sound;           // played at every page turn
  OwnedString emptySound;      // played when there is no page to show (the system menu's fifth sound)
  Surface buttons[kLookbackButtonCount];
  bool buttonsLoaded = false;  // the script's own pictures or the defaults
  bool useSprites = false;     // `lookbacksp`
  int32_t upSprite = 0, downSprite = 0;
  bool showing = false;        // the viewer is on screen: the window composes only its background
};

extern LookbackSettings lookback;

// Appends printed bytes to the current page; once the page is full, what does not fit is dropped.
void RecordPageText(std::string_view bytes);
// A tag line of the script names the speaker of the current page.
void StoreTag(std::string_view text);
// Moves the current page (with its tag) into the log of past pages.
void CommitPage();
// Empties the log and commits the empty page (`lookbackflush`, `setwindow`).
void ClearTextLog();
// Every reset: recording on, the log emptied.
void ResetTextLog();
// Start-up pass: the viewer's settings back to their first values as well.
void ResetLookbackSettings();
// n = 0 the current page (tag); n >= 1 the n-th most recent committed one, the oldest when n goes past it.
std::string_view GetPage(int32_t n);
std::string_view GetTag(int32_t n);
