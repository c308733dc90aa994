// DrawTextItem: choices, text buttons and menu entries drawn cell by cell into the message window's text layer.
#include "text/draw_text_item.h"

#include <algorithm>
#include <cstring>

#include "graphics/scene.h"
#include "script/saturate.h"
#include "graphics/glyphs.h"
#include "text/message_window.h"
#include "text/printer.h"

MenuTextStyle menuTextStyle;

namespace {

constexpr int32_t kKeptUnitsLimit = 128;  // the printer looks as far ahead
constexpr uint8_t kHardEdge = 128;        // styles 1 and 2 are drawn without smoothing

bool InUnitList(const OwnedString& list, const char unit[2]) {
  const char* s = list.c_str();
  for (size_t i = 0; i + 1 < list.size(); i += 2) {
    if (s[i] == unit[0] && s[i + 1] == unit[1]) return true;
  }
  return false;
}

// How many units after units[from] must stay on its line with it (a chain of no-end / no-start characters).
int32_t UnitsKeptWith(const std::vector<TextItemLayout::Unit>& units, size_t from) {
  if (printer.kinsokuOff) return 0;
  int32_t k = 0;
  while (k < kKeptUnitsLimit && from + k + 1 < units.size() &&
         (InUnitList(printer.noEndChars, units[from + k].bytes) ||
          InUnitList(printer.noStartChars, units[from + k + 1].bytes))) {
    ++k;
  }
  return k;
}

void ClearLayerBox(int32_t x, int32_t y, int32_t width, int32_t height) {
  MessageWindow& w = messageWindow;
  int32_t left = std::max(x, 0), right = static_cast<int32_t>(std::min<int64_t>(int64_t{x} + width, w.layerWidth));
  int32_t top = std::max(y, 0), bottom = static_cast<int32_t>(std::min<int64_t>(int64_t{y} + height, w.layerHeight));
  for (int32_t row = top; row < bottom; ++row) {
    for (int32_t col = left; col < right; ++col) {
      size_t at = static_cast<size_t>(row) * static_cast<size_t>(w.layerWidth) + static_cast<size_t>(col);
      w.coverageMap[at] = 0;
      std::memset(&w.textLayer[at * 3], 0, 3);
    }
  }
}

void SetTextColour(uint32_t colour) {
  messageWindow.textColour[0] = static_cast<uint8_t>(colour >> 16);
  messageWindow.textColour[1] = static_cast<uint8_t>(colour >> 8);
  messageWindow.textColour[2] = static_cast<uint8_t>(colour);
}

// Style 2's outline: the glyph in black at these offsets, then the glyph in its colour at (1, 1) over it.
constexpr int32_t kOutlineOffsets[4][2] = {{1, 0}, {0, 1}, {2, 1}, {1, 2}};

void DrawUnit(const TextItemLayout::Unit& u, uint32_t colour, std::vector<uint8_t>& hard) {
  const MessageWindow& w = messageWindow;
  const int32_t gw = GlyphBoxSize(w.fontWidth), gh = GlyphBoxSize(w.fontHeight);
  if (gw <= 0 || gh <= 0) return;
  // A box wholly off the layer has nothing to draw (and its outline offsets could leave the number range).
  if (u.x >= w.layerWidth || u.y >= w.layerHeight || int64_t{u.x} + gw + 2 <= 0 || int64_t{u.y} + gh + 2 <= 0) return;
  const uint8_t* coverage = GlyphCoverage(w.pageFontName.view(), gw, gh, w.bold > 0, false, u.bytes);
  if (w.mojiType == 0) {
    DrawGlyph(u.x, u.y, gw, gh, coverage);
    return;
  }
  hard.resize(static_cast<size_t>(gw) * static_cast<size_t>(gh));
  for (size_t i = 0; i < hard.size(); ++i) hard[i] = coverage[i] >= kHardEdge ? 255 : 0;
  if (w.mojiType == 2) {
    SetTextColour(0);
    for (const auto& offset : kOutlineOffsets) DrawGlyph(u.x + offset[0], u.y + offset[1], gw, gh, hard.data());
    SetTextColour(colour);
  }
  int32_t inset = w.mojiType == 2 ? 1 : 0;
  DrawGlyph(u.x + inset, u.y + inset, gw, gh, hard.data());
}

// The menu's metrics stand in for the window's for the length of one draw.
class MenuMetricsInForce {
public:
  MenuMetricsInForce() : active(menuTextStyle.active), saved(messageWindow) {
    if (!active) return;
    MessageWindow& w = messageWindow;
    w.fontWidth = menuTextStyle.fontWidth, w.fontHeight = menuTextStyle.fontHeight;
    w.cellWidth = menuTextStyle.pitchX, w.cellHeight = menuTextStyle.pitchY;
    w.bold = menuTextStyle.bold, w.shadow = menuTextStyle.shadow;
    w.charsPerLine = INT32_MAX;
  }
  ~MenuMetricsInForce() {
    if (!active) return;
    MessageWindow& w = messageWindow;
    w.fontWidth = saved.fontWidth, w.fontHeight = saved.fontHeight;
    w.cellWidth = saved.cellWidth, w.cellHeight = saved.cellHeight;
    w.bold = saved.bold, w.shadow = saved.shadow;
    w.charsPerLine = saved.charsPerLine;
  }
  MenuMetricsInForce(const MenuMetricsInForce&) = delete;
  MenuMetricsInForce& operator=(const MenuMetricsInForce&) = delete;

private:
  struct Metrics {
    explicit Metrics(const MessageWindow& w)
        : fontWidth(w.fontWidth), fontHeight(w.fontHeight), cellWidth(w.cellWidth), cellHeight(w.cellHeight),
          bold(w.bold), shadow(w.shadow), charsPerLine(w.charsPerLine) {}
    int32_t fontWidth, fontHeight, cellWidth, cellHeight, bold, shadow, charsPerLine;
  };
  bool active;
  Metrics saved;
};

}  // namespace

TextItemLayout LayOutTextItem(std::string_view text, int32_t column, int32_t line) {
  const MessageWindow& w = messageWindow;
  TextItemLayout layout;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    if (i + 1 >= text.size()) break;  // an unpaired last byte is not drawn, as in the printer
    layout.units.push_back({0, 0, {text[i], text[i + 1]}});
    i += 2;
  }
  // Pixels in 64 bits: a print position far off gives boxes at the ends of the range, not an overflow.
  const int64_t originX = column < 0 ? -int64_t{column} : w.textLeft;
  int32_t col = column < 0 ? 0 : column;
  int64_t y = line < 0 ? -int64_t{line} : w.textTop + int64_t{line} * w.cellHeight;
  int32_t cellsOnLine = 0;
  for (size_t i = 0; i < layout.units.size(); ++i) {
    layout.units[i].x = SaturateToInt32(originX + int64_t{col} * w.cellWidth);
    layout.units[i].y = SaturateToInt32(y);
    if (col < INT32_MAX) ++col;
    layout.width = std::max(layout.width, ++cellsOnLine);
    if (i + 1 < layout.units.size() && int64_t{col} + UnitsKeptWith(layout.units, i + 1) >= w.charsPerLine) {
      y += w.cellHeight;
      ++layout.lines;
      col = cellsOnLine = 0;
    }
  }
  if (col != 0) ++layout.lines;
  layout.width = std::min(layout.width, std::max(w.charsPerLine, 0));
  return layout;
}

TextItemLayout DrawTextItem(std::string_view text, int32_t column, int32_t line, uint32_t colour) {
  MenuMetricsInForce menuMetrics;
  MessageWindow& w = messageWindow;
  TextItemLayout layout = LayOutTextItem(text, column, line);
  if (layout.units.empty()) return layout;
  const int32_t boxWidth = w.fontWidth + (w.mojiType == 2 ? 2 : 0);
  const int32_t boxHeight = w.fontHeight + (w.mojiType == 2 ? 2 : 0);
  int32_t left = layout.units[0].x, top = layout.units[0].y;
  int64_t right = left, bottom = top;
  // Every box is cleared before any glyph is drawn, so a pitch smaller than the font cannot cut a neighbour.
  for (const TextItemLayout::Unit& u : layout.units) {
    ClearLayerBox(u.x, u.y, boxWidth, boxHeight);
    left = std::min(left, u.x), top = std::min(top, u.y);
    right = std::max(right, int64_t{u.x} + boxWidth), bottom = std::max(bottom, int64_t{u.y} + boxHeight);
  }
  uint8_t savedColour[3];
  std::memcpy(savedColour, w.textColour, 3);
  SetTextColour(colour);
  std::vector<uint8_t> hard;
  for (const TextItemLayout::Unit& u : layout.units) DrawUnit(u, colour, hard);
  std::memcpy(w.textColour, savedColour, 3);
  ShowScreenArea(left, top, SaturateToInt32(right), SaturateToInt32(bottom));
  return layout;
}
