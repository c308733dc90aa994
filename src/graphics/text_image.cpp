// Text pictures: geometry, cells and mask halves; the glyphs themselves come from the text printer's hook.
#include "graphics/text_image.h"

#include <string>
#include <vector>

#include "script/cursor.h"
#include "script/variables.h"
#include "graphics/glyphs.h"
#include "graphics/window_layer.h"

TextPictureFont textPictureFont;
void (*drawTextPictureGlyphs)(Surface& surface, const TextPictureLayout& layout) = DrawTextPictureGlyphs;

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
  const TextPictureFont& sprite = textPictureFont;
  WindowFont window;
  if (windowLayerHooks.font != nullptr) windowLayerHooks.font(window);
  TextPictureLayout layout;
  layout.tag = &tag;
  layout.text = text;
  int32_t fontWidth = sprite.set ? sprite.width : window.width;
  int32_t fontHeight = sprite.set ? sprite.height : window.height;
  int32_t fontAdvance = sprite.set ? sprite.advance : window.advance;
  layout.glyphWidth = ClampSize(tag.hasSize ? tag.charWidth : fontWidth);
  layout.glyphHeight = ClampSize(tag.hasSize ? tag.charHeight : fontHeight);
  layout.advance = tag.hasSize ? layout.glyphWidth + ClampSize(tag.spacing) : ClampSize(fontAdvance);
  layout.style = tag.hasStyle ? tag.style : window.style;
  layout.bold = sprite.set ? sprite.bold : window.bold;
  layout.face = sprite.set && !sprite.face.empty() ? sprite.face : window.face;
  int64_t w = static_cast<int64_t>(text.size()) * layout.advance / 2;
  if (layout.advance < layout.glyphWidth) w += static_cast<int64_t>(layout.glyphWidth) - layout.advance;
  int64_t h = layout.glyphHeight;
  layout.shadow = sprite.set ? sprite.shadow : window.shadow;
  if (layout.shadow) {
    if (window.shadeOffsetSet) {
      // With the message window's font only offsets that move the shadow right or down widen the picture.
      if (sprite.set || window.shadeOffsetX > 0) w += window.shadeOffsetX;
      if (sprite.set || window.shadeOffsetY > 0) h += window.shadeOffsetY;
      layout.shadowX = ClampSize(window.shadeOffsetX);
      layout.shadowY = ClampSize(window.shadeOffsetY);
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

namespace {

// Larger glyphs are not drawn: the glyph rasteriser keeps its scratch bounded at this size.
constexpr int32_t kMaxDrawnGlyph = 512;

// One coverage box blended into a half of a cell, clipped to [left, right) x [0, height).
struct HalfCell {
  DibImage& image;
  int32_t left, right;
};

void BlendCoverage(HalfCell half, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* coverage,
                   const uint8_t colourBgr[3], bool darkenOnly) {
  DibImage& image = half.image;
  for (int32_t row = 0; row < h; ++row) {
    int32_t py = y + row;
    if (py < 0 || py >= image.height) continue;
    uint8_t* line = image.Row(py);
    for (int32_t column = 0; column < w; ++column) {
      int32_t px = x + column;
      if (px < half.left || px >= half.right) continue;
      int c = coverage[static_cast<size_t>(row) * w + column];
      if (c == 0) continue;
      uint8_t* p = line + 3 * px;
      for (int i = 0; i < 3; ++i) {
        int value = p[i] * (255 - c) / 255 + (darkenOnly ? 0 : colourBgr[i] * c / 255);
        p[i] = static_cast<uint8_t>(value > 255 ? 255 : value);
      }
    }
  }
}

// Styles 1 and 2 draw glyphs without smoothing: coverage becomes all or nothing.
const uint8_t* HardCoverage(const uint8_t* coverage, int32_t count, std::vector<uint8_t>& out) {
  out.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) out[i] = coverage[i] >= 128 ? 255 : 0;
  return out.data();
}

void DrawUnit(HalfCell half, const TextPictureLayout& layout, int32_t x, const uint8_t* coverage,
              const uint8_t colourBgr[3]) {
  static constexpr uint8_t kBlack[3] = {0, 0, 0};
  int32_t w = layout.glyphWidth, h = layout.glyphHeight;
  if (layout.style == 2) {
    static constexpr int32_t kOutline[4][2] = {{1, 0}, {0, 1}, {2, 1}, {1, 2}};
    for (const auto& o : kOutline) BlendCoverage(half, x + o[0], o[1], w, h, coverage, kBlack, false);
    BlendCoverage(half, x + 1, 1, w, h, coverage, colourBgr, false);
    return;
  }
  // Only the anti-aliased style casts a shadow; the picture is as wide either way.
  if (layout.shadow && layout.style == 0) {
    BlendCoverage(half, x + layout.shadowX, layout.shadowY, w, h, coverage, kBlack, true);
  }
  BlendCoverage(half, x, 0, w, h, coverage, colourBgr, false);
}

}  // namespace

void DrawTextPictureGlyphs(Surface& surface, const TextPictureLayout& layout) {
  int32_t w = layout.glyphWidth, h = layout.glyphHeight;
  if (w <= 0 || h <= 0 || w > kMaxDrawnGlyph || h > kMaxDrawnGlyph || !surface.HasPicture()) return;
  std::vector<uint8_t> hard;
  std::string_view text = layout.text;
  for (int cell = 0; cell < layout.tag->colourCount; ++cell) {
    uint32_t rgb = layout.tag->colours[cell];
    uint8_t colourBgr[3] = {static_cast<uint8_t>(rgb & 0xff), static_cast<uint8_t>((rgb >> 8) & 0xff),
                            static_cast<uint8_t>((rgb >> 16) & 0xff)};
    static constexpr uint8_t kBlack[3] = {0, 0, 0};
    int32_t colourLeft = 2 * cell * layout.cellWidth;
    HalfCell colourHalf{surface.image, colourLeft, colourLeft + layout.cellWidth};
    HalfCell maskHalf{surface.image, colourLeft + layout.cellWidth, colourLeft + 2 * layout.cellWidth};
    int32_t x = 0;
    // The pen only moves one way, so once it and its outline or shadow have left the cell nothing more can be
    // drawn (and a long text with a large negative spacing cannot run the pen past the range of int32).
    const int32_t reach = 2 + (layout.shadowX < 0 ? -layout.shadowX : layout.shadowX);
    for (size_t i = 0; i < text.size() && x - reach < layout.cellWidth && x + w + reach > 0;) {
      if (text[i] == ' ' || text[i] == '\t') {
        ++i;
        continue;
      }
      // Two bytes at a time: one full-width character or two half-width ones.
      char unit[2] = {text[i], i + 1 < text.size() ? text[i + 1] : ' '};
      i += 2;
      const uint8_t* coverage = GlyphCoverage(layout.face, w, h, layout.bold, false, unit);
      if (layout.style != 0) coverage = HardCoverage(coverage, w * h, hard);
      DrawUnit(colourHalf, layout, colourHalf.left + x, coverage, colourBgr);
      DrawUnit(maskHalf, layout, maskHalf.left + x, coverage, kBlack);
      x += layout.advance;
    }
  }
}
