// Text pictures (":s" tags): one alpha-mode cell per colour, each a colour half and a mask half.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/image_tag.h"
#include "graphics/surface.h"

// The font a text picture uses when its tag gives no size: the sprite font when `spfont` set one, else the
// message window's. The text printer keeps this record current; the values here are the window's defaults.
struct TextPictureFont {
  bool spriteFont = false;  // the values below are the sprite font's
  int32_t width = 26;       // glyph width (the window's fontWidth)
  int32_t advance = 26;     // horizontal advance (the window's cellWidth)
  int32_t height = 26;
  bool shadow = true;
  bool shadeOffsetSet = false;
  int32_t shadeOffsetX = 0;
  int32_t shadeOffsetY = 0;
  int32_t style = 0;        // `mojitype`
};
extern TextPictureFont textPictureFont;

// What the glyph renderer needs to fill a text picture whose geometry is already made.
struct TextPictureLayout {
  const TextTagParts* tag = nullptr;
  std::string_view text;  // after "$n" substitution
  int32_t cellWidth = 0;  // w: one half of a cell
  int32_t cellHeight = 0;
  int32_t glyphWidth = 0;
  int32_t glyphHeight = 0;
  int32_t advance = 0;
  int32_t style = 0;
  bool shadow = false;
  int32_t shadowX = 1, shadowY = 0;
};
// Draws the glyphs into the colour and mask halves; set by the text printer. Until then text pictures are
// blank: black colour halves and white (fully transparent) mask halves.
extern void (*drawTextPictureGlyphs)(Surface& surface, const TextPictureLayout& layout);

// Builds the picture of a ":s" tag (the part after the "s") into a surface that has been reset.
void RenderTextImage(Surface& surface, std::string_view textPart);
// The cell geometry of a text picture, worked out from the tag and the current font.
TextPictureLayout LayoutTextImage(const TextTagParts& tag, std::string_view text);
