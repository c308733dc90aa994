// Text sprites: the printer lays the text out with the window's fields changed for the sprite, its glyphs are
// collected, and the colour and mask halves are drawn from them.
#include "text/text_sprite.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "graphics/dib_image.h"
#include "graphics/text_image.h"
#include "script/loader.h"
#include "script/saturate.h"
#include "script/shift_jis.h"
#include "text/lookback.h"
#include "text/message_window.h"
#include "text/printer.h"

namespace {

struct Glyph {
  int32_t x, y, width, height;
  std::vector<uint8_t> coverage;
};

// The glyphs of the layout in progress, and the rows it may fill.
struct TextSpriteLayout {
  std::vector<Glyph> glyphs;
  int32_t rows = 0;
};
TextSpriteLayout layout;

void CollectGlyph(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* coverage) {
  const MessageWindow& w = messageWindow;
  // A row past the last one ends the text: nothing more is drawn.
  if (w.line >= (w.vertical ? w.charsPerLine : w.lineCount)) return;
  layout.glyphs.push_back({x, y, width, height,
                           std::vector<uint8_t>(coverage, coverage + static_cast<size_t>(width) * height)});
}

// The text as the printer replays a page: units, ruby markup and line breaks. The rest of a display line's
// controls (blanks, speeds, waits, colours, text buttons, assignments) draw nothing in a text sprite and are left
// out.
std::string LayoutText(std::string_view text) {
  std::string out;
  int ruby = 0;  // 0 outside a group, 1 its base text, 2 its reading
  const size_t n = text.size();
  auto digits = [&](size_t i) {
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
    return i;
  };
  for (size_t i = 0; i < n;) {
    const char c = text[i];
    if (ruby == 2 && c != ')' && c != '/') {
      out += c;
      ++i;
      continue;
    }
    switch (c) {
      case '\n':
      case '\\':
        out += c;
        ++i;
        break;
      case '(':
      case ')':
        ruby = c == '(' ? 1 : 0;
        out += c;
        ++i;
        break;
      case '/':
        if (ruby == 1) {
          ruby = 2;
          out += c;
        }
        ++i;
        break;
      case '@':
      case ' ':
      case '\t':
      case '>':
        ++i;
        break;
      case '_':
        ++i;
        if (i < n && (text[i] == '@' || text[i] == '\\')) ++i;
        break;
      case '!':
        if (i + 2 < n && text[i + 1] == 's' && text[i + 2] == 'd') i += 3;
        else if (i + 1 < n && (text[i + 1] == 's' || text[i + 1] == 'w' || text[i + 1] == 'd')) i = digits(i + 2);
        else ++i;
        break;
      case '#': i = std::min(n, i + 7); break;
      case '&':
      case '<': i = digits(i + 1); break;
      case '{': {
        size_t close = text.find('}', i);
        i = close == std::string_view::npos ? n : close + 1;
        break;
      }
      default: {
        const size_t unit = std::min<size_t>(2, n - i);
        out.append(text.substr(i, unit));
        i += unit;
        break;
      }
    }
  }
  return out;
}

// The window's fields the layout changes, put back afterwards.
struct SavedWindow {
  int32_t textLeft, textTop, charsPerLine, lineCount, fontWidth, fontHeight, cellWidth, cellHeight, bold, shadow;
  int32_t frameLeft, frameTop, frameRight, frameBottom, column, line, vertical, lineCharCount;
  OwnedString pageFontName;
  bool pageHasText, logging;
};

SavedWindow SaveWindow() {
  const MessageWindow& w = messageWindow;
  return {w.textLeft,  w.textTop,   w.charsPerLine, w.lineCount,   w.fontWidth, w.fontHeight,
          w.cellWidth, w.cellHeight, w.bold,        w.shadow,      w.frameLeft, w.frameTop,
          w.frameRight, w.frameBottom, w.column,    w.line,        w.vertical,  printer.lineCharCount,
          w.pageFontName, textHooks.pageHasText, textLog.enabled};
}

void RestoreWindow(const SavedWindow& s) {
  MessageWindow& w = messageWindow;
  w.textLeft = s.textLeft, w.textTop = s.textTop, w.charsPerLine = s.charsPerLine, w.lineCount = s.lineCount;
  w.fontWidth = s.fontWidth, w.fontHeight = s.fontHeight, w.cellWidth = s.cellWidth, w.cellHeight = s.cellHeight;
  w.bold = s.bold, w.shadow = s.shadow;
  w.frameLeft = s.frameLeft, w.frameTop = s.frameTop, w.frameRight = s.frameRight, w.frameBottom = s.frameBottom;
  w.column = s.column, w.line = s.line, w.vertical = s.vertical;
  printer.lineCharCount = s.lineCharCount;
  w.pageFontName = s.pageFontName;
  textHooks.pageHasText = s.pageHasText;
  textLog.enabled = s.logging;
}

void LayOut(const TextSpriteRequest& r) {
  MessageWindow& w = messageWindow;
  const SavedWindow saved = SaveWindow();
  w.textLeft = w.textTop = 0;
  w.cellWidth = SaturateToInt32(int64_t{r.fontWidth} + r.pitchX);
  w.cellHeight = SaturateToInt32(int64_t{r.fontHeight} + r.pitchY);
  w.fontWidth = r.fontWidth, w.fontHeight = r.fontHeight;
  w.bold = r.bold, w.shadow = r.shadow;
  w.charsPerLine = r.columns, w.lineCount = r.rows;
  // The printer stops at a window that lies off the screen; the glyphs themselves go to the sprite.
  w.frameLeft = w.frameTop = 0, w.frameRight = screenWidth - 1, w.frameBottom = screenHeight - 1;
  w.column = w.line = 0;
  if (textPictureFont.set && !textPictureFont.face.empty()) w.pageFontName.Assign(textPictureFont.face);
  textLog.enabled = false;
  layout = TextSpriteLayout{};
  layout.rows = r.rows;
  printer.glyphSink = CollectGlyph;
  printer.replaying = true;
  printer.replayJustWrapped = false;
  try {
    PrintText(LayoutText(r.text));
  } catch (...) {
    printer.glyphSink = nullptr;
    printer.replaying = false;
    RestoreWindow(saved);
    throw;
  }
  printer.glyphSink = nullptr;
  printer.replaying = false;
  RestoreWindow(saved);
}

// Every inked glyph pixel, moved by (dx, dy), that falls inside a half of w x h: visit(x, y, coverage).
template <typename Visit>
void ForEachGlyphPixel(int32_t dx, int32_t dy, int32_t w, int32_t h, Visit visit) {
  for (const Glyph& g : layout.glyphs) {
    for (int32_t gy = 0; gy < g.height; ++gy) {
      const int64_t y = int64_t{g.y} + gy + dy;
      if (y < 0 || y >= h) continue;
      for (int32_t gx = 0; gx < g.width; ++gx) {
        const uint8_t c = g.coverage[static_cast<size_t>(gy) * g.width + gx];
        const int64_t x = int64_t{g.x} + gx + dx;
        if (c == 0 || x < 0 || x >= w) continue;
        visit(static_cast<int32_t>(x), static_cast<int32_t>(y), c);
      }
    }
  }
}

void DrawMaskHalf(DibImage& im, int32_t left, int32_t w, int32_t h, bool shadow, int32_t sx, int32_t sy) {
  auto darken = [&](int32_t x, int32_t y, uint8_t c) {
    uint8_t* p = im.Row(y) + static_cast<size_t>(left + x) * 3;
    const uint8_t v = static_cast<uint8_t>(255 - c);
    for (int k = 0; k < 3; ++k) p[k] = std::min(p[k], v);
  };
  ForEachGlyphPixel(0, 0, w, h, darken);
  if (shadow) ForEachGlyphPixel(sx, sy, w, h, darken);
}

void DrawColourHalf(DibImage& im, int32_t left, int32_t w, int32_t h, uint32_t rgb, bool shadow, int32_t sx,
                    int32_t sy) {
  const uint8_t bgr[3] = {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb >> 16)};
  auto at = [&](int32_t x, int32_t y) { return im.Row(y) + static_cast<size_t>(left + x) * 3; };
  if (shadow) {
    ForEachGlyphPixel(sx, sy, w, h, [&](int32_t x, int32_t y, uint8_t) {
      uint8_t* p = at(x, y);
      p[0] = p[1] = p[2] = 0;
    });
  }
  // A glyph pixel over the black of a shadow (or of the colour itself) is the colour weighted by its coverage.
  ForEachGlyphPixel(0, 0, w, h, [&](int32_t x, int32_t y, uint8_t c) {
    uint8_t* p = at(x, y);
    if (p[0] != 0 && p[1] != 0 && p[2] != 0) return;
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(bgr[k] * c / 255);
  });
}

}  // namespace

void TextSpriteHalfSize(const TextSpriteRequest& r, int64_t& width, int64_t& height) {
  const MessageWindow& w = messageWindow;
  const int64_t advanceX = int64_t{r.fontWidth} + r.pitchX;
  const int64_t advanceY = int64_t{r.fontHeight} + r.pitchY;
  width = int64_t{r.columns} * advanceX + std::max<int64_t>(r.fontWidth - advanceX, 0) + 2;
  height = int64_t{r.rows} * advanceY + std::max<int64_t>(r.fontHeight - advanceY, 0) + 2;
  if (r.shadow) {
    width += w.shadeOffsetSet ? std::llabs(w.shadeOffsetX) : 1;
    if (w.shadeOffsetSet) height += std::llabs(w.shadeOffsetY);
  }
}

void RenderTextSprite(Surface& surface, const TextSpriteRequest& r) {
  std::vector<uint32_t> colours = r.colours;
  if (colours.empty()) colours.push_back(0xffffff);
  int64_t w = 0, h = 0;
  TextSpriteHalfSize(r, w, h);
  const int64_t cells = static_cast<int64_t>(colours.size());
  const bool fits = w >= 1 && h >= 1 && 2 * w * cells <= kMaxImageSide && h <= kMaxImageSide;
  surface.Reset();
  surface.Create(fits ? static_cast<int32_t>(2 * w * cells) : 0, fits ? static_cast<int32_t>(h) : 0);
  surface.transparencyMode = kTransparencyAlpha;
  surface.cellCount = static_cast<int32_t>(std::min<int64_t>(cells, kMaxImageSide));
  surface.currentCell = 0;
  surface.cellInterval = kCellNeverAdvances;
  surface.loopMode = 3;
  surface.opacity = 255;
  if (!surface.HasPicture()) return;
  LayOut(r);
  const MessageWindow& mw = messageWindow;
  const int32_t sx = mw.shadeOffsetSet ? mw.shadeOffsetX : 1;
  const int32_t sy = mw.shadeOffsetSet ? mw.shadeOffsetY : 0;
  const int32_t half = static_cast<int32_t>(w), height = static_cast<int32_t>(h);
  DibImage& im = surface.image;
  // The mask is drawn once, in the first cell, and copied beside every colour half.
  surface.FillPixels(half, 0, 2 * half, height, 0xffffff);
  DrawMaskHalf(im, half, half, height, r.shadow, sx, sy);
  for (int64_t cell = 0; cell < cells; ++cell) {
    const int32_t left = static_cast<int32_t>(2 * half * cell);
    surface.FillPixels(left, 0, left + half, height, PlatformColour(colours[static_cast<size_t>(cell)]));
    DrawColourHalf(im, left, half, height, colours[static_cast<size_t>(cell)], r.shadow, sx, sy);
    if (cell == 0) continue;
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* row = im.Row(y);
      std::copy_n(row + static_cast<size_t>(half) * 3, static_cast<size_t>(half) * 3,
                  row + static_cast<size_t>(left + half) * 3);
    }
  }
  layout = TextSpriteLayout{};
}
