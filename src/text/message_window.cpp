// Message window state and its page operations.
#include "text/message_window.h"

#include <algorithm>
#include <cstring>

#include "graphics/blend_table.h"
#include "graphics/composition.h"
#include "graphics/effects.h"
#include "graphics/image_loader.h"
#include "graphics/pixel_routines.h"
#include "graphics/scene.h"
#include "graphics/window_layer.h"
#include "platform/codepage.h"
#include "script/engine_hooks.h"
#include "script/loader.h"
#include "script/saturate.h"
#include "text/lookback.h"
#include "text/printer.h"
#include "text/self_voicing.h"

// Holds the message window's state and turns it into pixels. Each glyph goes into a screen-sized
// text layer with a coverage map, and at once onto the screen picture; later compositions rebuild
// the window from that layer, frame first and text over it. Both ways share one blend, so text
// looks alike whichever drew it. `windowLayer.composed` is set or cleared before a refresh to
// bring the window into the screen picture or leave it out, while `windowShown` tells the page
// operations whether there is anything to redraw or erase. The layers must be sized by a reset
// before anything is drawn.
MessageWindow messageWindow;
Surface framePicture;

namespace {

// A window edge moved out by a few pixels; the window may lie anywhere.
int32_t GrownEdge(int32_t edge, int32_t by) { return SaturateToInt32(int64_t{edge} + by); }

// The layers cover the whole screen, not just the frame, so a pixel has the same coordinates in
// both and moving the window needs no new layers. Text takes three bytes a pixel, coverage one;
// assigning also clears them.
void SizeLayers() {
  MessageWindow& w = messageWindow;
  w.layerWidth = screenWidth;
  w.layerHeight = screenHeight;
  size_t pixels = static_cast<size_t>(screenWidth) * static_cast<size_t>(screenHeight);
  w.textLayer.assign(pixels * 3, 0);
  w.coverageMap.assign(pixels, 0);
}


// Text pixels on the screen. Both the printer and the composition blend min(255, old x (255 - a) / 255 + t),
// t being the text colour already weighted by a, and darken a shadow pixel by (255 - a) / 255.
inline void DarkenPixel(Surface& target, const DirtyRect& area, int64_t px, int64_t py, uint32_t a) {
  // A shadow can fall outside the clipped glyph box, so it is checked here against the inclusive
  // limits. The position is in 64 bits because the shade offset is added to it.
  if (px < area.left || px > area.right || py < area.top || py > area.bottom) return;
  uint8_t* d = target.image.Row(static_cast<int32_t>(py)) + px * 3;
  const uint8_t* keep = blendTable.entry[255 - a];
  d[0] = keep[d[0]], d[1] = keep[d[1]], d[2] = keep[d[2]];
}

// No bounds check: the caller's box must already lie inside the target. White at coverage 128 over
// an old value of 200 gives about 100 + 128 = 228.
inline void BlendTextPixel(Surface& target, int32_t px, int32_t py, uint32_t a, const uint8_t* t) {
  uint8_t* d = target.image.Row(py) + px * 3;
  const uint8_t* keep = blendTable.entry[255 - a];
  for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::min(255, keep[d[c]] + t[c]));
}

// Text over an area of the target: coverage at (px, py) through the callback cover(px, py, t) that also yields t.
template <typename Cover>
void BlendText(Surface& target, const DirtyRect& box, const DirtyRect& limit, Cover cover) {
  const MessageWindow& w = messageWindow;
  uint8_t t[3];
  // A shadow with its own offset may land anywhere in the box, so all of it is drawn before any
  // text; in a single pass it would darken letters already drawn.
  if (w.shadow && w.shadeOffsetSet) {
    for (int32_t py = box.top; py <= box.bottom; ++py) {
      for (int32_t px = box.left; px <= box.right; ++px) {
        uint32_t a = cover(px, py, t);
        if (a != 0) DarkenPixel(target, limit, int64_t{px} + w.shadeOffsetX, int64_t{py} + w.shadeOffsetY, a);
      }
    }
  }
  // The plain shadow lies one pixel to the right, which the loop visits next: if that pixel has
  // ink too, its text is blended over the shadow. One pass is therefore enough.
  bool rightShadow = w.shadow && !w.shadeOffsetSet;
  for (int32_t py = box.top; py <= box.bottom; ++py) {
    for (int32_t px = box.left; px <= box.right; ++px) {
      uint32_t a = cover(px, py, t);
      if (a == 0) continue;
      BlendTextPixel(target, px, py, a, t);
      if (rightShadow) DarkenPixel(target, limit, px + 1, py, a);
    }
  }
}

// The glyph just drawn into the text layer, drawn onto the screen as well.
void DrawGlyphOnScreen(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* coverage) {
  const MessageWindow& w = messageWindow;
  DirtyRect limit{0, 0, screenWidth - 1, screenHeight - 1};
  if (!ClipToSurface(screenBuffer, limit)) return;
  // Edges are inclusive, hence the - 1. The sums are in 64 bits since a glyph may be placed near
  // the end of the number range; one wholly off the screen leaves left > right or top > bottom.
  DirtyRect box{std::max(x, limit.left), std::max(y, limit.top),
                SaturateToInt32(std::min<int64_t>(int64_t{x} + width - 1, limit.right)),
                SaturateToInt32(std::min<int64_t>(int64_t{y} + height - 1, limit.bottom))};
  if (box.left > box.right || box.top > box.bottom) return;
  BuildBlendTable();
  // `textColour` is in red, green, blue order and the surface in blue, green, red. Each pointer is
  // the table row of one component, indexed by coverage.
  const uint8_t* colour[3] = {blendTable.entry[w.textColour[2]], blendTable.entry[w.textColour[1]],
                              blendTable.entry[w.textColour[0]]};
  BlendText(screenBuffer, box, limit, [&](int32_t px, int32_t py, uint8_t* t) -> uint32_t {
    // The index counts from the unclipped corner, so a glyph cut at the left or top still reads
    // its own bytes.
    uint32_t a = coverage[(py - y) * width + (px - x)];
    t[0] = colour[0][a], t[1] = colour[1][a], t[2] = colour[2][a];
    return a;
  });
}

// The page's text layer over an area of the window.
void ComposeTextLayer(Surface& target, const DirtyRect& area) {
  // The area must lie inside the layer, as the index is not checked; DrawMessageWindowOnto clips
  // it beforehand.
  const MessageWindow& w = messageWindow;
  BuildBlendTable();
  BlendText(target, area, area, [&](int32_t px, int32_t py, uint8_t* t) -> uint32_t {
    size_t at = static_cast<size_t>(py) * static_cast<size_t>(w.layerWidth) + static_cast<size_t>(px);
    uint32_t a = w.coverageMap[at];
    // The stored colour is already weighted by coverage and is copied as it is. For a = 0, `t`
    // stays unset, which is fine because BlendText does not read it then.
    if (a != 0) std::copy_n(&w.textLayer[at * 3], 3, t);
    return a;
  });
}

}  // namespace

// Goes further than the reset for a start: every member returns to its first value, the font name
// included. The fonts are set before the call because that reset copies `fontName` into
// `pageFontName`.
void ResetMessageWindowForPass() {
  messageWindow = MessageWindow{};
  windowLayer = WindowLayer{};
  messageWindow.defaultFontName.Assign(Utf8ToSjis("ＭＳ ゴシック"));
  messageWindow.fontName = messageWindow.defaultFontName;
  messageWindow.pageFontName = messageWindow.fontName;
  ResetMessageWindowForStart();
}

// Members not assigned here, such as `fontName`, `mojiType`, `eraseMode`, `vertical` and the shade
// offset, keep their values. The screen size must be known by now, since the frame and the layers
// take it.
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
  windowLayer.composed = false;
  w.textColour[0] = w.textColour[1] = w.textColour[2] = 255;
  w.pageFontName = w.fontName;
  SizeLayers();
}

// In 64 bits and saturated: `locate` and `setwindow` take any number.
int32_t CellX(int32_t column, int32_t line) {
  const MessageWindow& w = messageWindow;
  if (w.vertical) return SaturateToInt32(w.textLeft + (int64_t{w.charsPerLine} - line - 1) * w.cellWidth);
  return SaturateToInt32(w.textLeft + int64_t{column} * w.cellWidth);
}

int32_t CellY(int32_t column, int32_t line) {
  const MessageWindow& w = messageWindow;
  return SaturateToInt32(w.textTop + int64_t{w.vertical ? column : line} * w.cellHeight);
}

void ClearTextLayer() {
  // memset, not std::fill: an instrumented build fills a byte at a time, on every page.
  MessageWindow& w = messageWindow;
  if (!w.textLayer.empty()) std::memset(w.textLayer.data(), 0, w.textLayer.size());
  if (!w.coverageMap.empty()) std::memset(w.coverageMap.data(), 0, w.coverageMap.size());
}

void ClearPage() {
  MessageWindow& w = messageWindow;
  // The hook runs first, while the page's text, position and layer still stand.
  if (textHooks.pageHasText && engineHooks.pageShown != nullptr) engineHooks.pageShown();
  DiscardUnspokenText();
  w.column = w.line = 0;
  ResetPageTextState();
  ClearTextLayer();
  w.pageFontName = w.fontName;
  // A window that is not up has only its state and layer cleared; the screen is left alone.
  if (!w.windowShown) return;
  DirtyRect grown{w.frameLeft, w.frameTop, GrownEdge(w.frameRight, 2), GrownEdge(w.frameBottom, 2)};
  RefreshScreen(&grown);
  ShowScreenRect(grown.left, grown.top, grown.right, grown.bottom);
  w.windowShown = true;
  windowLayer.composed = true;
}

// With `eraseMode` 0 the window stays up unless `force` is set. The composed flag must go off
// before the refresh, or the window would be drawn into the new picture again.
void EraseMessageWindow(bool force) {
  MessageWindow& w = messageWindow;
  if (!w.windowShown || (!force && w.eraseMode == 0)) return;
  windowLayer.composed = false;
  w.windowShown = false;
  AddDirtyRect(w.frameLeft, w.frameTop, w.frameRight, w.frameBottom);
  // The area is everything dirty so far, not just the frame, so changes waiting elsewhere appear
  // in the same effect.
  DirtyRect area = dirtyRect;
  RefreshScreen(&area);
  RunWindowEffect(&area);
}

void ShowMessageWindow() {
  MessageWindow& w = messageWindow;
  // Set before the refresh so that the new screen picture already contains the window the effect
  // is about to bring in.
  windowLayer.composed = true;
  RefreshScreen(nullptr);
  w.windowShown = true;
  DirtyRect grown{w.frameLeft, w.frameTop, GrownEdge(w.frameRight, 2), GrownEdge(w.frameBottom, 2)};
  RunWindowEffect(&grown);
}

// `coverage` holds width * height bytes, row by row. The position may lie partly or wholly off the
// layer; such pixels are skipped. This changes the layer and the screen picture only, so the
// caller shows the area afterwards with ShowScreenArea.
void DrawGlyph(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* coverage) {
  MessageWindow& w = messageWindow;
  BuildBlendTable();
  const uint8_t bgr[3] = {w.textColour[2], w.textColour[1], w.textColour[0]};
  for (int32_t row = 0; row < height; ++row) {
    int64_t py = int64_t{y} + row;
    if (py < 0 || py >= w.layerHeight) continue;
    for (int32_t col = 0; col < width; ++col) {
      int64_t px = int64_t{x} + col;
      if (px < 0 || px >= w.layerWidth) continue;
      // Inked pixels replace what was there: a redraw in another colour leaves no trace of the old one, and an
      // outline drawn first stays where the glyph drawn over it has no ink.
      uint8_t a = coverage[row * width + col];
      if (a == 0) continue;
      size_t at = static_cast<size_t>(py) * static_cast<size_t>(w.layerWidth) + static_cast<size_t>(px);
      w.coverageMap[at] = a;
      // Storing the colour already weighted lets one layer hold glyphs of many colours, and
      // composing needs no record of which colour was in force.
      for (int c = 0; c < 3; ++c) w.textLayer[at * 3 + c] = blendTable.entry[bgr[c]][a];
    }
  }
  DrawGlyphOnScreen(x, y, width, height, coverage);
}

void ShowScreenArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  ShowScreenRect(left, top, right, bottom);
}

void RecomposeWindow(int32_t grow, bool withEffect) {
  const MessageWindow& w = messageWindow;
  DirtyRect r{w.frameLeft, w.frameTop, GrownEdge(w.frameRight, grow), GrownEdge(w.frameBottom, grow)};
  RefreshScreen(&r);
  if (withEffect) {
    RunWindowEffect(&r);
  } else {
    ShowScreenRect(r.left, r.top, r.right, r.bottom);
  }
}

// With an empty tag the picture is released and the rectangle stays, whatever `keepRectangle`
// says.
void LoadFramePicture(bool keepRectangle) {
  MessageWindow& w = messageWindow;
  if (w.framePictureTag.view().empty()) {
    framePicture.Release();
    return;
  }
  LoadImage(framePicture, w.framePictureTag.view());
  // The width is that of one cell, not of the whole image, since the picture may have several.
  w.framePictureWidth = framePicture.HasPicture() ? framePicture.CellWidth() : 0;
  w.framePictureHeight = framePicture.HasPicture() ? framePicture.image.height : 0;
  if (keepRectangle) return;
  // The right and bottom edges are inclusive: left 0 and width 640 give right 639. A picture that
  // failed to load counts as one pixel, so the edges never come before the top-left corner.
  w.frameRight = SaturateToInt32(int64_t{w.frameLeft} + std::max(w.framePictureWidth, 1) - 1);
  w.frameBottom = SaturateToInt32(int64_t{w.frameTop} + std::max(w.framePictureHeight, 1) - 1);
}

void ReloadFramePicture() {
  framePicture.tag[0] = '\0';  // not a cache hit
  LoadFramePicture(true);
}

void DrawFrame(const DirtyRect& rect, Surface& target) {
  MessageWindow& w = messageWindow;
  DirtyRect r = rect;
  r.right = std::min(r.right, screenWidth - 1);
  r.bottom = std::min(r.bottom, screenHeight - 1);
  if (!ClipToSurface(target, r)) return;
  // Drawing the frame counts as showing the window, whatever the target is.
  w.windowShown = true;
  // This test has to come before the one for white: the low 24 bits of -1 are 0xffffff as well, so
  // the picture would be skipped. White itself leaves the background untinted.
  if (w.frameColour == -1) {
    DirtyRect grown{r.left, r.top, r.right + 2, r.bottom + 2};
    DrawSprite(framePicture, target, &grown, w.frameLeft, w.frameTop);
    return;
  }
  if ((w.frameColour & 0xffffff) == 0xffffff) return;
  TintRect(target, r, static_cast<uint32_t>(w.frameColour));
}

void ComposeMessageWindow(const DirtyRect* rect) { DrawMessageWindowOnto(screenBuffer, rect); }

// Without a rectangle the whole frame is drawn; with one, only the part they share. Text mode 0
// draws neither frame nor text.
void DrawMessageWindowOnto(Surface& target, const DirtyRect* rect) {
  MessageWindow& w = messageWindow;
  if (w.textMode == 0) return;
  DirtyRect area{w.frameLeft, w.frameTop, w.frameRight, w.frameBottom};
  if (rect != nullptr) {
    area.left = std::max(area.left, rect->left);
    area.top = std::max(area.top, rect->top);
    area.right = std::min(area.right, rect->right);
    area.bottom = std::min(area.bottom, rect->bottom);
  }
  // The layer's size limits the area too, because ComposeTextLayer reads the layer unchecked.
  area.right = std::min({area.right, screenWidth - 1, w.layerWidth - 1});
  area.bottom = std::min({area.bottom, screenHeight - 1, w.layerHeight - 1});
  if (!ClipToSurface(target, area)) return;
  DrawFrame(area, target);
  // While the lookback shows an old page, the page's own text stays out of the picture.
  if (w.textHidden || lookback.showing) return;
  ComposeTextLayer(target, area);
}

void DrawWindowLayer(const DirtyRect& area) { ComposeMessageWindow(&area); }

// Takes `fontName`, the font now set, and not `pageFontName`, which follows it only when a page is
// cleared, laid out again or reset.
void CurrentWindowFont(WindowFont& font) {
  const MessageWindow& w = messageWindow;
  font.width = w.fontWidth;
  font.height = w.fontHeight;
  font.advance = w.cellWidth;
  font.style = w.mojiType;
  font.bold = w.bold > 0;
  font.shadow = w.shadow != 0;
  font.face.assign(w.fontName.view());
  font.shadeOffsetSet = w.shadeOffsetSet;
  font.shadeOffsetX = w.shadeOffsetX;
  font.shadeOffsetY = w.shadeOffsetY;
}
