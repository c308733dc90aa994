// Old pages laid out again in the message window, and the pictures of `logsp` made that way.
#include "text/lookback_layout.h"

#include <algorithm>
#include <utility>

#include "graphics/composition.h"
#include "graphics/image_loader.h"
#include "text/lookback.h"
#include "text/message_window.h"
#include "text/printer.h"

// Lays an old page out through the live message window and its printer, then puts the current page
// back. BorrowPage and ReturnPage frame the work: LayOutPage clears the text layer and moves the
// cell position, so whatever the current page holds must be borrowed first. RenderLogPicture goes
// through all three, turns the resulting coverage map into a colour half and a mask half per
// colour, and composes the text area again at the end.
void BorrowPage(BorrowedPage& saved) {
  MessageWindow& w = messageWindow;
  saved.textLayer.assign(w.textLayer.size(), 0);
  saved.coverageMap.assign(w.coverageMap.size(), 0);
  std::swap(saved.textLayer, w.textLayer);
  std::swap(saved.coverageMap, w.coverageMap);
  saved.column = w.column, saved.line = w.line, saved.vertical = w.vertical;
  std::copy_n(w.textColour, 3, saved.textColour);
  saved.pageFontName = w.pageFontName;
  saved.pageHasText = textHooks.pageHasText;
  saved.lineCharCount = printer.lineCharCount;
}

// Needs a BorrowPage before it. The swap leaves the old page's pixels in `saved`, and the screen
// is not touched, so the caller has to compose it again.
void ReturnPage(BorrowedPage& saved) {
  MessageWindow& w = messageWindow;
  std::swap(saved.textLayer, w.textLayer);
  std::swap(saved.coverageMap, w.coverageMap);
  w.column = saved.column, w.line = saved.line, w.vertical = saved.vertical;
  std::copy_n(saved.textColour, 3, w.textColour);
  w.pageFontName = saved.pageFontName;
  textHooks.pageHasText = saved.pageHasText;
  printer.lineCharCount = saved.lineCharCount;
}

void LayOutPage(std::string_view text, uint32_t rgb) {
  MessageWindow& w = messageWindow;
  // With text off the layer stays as it was; after BorrowPage that means empty.
  if (w.textMode == 0) return;
  w.column = w.line = 0;
  ClearTextLayer();
  w.textColour[0] = static_cast<uint8_t>(rgb >> 16);
  w.textColour[1] = static_cast<uint8_t>(rgb >> 8);
  w.textColour[2] = static_cast<uint8_t>(rgb);
  w.pageFontName = w.fontName;
  // Recording off keeps the old text out of the current page's log, and `replaying` keeps it from
  // self-voicing. The former setting is put back because recording may have been off already.
  const bool recording = textLog.enabled;
  textLog.enabled = false;
  printer.replaying = true;
  printer.replayJustWrapped = false;
  PrintText(text);
  printer.replaying = false;
  textLog.enabled = recording;
}

void RenderLogPicture(Surface& surface, std::string_view text, const uint32_t* colours, int32_t colourCount) {
  MessageWindow& w = messageWindow;
  // With 23 cells of 26 pixels the width is 599; two colours then make a picture 2 * 599 * 2 =
  // 2396 pixels wide.
  const int64_t width = static_cast<int64_t>(std::max(w.charsPerLine, 1)) * std::max(w.cellWidth, 1) + 1;
  const int64_t height = static_cast<int64_t>(std::max(w.lineCount, 1)) * std::max(w.cellHeight, 1);
  const bool fits = colourCount > 0 && 2 * width * colourCount <= kMaxImageSide && height <= kMaxImageSide;
  surface.Create(fits ? static_cast<int32_t>(2 * width * colourCount) : 0, fits ? static_cast<int32_t>(height) : 0);
  surface.transparencyMode = kTransparencyAlpha;
  surface.cellCount = fits ? colourCount : 1;
  surface.currentCell = 0;
  surface.cellInterval = kCellNeverAdvances;
  surface.cellIntervals.clear();
  surface.loopMode = 3;
  surface.opacity = 255;
  if (!surface.HasPicture()) return;
  BorrowedPage saved;
  BorrowPage(saved);
  // Only the coverage is read below, so the colour given here does not reach the picture.
  LayOutPage(text, 0xffffff);
  const int32_t cw = static_cast<int32_t>(width), ch = static_cast<int32_t>(height);
  for (int32_t cell = 0; cell < colourCount; ++cell) {
    const uint32_t rgb = colours[cell];
    const uint8_t bgr[3] = {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb >> 16)};
    for (int32_t py = 0; py < ch; ++py) {
      uint8_t* row = surface.image.Row(py);
      const int64_t ly = int64_t{w.textTop} + py;
      for (int32_t px = 0; px < cw; ++px) {
        const int64_t lx = int64_t{w.textLeft} + px;
        uint32_t a = 0;
        // The text area may reach past the layer; pixels out there count as uncovered.
        if (lx >= 0 && ly >= 0 && lx < w.layerWidth && ly < w.layerHeight) {
          a = w.coverageMap[static_cast<size_t>(ly) * static_cast<size_t>(w.layerWidth) + static_cast<size_t>(lx)];
        }
        // Cell 1 at a width of 599 has its colour half from 1198 and its mask half from 1797.
        // White at coverage 128 is stored as 128 with mask 127; an empty pixel is black with mask
        // 255.
        uint8_t* colour = row + static_cast<size_t>(2 * cell * cw + px) * 3;
        uint8_t* mask = row + static_cast<size_t>((2 * cell + 1) * cw + px) * 3;
        for (int c = 0; c < 3; ++c) {
          colour[c] = static_cast<uint8_t>(bgr[c] * a / 255);
          mask[c] = static_cast<uint8_t>(255 - a);
        }
      }
    }
  }
  // The current page's layer has to be back before the refresh below, so that the window is
  // composed from it and not from the old page.
  ReturnPage(saved);
  // The glyphs went onto the screen picture as well: the text area is composed again (not shown).
  DirtyRect area{w.textLeft, w.textTop, w.textLeft + cw, w.textTop + ch};
  RefreshScreen(&area);
}
