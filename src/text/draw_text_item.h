// DrawTextItem: one line item (a choice, a text button, a menu entry) drawn into the message window's text layer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Where each unit of an item goes, laid out from a start cell with the line-breaking rules of the printer.
struct TextItemLayout {
  struct Unit {
    int32_t x, y;   // top-left pixel of the glyph box
    char bytes[2];
  };
  std::vector<Unit> units;
  int32_t width = 0;  // cells of the widest line of the item, at most charsPerLine
  int32_t lines = 0;  // lines the item takes: the next item starts this many lines further down
};

// The system menu's glyph metrics. While `active`, items are drawn with them instead of the message window's font
// size, pitches, bold and shadow, and a menu line never wraps: the menu lays out its lines itself.
struct MenuTextStyle {
  bool active = false;
  int32_t fontWidth = 26, fontHeight = 26;
  int32_t pitchX = 26, pitchY = 28;
  int32_t bold = 0, shadow = 0;
};
extern MenuTextStyle menuTextStyle;

// A column or line below 0 is a pixel position of its absolute value. Blanks and tabs take no cell.
TextItemLayout LayOutTextItem(std::string_view text, int32_t column, int32_t line);
// Draws the item in colour (0xRRGGBB) with the glyph style of `mojitype`, replacing what was drawn under its
// glyphs before (a redraw in another colour), and shows what it drew at once. Returns the layout it used.
TextItemLayout DrawTextItem(std::string_view text, int32_t column, int32_t line, uint32_t colour);
