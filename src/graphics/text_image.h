// Text pictures (":s" tags): one alpha-mode cell per colour, each a colour half and a mask half.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/image_tag.h"
#include "graphics/surface.h"

// The sprite font that `spfont` sets for text pictures. While it is not set, text pictures take the message
// window's font, size, advance, bold and shadow.
struct TextPictureFont {
  bool set = false;
  std::string face;  // Shift-JIS; empty = the message window's face
  int32_t width = 26;
  int32_t advance = 26;
  int32_t height = 26;
  bool bold = true;
  bool shadow = true;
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
  bool bold = false;
  std::string face;
};
// Draws the glyphs into the colour and mask halves (DrawTextPictureGlyphs). A null hook leaves text pictures
// blank, black colour halves and white (fully transparent) mask halves: the fuzz target uses that.
extern void (*drawTextPictureGlyphs)(Surface& surface, const TextPictureLayout& layout);
void DrawTextPictureGlyphs(Surface& surface, const TextPictureLayout& layout);

// Builds the picture of a ":s" tag (the part after the "s") into a surface that has been reset.
void RenderTextImage(Surface& surface, std::string_view textPart);
// The cell geometry of a text picture, worked out from the tag and the current font.
TextPictureLayout LayoutTextImage(const TextTagParts& tag, std::string_view text);
