// Message window state and its page operations.
#include "text/message_window.h"

#include <algorithm>

#include "platform/codepage.h"
#include "script/loader.h"
#include "text/printer.h"

MessageWindow messageWindow;

namespace {

void SizeLayers() {
  MessageWindow& w = messageWindow;
  w.layerWidth = screenWidth;
  w.layerHeight = screenHeight;
  size_t pixels = static_cast<size_t>(screenWidth) * static_cast<size_t>(screenHeight);
  w.textLayer.assign(pixels * 3, 0);
  w.coverageMap.assign(pixels, 0);
}

}  // namespace

void ResetMessageWindowForPass() {
  messageWindow = MessageWindow{};
  messageWindow.defaultFontName.Assign(Utf8ToSjis("ＭＳ ゴシック"));
  messageWindow.fontName = messageWindow.defaultFontName;
  messageWindow.pageFontName = messageWindow.fontName;
  ResetMessageWindowForStart();
}

void ResetMessageWindowForStart() {
  MessageWindow& w = messageWindow;
  w.textLeft = 21, w.textTop = 16;
  w.charsPerLine = 23, w.lineCount = 16;
  w.fontWidth = 26, w.fontHeight = 26;
  w.cellWidth = 26, w.cellHeight = 28;
  w.textSpeed = 20;
  w.bold = 1, w.shadow = 1;
  w.frameColour = 0x999999;
  w.framePictureTag.Assign({});
  w.frameLeft = 0, w.frameTop = 0, w.frameRight = screenWidth, w.frameBottom = screenHeight;
  w.column = 0, w.line = 0;
  w.indent = 0;
  w.textMode = 1;
  w.textHidden = 0;
  w.windowShown = false;
  w.composed = false;
  w.textColour[0] = w.textColour[1] = w.textColour[2] = 255;
  w.pageFontName = w.fontName;
  SizeLayers();
}

int32_t CellX(int32_t column, int32_t line) {
  const MessageWindow& w = messageWindow;
  if (w.vertical) return w.textLeft + (w.charsPerLine - line - 1) * w.cellWidth;
  return w.textLeft + column * w.cellWidth;
}

int32_t CellY(int32_t column, int32_t line) {
  const MessageWindow& w = messageWindow;
  if (w.vertical) return w.textTop + column * w.cellHeight;
  return w.textTop + line * w.cellHeight;
}

void ClearPage() {
  MessageWindow& w = messageWindow;
  w.column = w.line = 0;
  ResetPageTextState();
  std::fill(w.textLayer.begin(), w.textLayer.end(), 0);
  std::fill(w.coverageMap.begin(), w.coverageMap.end(), 0);
  w.pageFontName = w.fontName;
  if (w.windowShown) ShowScreenArea(w.frameLeft, w.frameTop, w.frameRight + 2, w.frameBottom + 2);
}

void EraseMessageWindow(bool force) {
  MessageWindow& w = messageWindow;
  if (!w.windowShown || (!force && w.eraseMode == 0)) return;
  w.composed = false;
  w.windowShown = false;
  ShowScreenArea(w.frameLeft, w.frameTop, w.frameRight, w.frameBottom);
}

void ShowMessageWindow() {
  MessageWindow& w = messageWindow;
  w.composed = true;
  w.windowShown = true;
  ShowScreenArea(w.frameLeft, w.frameTop, w.frameRight + 2, w.frameBottom + 2);
}

void DrawGlyph(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* coverage) {
  MessageWindow& w = messageWindow;
  const uint8_t bgr[3] = {w.textColour[2], w.textColour[1], w.textColour[0]};
  for (int32_t row = 0; row < height; ++row) {
    int32_t py = y + row;
    if (py < 0 || py >= w.layerHeight) continue;
    for (int32_t col = 0; col < width; ++col) {
      int32_t px = x + col;
      if (px < 0 || px >= w.layerWidth) continue;
      uint8_t a = coverage[row * width + col];
      if (a == 0) continue;
      size_t at = static_cast<size_t>(py) * static_cast<size_t>(w.layerWidth) + static_cast<size_t>(px);
      uint8_t& cover = w.coverageMap[at];
      if (a <= cover) continue;
      cover = a;
      for (int c = 0; c < 3; ++c) w.textLayer[at * 3 + c] = static_cast<uint8_t>(bgr[c] * a / 255);
    }
  }
}

void ShowScreenArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {}
