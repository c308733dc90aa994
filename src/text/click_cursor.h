// The two click-wait cursors (0 click wait, 1 page wait) and the cursor the next click wait shows.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/owned_string.h"

struct ClickCursor {
  OwnedString imageTag;  // kept for saving; the picture is loaded from it
  bool relative = true;  // placed at the pen position plus the offset, else at the offset itself
  int32_t offsetX = 0;
  int32_t offsetY = 0;
};

struct ClickCursors {
  ClickCursor cursor[2];
  int32_t waitCursorKind = 0;  // 0 none, 1 click cursor, 2 page cursor; set by the printer, cleared by the wait
  int32_t x = 0;               // top-left of the cursor for the current wait
  int32_t y = 0;
};

extern ClickCursors clickCursors;

// The built-in pictures of the two cursors.
inline constexpr const char* kDefaultClickCursorTags[2] = {":l/3,160,2;cursor0.bmp", ":l/3,160,2;cursor1.bmp"};

// Both cursors back to their default pictures (every reset to the start).
void ResetClickCursors();
void SetClickCursor(int32_t number, std::string_view imageTag, bool relative, int32_t x, int32_t y);
// The printer, before a click (kind 1) or page (kind 2) wait: the kind and the position from the pen position.
void PlaceWaitCursor(int32_t kind, int32_t penX, int32_t penY);
