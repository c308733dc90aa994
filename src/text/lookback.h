// The text log of past pages: the printer records each page's text, and a page end commits it.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "script/owned_string.h"

inline constexpr int kPageTextLimit = 4999;

struct TextLog {
  char pageText[kPageTextLimit + 1] = {};
  int32_t pageLength = 0;
  bool committed = false;
  OwnedString currentTag;
  bool tagPresent = false;
  std::deque<OwnedString> pages;  // oldest first
  std::deque<OwnedString> tags;
  int32_t maxPages = 16;
  bool enabled = true;
};

extern TextLog textLog;

// Appends printed bytes to the current page; bytes beyond the page's capacity are dropped.
void RecordPageText(std::string_view bytes);
// Moves the current page (with its tag) into the log of past pages.
void CommitPage();
// Empties the log (reset, `lookbackflush`, `setwindow`).
void ClearTextLog();
