// Text pictures: geometry, cells and mask halves; the glyphs themselves come from the text printer's hook.
#include "graphics/text_image.h"

#include <string>

#include "script/cursor.h"
#include "script/variables.h"

TextPictureFont textPictureFont;
void (*drawTextPictureGlyphs)(Surface& surface, const TextPictureLayout& layout) = nullptr;

namespace {

// "$n" at the start names a string variable whose contents are the text.
std::string_view ResolveText(std::string_view text) {
  if (text.size() < 2 || text[0] != '$' || text[1] < '0' || text[1] > '9') return text;
  int32_t number = 0;
  for (size_t i = 1; i < text.size() && text[i] >= '0' && text[i] <= '9' && number <= 4095; ++i) {
    number = number * 10 + (text[i] - '0');
  }
  CheckVariableNumber(number);
  return variables.text[number].view();
}

// Sizes beyond any picture's are cut down before they are added, so no sum can overflow.
int32_t ClampSize(int32_t v) { return v < -kMaxImageSide ? -kMaxImageSide : (v > kMaxImageSide ? kMaxImageSide : v); }

}  // namespace

TextPictureLayout LayoutTextImage(const TextTagParts& tag, std::string_view text) {
  const TextPictureFont& font = textPictureFont;
  TextPictureLayout layout;
  layout.tag = &tag;
  layout.text = text;
  layout.glyphWidth = ClampSize(tag.hasSize ? tag.charWidth : font.width);
  layout.glyphHeight = ClampSize(tag.hasSize ? tag.charHeight : font.height);
  layout.advance = tag.hasSize ? layout.glyphWidth + ClampSize(tag.spacing) : ClampSize(font.advance);
  layout.style = tag.hasStyle ? tag.style : font.style;
  int64_t w = static_cast<int64_t>(text.size()) * layout.advance / 2;
  if (layout.advance < layout.glyphWidth) w += static_cast<int64_t>(layout.glyphWidth) - layout.advance;
  int64_t h = layout.glyphHeight;
  layout.shadow = font.shadow;
  if (font.shadow) {
    if (font.shadeOffsetSet) {
      // With the message window's font only offsets that move the shadow right or down widen the picture.
      bool add = font.spriteFont;
      if (add || font.shadeOffsetX > 0) w += font.shadeOffsetX;
      if (add || font.shadeOffsetY > 0) h += font.shadeOffsetY;
      layout.shadowX = font.shadeOffsetX;
      layout.shadowY = font.shadeOffsetY;
    } else {
      w += 1;
    }
  }
  if (layout.style == 2) w += 2, h += 2;
  // A text without width (empty, or a negative spacing) still gets a picture that can be drawn.
  layout.cellWidth = static_cast<int32_t>(w < 1 ? 1 : (w > kMaxImageSide ? kMaxImageSide : w));
  layout.cellHeight = static_cast<int32_t>(h < 1 ? 1 : (h > kMaxImageSide ? kMaxImageSide : h));
  return layout;
}

void RenderTextImage(Surface& surface, std::string_view textPart) {
  TextTagParts tag;
  ParseTextTag(textPart, tag);
  TextPictureLayout layout = LayoutTextImage(tag, ResolveText(tag.text));
  int64_t width = static_cast<int64_t>(2) * layout.cellWidth * tag.colourCount;
  surface.Create(static_cast<int32_t>(width > kMaxImageSide ? 0 : width), layout.cellHeight, 24);
  surface.transparencyMode = kTransparencyAlpha;
  surface.cellCount = tag.colourCount;
  surface.currentCell = 0;
  surface.cellInterval = kCellNeverAdvances;
  surface.cellIntervals.clear();
  surface.loopMode = 3;
  surface.isTextImage = 1;
  if (!surface.HasPicture()) return;
  for (int cell = 0; cell < tag.colourCount; ++cell) {
    int32_t maskLeft = (2 * cell + 1) * layout.cellWidth;
    surface.FillPixels(maskLeft, 0, maskLeft + layout.cellWidth, layout.cellHeight, 0xffffff);
  }
  if (drawTextPictureGlyphs != nullptr) drawTextPictureGlyphs(surface, layout);
}
