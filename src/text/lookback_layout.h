// Old pages laid out again in the message window: for the lookback viewer and for the pictures of `logsp`.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/surface.h"
#include "script/owned_string.h"

// What the viewer borrows from the current page while it lays old pages out in the window.
struct BorrowedPage {
  std::vector<uint8_t> textLayer, coverageMap;
  int32_t column = 0, line = 0, vertical = 0;
  uint8_t textColour[3] = {};
  OwnedString pageFontName;
  bool pageHasText = false;
  int32_t lineCharCount = 0;
};

// Takes the current page's text layer and state out of the window, leaving an empty layer; ReturnPage puts them
// back.
void BorrowPage(BorrowedPage& saved);
void ReturnPage(BorrowedPage& saved);
// Lays a page out from the window's first cell as the printer did, in one colour, straight onto the screen (and
// into the borrowed text layer).
void LayOutPage(std::string_view text, uint32_t rgb);
// The picture of `logsp`: text laid out over the window's text area with its font settings, one alpha-mode cell
// (colour half and mask half) per colour.
void RenderLogPicture(Surface& surface, std::string_view text, const uint32_t* colours, int32_t colourCount);
