// Pixel routines: plain, transformed and matrix drawing of one surface onto another, filters and tints.
#include "graphics/pixel_routines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/blend_table.h"
#include "graphics/pixel_rows_avx2.h"
#include "script/loader.h"

namespace {

// The sprite rows, the tint and the monochrome filter go through the AVX2 loops where the processor has them; these
// plain loops give the same bytes everywhere else.
bool vectorRowsAllowed = true;

// Asked at each draw, so a change through UseVectorPixelRows takes effect with the next call.
bool VectorRows() { return vectorRowsAllowed && PixelRowsAvx2Available(); }

// The colour 0xRRGGBB as the bytes of a pixel: blue, green, red.
struct PixelBytes {
  // The order matches a 24-bit pixel in memory, so the array can be handed to the row routines and
  // compared byte by byte.
  uint8_t bytes[3];
};
PixelBytes BytesOf(uint32_t rgb) {
  return {{static_cast<uint8_t>(rgb & 0xff), static_cast<uint8_t>((rgb >> 8) & 0xff),
           static_cast<uint8_t>((rgb >> 16) & 0xff)}};
}

// kKeyed leaves out pixels of one colour. The two alpha kinds read a mask lying one cell width to
// the right of the picture: kAlpha mixes by it, while kAlphaText scales only the destination by it
// and adds the source.
enum class BlendKind { kCopy, kKeyed, kAlpha, kAlphaText };

// Row buffers for 8-bit sources (expanded colours) and key tests; sized to the widest row drawn so far.
struct RowScratch {
  std::vector<uint8_t> colour;
  std::vector<uint8_t> keep;
  std::vector<uint8_t> weights;
};
// Shared by the plain rows of every DrawSprite call, so those must not run on two threads at once.
// Nothing carries over between rows: the parts that are read are written first.
RowScratch rowScratch;

// An 8-bit picture needs a full table of 256 colours, because its index bytes are looked up
// without a range check.
bool Drawable(const Surface& s) {
  if (!s.HasPicture() || s.image.width <= 0 || s.image.height <= 0) return false;
  int32_t bits = s.image.BitCount();
  return bits == 24 || (bits == 8 && s.image.paletteCount == 256);
}

bool IsScreenLike(const Surface& s) { return s.HasPicture() && s.image.BitCount() == 24; }

BlendKind KindOf(const Surface& s) {
  switch (s.transparencyMode) {
    case kTransparencyLeftUp:
    case kTransparencyRightUp:
    case kTransparencyColourKey:
      return BlendKind::kKeyed;
    case kTransparencyAlpha:
      return s.isTextImage ? BlendKind::kAlphaText : BlendKind::kAlpha;
    default:
      return BlendKind::kCopy;
  }
}

// The weight of the source: 255 for an unblended draw (opacity -1 or 255 and above); other values within 0..255.
uint32_t Weight(int32_t opacity) {
  // Tested before the clamp, which would turn -1 into 0 and hide the picture. Other negative
  // values do become 0, and 300 becomes 255.
  if (opacity == -1) return 255;
  return static_cast<uint32_t>(std::clamp(opacity, 0, 255));
}

// The transparent key: three colour bytes for 24-bit pictures, or an index in key[0] for 8-bit ones. The left-up
// and right-up keys are read in the row 0 between columns firstColumn and lastColumn.
struct Key {
  uint8_t bytes[3] = {};
};
// Reads row 0, so the caller must have checked that the picture is not empty. DrawSprite passes
// the edges of the whole picture, giving its cells one common key; DrawTransformed passes the
// edges of the current cell.
Key KeyOf(const Surface& s, int32_t firstColumn, int32_t lastColumn) {
  Key key;
  const DibImage& im = s.image;
  bool indexed = im.BitCount() == 8;
  // Stays -1 for modes with a fixed key, which then comes from the surface's index or colour
  // fields.
  int32_t column = -1;
  if (s.transparencyMode == kTransparencyLeftUp) column = firstColumn;
  if (s.transparencyMode == kTransparencyRightUp) column = lastColumn;
  if (column >= 0) {
    const uint8_t* top = im.Row(0);
    if (indexed) {
      key.bytes[0] = top[column];
    } else {
      std::memcpy(key.bytes, top + column * 3, 3);
    }
  } else if (indexed) {
    key.bytes[0] = static_cast<uint8_t>(s.keyIndex);
  } else {
    key.bytes[0] = static_cast<uint8_t>(s.keyBlue);
    key.bytes[1] = static_cast<uint8_t>(s.keyGreen);
    key.bytes[2] = static_cast<uint8_t>(s.keyRed);
  }
  return key;
}

// d = s x w / 255 + d x (255 - w) / 255 per byte, the weights given per byte. 16-bit arithmetic throughout (a
// product of two bytes and the rounding terms stay below 65,536), so the loop vectorises.
void BlendBytes(uint8_t* d, const uint8_t* s, const uint8_t* w, int32_t bytes) {
  // (t + 1 + (t >> 8)) >> 8 is t / 255 rounded down for products of two bytes. With s = 200, w =
  // 128 and d = 100 the terms are 100 and 49, giving 149. The sum cannot pass 255, but two
  // roundings may lose one level.
  for (int32_t i = 0; i < bytes; ++i) {
    uint16_t a = w[i];
    uint16_t t1 = static_cast<uint16_t>(s[i] * a);
    uint16_t t2 = static_cast<uint16_t>(d[i] * static_cast<uint16_t>(255 - a));
    d[i] = static_cast<uint8_t>(((t1 + 1 + (t1 >> 8)) >> 8) + ((t2 + 1 + (t2 >> 8)) >> 8));
  }
}

void BlendBytesConstant(uint8_t* d, const uint8_t* s, uint16_t a, int32_t bytes) {
  uint16_t rest = static_cast<uint16_t>(255 - a);
  for (int32_t i = 0; i < bytes; ++i) {
    uint16_t t1 = static_cast<uint16_t>(s[i] * a);
    uint16_t t2 = static_cast<uint16_t>(d[i] * rest);
    d[i] = static_cast<uint8_t>(((t1 + 1 + (t1 >> 8)) >> 8) + ((t2 + 1 + (t2 >> 8)) >> 8));
  }
}

// Weights of only 0 and 255 (unblended keyed rows): a byte select instead of the products.
void SelectBytes(uint8_t* d, const uint8_t* s, const uint8_t* w, int32_t bytes) {
  // The weights act as bit masks, so any value other than 0 or 255 would mix bits of the two
  // pixels.
  for (int32_t i = 0; i < bytes; ++i) d[i] = static_cast<uint8_t>((s[i] & w[i]) | (d[i] & ~w[i]));
}

// Per-byte weights of a keyed row: a where the pixel is kept, 0 on key pixels (keep is 0 or 1).
void KeyedWeights(const uint8_t* keep, int32_t pixels, uint8_t a, uint8_t* w) {
  for (int32_t i = 0; i < pixels; ++i) {
    // Negating 1 sets all bits and lets a through; negating 0 clears the weight. The weight is
    // written three times so that the blend loops can work on bytes without knowing pixels.
    uint8_t v = static_cast<uint8_t>(-keep[i] & a);
    w[i * 3] = w[i * 3 + 1] = w[i * 3 + 2] = v;
  }
}

// The same straight from a 24-bit row and its key colour, without a branch a pixel.
void KeyedWeights24(const uint8_t* s, int32_t pixels, const Key& key, uint8_t a, uint8_t* w) {
  for (int32_t i = 0; i < pixels; ++i) {
    // The pixel is kept as soon as one byte differs. The bitwise | evaluates the three tests
    // without short-circuit jumps.
    uint8_t keep = static_cast<uint8_t>((s[i * 3] != key.bytes[0]) | (s[i * 3 + 1] != key.bytes[1]) |
                                        (s[i * 3 + 2] != key.bytes[2]));
    uint8_t v = static_cast<uint8_t>(-keep & a);
    w[i * 3] = w[i * 3 + 1] = w[i * 3 + 2] = v;
  }
}

// Per-byte weights of an alpha row: (255 - m) x a / 255, m being the first byte of each mask pixel.
void AlphaWeights(const uint8_t* m, int32_t pixels, uint32_t a, uint8_t* w) {
  for (int32_t i = 0; i < pixels; ++i) {
    // The mask is inverted: 0 shows the source at full weight and 255 hides it. For m = 55 and a =
    // 128 the product 200 x 128 gives the weight 100.
    uint16_t t = static_cast<uint16_t>(static_cast<uint16_t>(255 - m[i * 3]) * static_cast<uint16_t>(a));
    uint8_t v = static_cast<uint8_t>((t + 1 + (t >> 8)) >> 8);
    w[i * 3] = w[i * 3 + 1] = w[i * 3 + 2] = v;
  }
}

void AlphaTextRow(uint8_t* d, const uint8_t* s, const uint8_t* m, int32_t pixels, uint32_t a) {
  for (int32_t i = 0; i < pixels; ++i) {
    // The mask says how much of the destination remains, whatever the opacity, and the source is
    // added without being multiplied by it. The two terms are independent, so their sum can pass
    // 255 and is limited.
    uint32_t mask = m[i * 3];
    for (int c = 0; c < 3; ++c) {
      uint32_t v = MulDiv255(d[i * 3 + c], mask) + MulDiv255(s[i * 3 + c], a);
      d[i * 3 + c] = static_cast<uint8_t>(std::min<uint32_t>(v, 255));
    }
  }
}

// 8-bit source row: colours through the table, keep = index differs from the key.
void ExpandIndexedRow(const DibImage& im, const uint8_t* indices, int32_t pixels, uint8_t keyIndex, uint8_t* colour,
                      uint8_t* keep) {
  for (int32_t i = 0; i < pixels; ++i) {
    // Table entries are four bytes apart, blue first; the fourth byte is not used. The key test
    // compares indices, so another index with the same colour stays visible.
    const uint8_t* entry = im.colours + indices[i] * 4;
    colour[i * 3] = entry[0];
    colour[i * 3 + 1] = entry[1];
    colour[i * 3 + 2] = entry[2];
    keep[i] = static_cast<uint8_t>(indices[i] != keyIndex);
  }
}

// Writes the corrected values back to the surface. The count is repaired first because the cell
// limit depends on it and DrawSprite divides by it afterwards.
int32_t ClampCell(Surface& s) {
  if (s.cellCount < 1) s.cellCount = 1;
  if (s.currentCell >= s.cellCount) s.currentCell = s.cellCount - 1;
  if (s.currentCell < 0) s.currentCell = 0;
  return s.currentCell;
}

// The same range as ClampCell for sources that must not be changed; callers need their own guard
// when dividing by cellCount.
int32_t SafeCell(const Surface& s) {
  int32_t cells = std::max(s.cellCount, 1);
  return std::clamp(s.currentCell, 0, cells - 1);
}

// One sampled source pixel blended into d (three bytes), as the source's mode says.
struct SampleBlend {
  // Set up once per draw and applied to each sampled pixel. weight is within 0..255, colours is
  // read only for indexed sources, and the mask passed to Apply matters only for the alpha kinds.
  BlendKind kind;
  uint32_t weight;
  bool additive;
  bool indexed;
  Key key;
  const uint8_t* colours;

  void Apply(uint8_t* d, const uint8_t* s, uint32_t mask) const {
    uint8_t expanded[3];
    if (indexed) {
      if (kind == BlendKind::kKeyed && s[0] == key.bytes[0]) return;
      const uint8_t* entry = colours + s[0] * 4;
      expanded[0] = entry[0], expanded[1] = entry[1], expanded[2] = entry[2];
      s = expanded;
    } else if (kind == BlendKind::kKeyed && s[0] == key.bytes[0] && s[1] == key.bytes[1] && s[2] == key.bytes[2]) {
      return;
    }
    uint32_t w = weight;
    // A mask of 0 leaves the weight as it is, and 255 makes the source contribute nothing.
    if (kind == BlendKind::kAlpha || kind == BlendKind::kAlphaText) w = MulDiv255(255 - mask, weight);
    for (int c = 0; c < 3; ++c) {
      // Additive drawing keeps the destination at full strength, so 200 plus a weighted 100 is cut
      // to 255.
      uint32_t v = additive ? d[c] + MulDiv255(s[c], w) : MulDiv255(s[c], w) + MulDiv255(d[c], 255 - w);
      d[c] = static_cast<uint8_t>(std::min<uint32_t>(v, 255));
    }
  }
};

}  // namespace

// Edges are inclusive, hence the width - 1 and height - 1. The rectangle is changed in place, and
// false means that nothing is left to draw, so callers must stop before calculating row addresses.
bool ClipToSurface(const Surface& target, DirtyRect& rect) {
  if (!target.HasPicture()) return false;
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  rect.right = std::min(rect.right, target.image.width - 1);
  rect.bottom = std::min(rect.bottom, target.image.height - 1);
  return rect.left <= rect.right && rect.top <= rect.bottom;
}

// Settles the kind, cell and visible area first, then draws by the vector loops or row by row. The
// source is not const because ClampCell may correct its cell fields.
void DrawSprite(Surface& source, Surface& destination, const DirtyRect* clip, int32_t x, int32_t y) {
  if (!Drawable(source) || !IsScreenLike(destination)) return;
  const DibImage& im = source.image;
  bool indexed = im.BitCount() == 8;
  BlendKind kind = KindOf(source);
  // The mask is read as three-byte pixels, which an indexed row does not have.
  if (indexed && (kind == BlendKind::kAlpha || kind == BlendKind::kAlphaText)) return;
  int32_t cell = ClampCell(source);
  int32_t cellWidth = source.CellWidth();
  // The step between cells is the full share of the picture's width, not cellWidth, since an alpha
  // cell also contains its mask.
  int32_t cellLeft = cell * (im.width / source.cellCount);
  if (cellWidth <= 0) return;

  // The far edges are taken wide: a sprite may stand anywhere a script puts it.
  DirtyRect area{x, y, static_cast<int32_t>(std::min<int64_t>(int64_t{x} + cellWidth - 1, INT32_MAX)),
                 static_cast<int32_t>(std::min<int64_t>(int64_t{y} + im.height - 1, INT32_MAX))};
  if (clip != nullptr) {
    area.left = std::max(area.left, clip->left);
    area.top = std::max(area.top, clip->top);
    area.right = std::min(area.right, clip->right);
    area.bottom = std::min(area.bottom, clip->bottom);
  }
  // The screen size limits the area as well as the destination's own size, so nothing is drawn
  // beyond it even on a larger surface.
  area.right = std::min(area.right, screenWidth - 1);
  area.bottom = std::min(area.bottom, screenHeight - 1);
  if (!ClipToSurface(destination, area)) return;

  uint32_t weight = Weight(source.opacity);
  // At weight 0 alpha text still scales the destination by its mask, so it cannot be skipped like
  // the other kinds.
  if (weight == 0 && kind != BlendKind::kAlphaText) return;
  Key key = KeyOf(source, 0, im.width - 1);
  int32_t pixels = area.right - area.left + 1;
  // Moves the start by what was clipped on the left: a sprite at x = -10 with area.left = 0 starts
  // at column 10 of its cell.
  int32_t firstColumn = cellLeft + (area.left - x);
  // Rows go down the screen and up the bottom-up pictures' memory.
  if (!indexed && !(kind == BlendKind::kCopy && weight == 255) && VectorRows()) {
    // The rectangle starts at the top visible row, and the negative strides lead to the next row
    // down the screen. Plain full-weight copies do not come here because memcpy handles them
    // below.
    PixelRect rows;
    rows.d = destination.image.Row(area.top) + area.left * 3;
    rows.dStep = -static_cast<ptrdiff_t>(destination.image.Stride());
    rows.s = im.Row(area.top - y) + firstColumn * 3;
    rows.sStep = -static_cast<ptrdiff_t>(im.Stride());
    rows.pixels = pixels;
    rows.rows = area.bottom - area.top + 1;
    switch (kind) {
      case BlendKind::kCopy:
        BlendConstantAvx2(rows, weight);
        break;
      case BlendKind::kKeyed:
        KeyedAvx2(rows, key.bytes, weight);
        break;
      case BlendKind::kAlpha:
        // The second argument is the distance in bytes from a picture pixel to its mask pixel.
        AlphaAvx2(rows, cellWidth * 3, weight);
        break;
      case BlendKind::kAlphaText:
        AlphaTextAvx2(rows, cellWidth * 3, weight);
        break;
    }
    return;
  }
  int32_t bpp = indexed ? 1 : 3;
  rowScratch.colour.resize(static_cast<size_t>(pixels) * 3);
  rowScratch.keep.resize(static_cast<size_t>(pixels));
  rowScratch.weights.resize(static_cast<size_t>(pixels) * 3);
  uint8_t* weights = rowScratch.weights.data();
  for (int32_t dy = area.top; dy <= area.bottom; ++dy) {
    const uint8_t* s = im.Row(dy - y) + firstColumn * bpp;
    uint8_t* d = destination.image.Row(dy) + area.left * 3;
    if (indexed) {
      ExpandIndexedRow(im, s, pixels, key.bytes[0], rowScratch.colour.data(), rowScratch.keep.data());
      // From here an indexed row looks like a 24-bit one. The alpha cases, which read on past the
      // cell for the mask, are not reached with this buffer because indexed alpha was turned away
      // above.
      s = rowScratch.colour.data();
    }
    switch (kind) {
      case BlendKind::kCopy:
        if (weight == 255) {
          std::memcpy(d, s, static_cast<size_t>(pixels) * 3);
        } else {
          BlendBytesConstant(d, s, static_cast<uint16_t>(weight), pixels * 3);
        }
        break;
      case BlendKind::kKeyed:
        if (indexed) {
          KeyedWeights(rowScratch.keep.data(), pixels, static_cast<uint8_t>(weight), weights);
        } else {
          KeyedWeights24(s, pixels, key, static_cast<uint8_t>(weight), weights);
        }
        // Full opacity leaves only the weights 0 and 255, which is what SelectBytes needs.
        if (weight == 255) {
          SelectBytes(d, s, weights, pixels * 3);
        } else {
          BlendBytes(d, s, weights, pixels * 3);
        }
        break;
      case BlendKind::kAlpha:
        AlphaWeights(s + cellWidth * 3, pixels, weight, weights);
        BlendBytes(d, s, weights, pixels * 3);
        break;
      case BlendKind::kAlphaText:
        AlphaTextRow(d, s, s + cellWidth * 3, pixels, weight);
        break;
    }
  }
}

// Walks the screen pixels around the centre and maps each back into the cell, so enlarging or
// turning leaves no holes. Scales are percentages, negative ones mirror, and zero draws nothing
// because it has no inverse.
void DrawTransformed(const Surface& source, Surface& destination, int32_t centreX, int32_t centreY, int32_t scaleX,
                     int32_t scaleY, int32_t rotation, bool additive, const DirtyRect* clip) {
  if (!Drawable(source) || !IsScreenLike(destination) || scaleX == 0 || scaleY == 0) return;
  const DibImage& im = source.image;
  bool indexed = im.BitCount() == 8;
  BlendKind kind = KindOf(source);
  if (kind == BlendKind::kAlphaText) kind = BlendKind::kAlpha;  // sprite2 entries take the picture formula
  if (indexed && kind == BlendKind::kAlpha) return;
  int32_t cellWidth = source.CellWidth();
  int32_t height = im.height;
  if (cellWidth <= 0) return;
  int32_t cellLeft = SafeCell(source) * (im.width / std::max(source.cellCount, 1));

  double theta = -static_cast<double>(rotation % 360) * M_PI / 180.0;
  // Source pixels per screen pixel: a scale of 200 gives 0.5, or 32768 in the 16.16 fixed point
  // used below.
  double kx = 100.0 / scaleX, ky = 100.0 / scaleY;
  double cosine = std::cos(theta), sine = std::sin(theta);
  // m00 and m10 are the changes of u and v for one pixel to the right, m01 and m11 those for one
  // pixel down.
  int64_t m00 = std::llround(cosine * kx * 65536.0), m01 = std::llround(sine * kx * 65536.0);
  int64_t m10 = std::llround(-sine * ky * 65536.0), m11 = std::llround(cosine * ky * 65536.0);
  double drawnW = cellWidth * (scaleX / 100.0), drawnH = height * (scaleY / 100.0);
  // Half the diagonal reaches the corners at any angle: a 60 x 80 cell at 100 percent gives 50.
  int64_t half = static_cast<int64_t>(std::floor(std::sqrt(drawnW * drawnW + drawnH * drawnH) / 2.0));
  if (half > 65536) half = 65536;  // far beyond any screen: keeps the products below within 64 bits
  DirtyRect area{static_cast<int32_t>(std::max<int64_t>(centreX - half, INT32_MIN)),
                 static_cast<int32_t>(std::max<int64_t>(centreY - half, INT32_MIN)),
                 static_cast<int32_t>(std::min<int64_t>(centreX + half, INT32_MAX)),
                 static_cast<int32_t>(std::min<int64_t>(centreY + half, INT32_MAX))};
  if (clip != nullptr) {
    area.left = std::max(area.left, clip->left);
    area.top = std::max(area.top, clip->top);
    area.right = std::min(area.right, clip->right);
    area.bottom = std::min(area.bottom, clip->bottom);
  }
  if (!ClipToSurface(destination, area)) return;

  SampleBlend blend{kind, Weight(source.opacity), additive, indexed, KeyOf(source, cellLeft, cellLeft + cellWidth - 1),
                    im.colours};
  int32_t bpp = indexed ? 1 : 3;
  int64_t limitU = static_cast<int64_t>(cellWidth) << 16, limitV = static_cast<int64_t>(height) << 16;
  for (int32_t y = area.top; y <= area.bottom; ++y) {
    int64_t dx = area.left - centreX, dy = y - centreY;
    // The middle of the cell lands on the given centre. Starting each row from the centre's
    // distance also accounts for the rows and columns removed by clipping.
    int64_t u = (static_cast<int64_t>(cellWidth / 2) << 16) + dx * m00 + dy * m01;
    int64_t v = (static_cast<int64_t>(height / 2) << 16) + dx * m10 + dy * m11;
    uint8_t* d = destination.image.Row(y) + area.left * 3;
    for (int32_t x = area.left; x <= area.right; ++x, d += 3, u += m00, v += m10) {
      // Samples outside the cell are left out before the shift, so neighbouring cells and the mask
      // are not drawn. The loop header still advances d, u and v.
      if (u < 0 || v < 0 || u >= limitU || v >= limitV) continue;
      int32_t su = static_cast<int32_t>(u >> 16), sv = static_cast<int32_t>(v >> 16);
      const uint8_t* s = im.Row(sv) + (cellLeft + su) * bpp;
      // Only alpha sources have a mask at this offset; for the others it could lie outside the
      // row.
      blend.Apply(d, s, kind == BlendKind::kAlpha ? s[cellWidth * 3] : 0);
    }
  }
}

// The matrix is given in thousandths, so 1000, 0, 0, 1000 draws at original size. It works
// backwards from screen pixels like DrawTransformed, but accepts only 24-bit sources with a mask
// half.
void DrawAffine(Surface& source, Surface& destination, int32_t centreX, int32_t centreY, int32_t a, int32_t b,
                int32_t c, int32_t d) {
  if (!source.HasPicture() || source.image.BitCount() != 24 || !IsScreenLike(destination)) return;
  // This stays set on the surface after the call, so later draws of the source treat it as an
  // alpha picture too.
  source.transparencyMode = kTransparencyAlpha;
  const DibImage& im = source.image;
  double det = (static_cast<double>(a) * d - static_cast<double>(b) * c) / 1000000.0;
  // A matrix that flattens the picture has no usable inverse; leaving here also keeps the division
  // by det below valid.
  if (std::fabs(det) < 0.001) return;
  int32_t cells = std::max(source.cellCount, 1);
  int32_t fullCell = im.width / cells;
  // Each cell is picture on the left and mask on the right: 400 columns in two cells give 200 a
  // cell, 100 of them picture.
  int32_t cellWidth = fullCell / 2;
  int32_t height = im.height;
  if (cellWidth <= 0) return;
  int32_t cellLeft = SafeCell(source) * fullCell;

  // The division by 2000 combines thousandths with half a side. A width of 100 with a = 2000 and b
  // = 0 gives 100, and the extra 2 makes up for the truncated divisions.
  int64_t halfW = std::llabs(static_cast<int64_t>(cellWidth) * a / 2000) +
                  std::llabs(static_cast<int64_t>(height) * b / 2000) + 2;
  int64_t halfH = std::llabs(static_cast<int64_t>(cellWidth) * c / 2000) +
                  std::llabs(static_cast<int64_t>(height) * d / 2000) + 2;
  // As for sprite2 entries, far beyond any screen: with the step limit below the products stay within 64 bits.
  halfW = std::min<int64_t>(halfW, 65536);
  halfH = std::min<int64_t>(halfH, 65536);
  DirtyRect area{static_cast<int32_t>(std::clamp<int64_t>(centreX - halfW, INT32_MIN, INT32_MAX)),
                 static_cast<int32_t>(std::clamp<int64_t>(centreY - halfH, INT32_MIN, INT32_MAX)),
                 static_cast<int32_t>(std::clamp<int64_t>(centreX + halfW, INT32_MIN, INT32_MAX)),
                 static_cast<int32_t>(std::clamp<int64_t>(centreY + halfH, INT32_MIN, INT32_MAX))};
  if (!ClipToSurface(destination, area)) return;

  // The matrix takes y as pointing up while rows are counted downwards, so the minus signs usual
  // in an inverse cancel for b and c. The identity gives steps of 65536, one source pixel.
  double scale = 65536.0 / (1000.0 * det);
  int64_t uStepX = std::llround(d * scale), uStepY = std::llround(b * scale);
  int64_t vStepX = std::llround(c * scale), vStepY = std::llround(a * scale);
  // A step past 2^28 source pixels a screen pixel: the picture is thinner than a pixel along it.
  constexpr int64_t kMaxStep = int64_t{1} << 44;
  // Distances from the centre are at most 2^16, so each product below stays within 2^60 and their
  // sum fits.
  for (int64_t step : {uStepX, uStepY, vStepX, vStepY}) {
    if (step > kMaxStep || step < -kMaxStep) return;
  }
  uint32_t weight = source.opacity >= 255 || source.opacity == -1 ? 255 : Weight(source.opacity);
  // The key and the colour table stay empty because this kind tests no key and the source is not
  // indexed.
  SampleBlend blend{BlendKind::kAlpha, weight, false, false, Key{}, nullptr};
  int64_t limitU = static_cast<int64_t>(cellWidth) << 16, limitV = static_cast<int64_t>(height) << 16;
  for (int32_t y = area.top; y <= area.bottom; ++y) {
    int64_t dx = area.left - centreX, dy = y - centreY;
    int64_t u = (static_cast<int64_t>(cellWidth / 2) << 16) + dx * uStepX + dy * uStepY;
    int64_t v = (static_cast<int64_t>(height / 2) << 16) + dx * vStepX + dy * vStepY;
    uint8_t* out = destination.image.Row(y) + area.left * 3;
    for (int32_t x = area.left; x <= area.right; ++x, out += 3, u += uStepX, v += vStepX) {
      if (u < 0 || v < 0 || u >= limitU || v >= limitV) continue;
      const uint8_t* s = im.Row(static_cast<int32_t>(v >> 16)) + (cellLeft + static_cast<int32_t>(u >> 16)) * 3;
      blend.Apply(out, s, s[cellWidth * 3]);
    }
  }
}

// Mode 1 inverts before the monochrome step and mode 2 after it. With the colour 0xff0000 a black
// pixel becomes red in mode 1 but white in mode 2.
void ApplyScreenFilters(Surface& target, const DirtyRect& rect, int32_t negaMode, bool monoOn, uint32_t monoColour) {
  DirtyRect r = rect;
  if ((negaMode != 1 && negaMode != 2 && !monoOn) || !IsScreenLike(target) || !ClipToSurface(target, r)) return;
  // The table has to be built before its rows are used; the three pointers pick one row for each
  // channel of the colour.
  BuildBlendTable();
  const uint8_t* toBlue = blendTable.entry[monoColour & 0xff];
  const uint8_t* toGreen = blendTable.entry[(monoColour >> 8) & 0xff];
  const uint8_t* toRed = blendTable.entry[(monoColour >> 16) & 0xff];
  int32_t pixels = r.right - r.left + 1;
  bool vector = monoOn && VectorRows();
  PixelBytes colour = BytesOf(monoColour);
  for (int32_t y = r.top; y <= r.bottom; ++y) {
    uint8_t* d = target.image.Row(y) + r.left * 3;
    if (negaMode == 1) {
      for (int32_t i = 0; i < pixels * 3; ++i) d[i] = static_cast<uint8_t>(255 - d[i]);
    }
    if (vector) {
      // Called one row at a time, with zero steps, so that the inversions can run before and after
      // it on the same row.
      MonochromeAvx2(PixelRect{d, 0, nullptr, 0, pixels, 1}, colour.bytes);
    } else if (monoOn) {
      for (int32_t i = 0; i < pixels; ++i) {
        uint32_t sum = d[i * 3] + d[i * 3 + 1] + d[i * 3 + 2];
        uint32_t grey = (sum * 21846) >> 16;  // sum / 3 for every sum up to 765
        d[i * 3] = toBlue[grey];
        d[i * 3 + 1] = toGreen[grey];
        d[i * 3 + 2] = toRed[grey];
      }
    }
    if (negaMode == 2) {
      for (int32_t i = 0; i < pixels * 3; ++i) d[i] = static_cast<uint8_t>(255 - d[i]);
    }
  }
}

// Multiplies each channel by the matching channel of rgb through the blend table, in place. The
// part outside the surface is clipped away.
void TintRect(Surface& target, const DirtyRect& rect, uint32_t rgb) {
  DirtyRect r = rect;
  if (!IsScreenLike(target) || !ClipToSurface(target, r)) return;
  BuildBlendTable();
  const uint8_t* channel[3] = {blendTable.entry[rgb & 0xff], blendTable.entry[(rgb >> 8) & 0xff],
                               blendTable.entry[(rgb >> 16) & 0xff]};
  int32_t pixels = r.right - r.left + 1;
  if (VectorRows()) {
    // Unlike the monochrome filter, nothing happens between rows, so one call covers the
    // rectangle, going down the screen by a negative stride.
    ptrdiff_t step = -static_cast<ptrdiff_t>(target.image.Stride());
    TintAvx2(PixelRect{target.image.Row(r.top) + r.left * 3, step, nullptr, 0, pixels, r.bottom - r.top + 1},
             BytesOf(rgb).bytes);
    return;
  }
  for (int32_t y = r.top; y <= r.bottom; ++y) {
    uint8_t* d = target.image.Row(y) + r.left * 3;
    for (int32_t i = 0; i < pixels; ++i) {
      for (int c = 0; c < 3; ++c) d[i * 3 + c] = channel[c][d[i * 3 + c]];
    }
  }
}

void UseVectorPixelRows(bool on) { vectorRowsAllowed = on; }

// coverage holds one byte a pixel for the box at (x, y), with boxStride bytes from row to row
// starting at the top. Clipping narrows the drawn area but does not move the box.
void BlendCoverage(Surface& target, const DirtyRect& clip, int32_t x, int32_t y, int32_t width, int32_t height,
                   int32_t boxStride, const uint8_t* coverage, uint32_t rgb) {
  DirtyRect r{std::max(x, clip.left), std::max(y, clip.top), std::min(x + width - 1, clip.right),
              std::min(y + height - 1, clip.bottom)};
  if (!IsScreenLike(target) || !ClipToSurface(target, r)) return;
  BuildBlendTable();
  const uint8_t colour[3] = {static_cast<uint8_t>(rgb & 0xff), static_cast<uint8_t>((rgb >> 8) & 0xff),
                             static_cast<uint8_t>((rgb >> 16) & 0xff)};
  for (int32_t py = r.top; py <= r.bottom; ++py) {
    // Skips the clipped rows and columns of the box: with x = -3 and r.left = 0, reading starts at
    // the fourth byte of the row.
    const uint8_t* cover = coverage + static_cast<size_t>(py - y) * static_cast<size_t>(boxStride) + (r.left - x);
    uint8_t* d = target.image.Row(py) + r.left * 3;
    for (int32_t i = 0; i <= r.right - r.left; ++i) {
      uint32_t a = cover[i];
      // Uncovered pixels keep their exact value and cost no table lookups.
      if (a == 0) continue;
      for (int c = 0; c < 3; ++c) {
        uint32_t v = blendTable.entry[d[i * 3 + c]][255 - a] + blendTable.entry[colour[c]][a];
        d[i * 3 + c] = static_cast<uint8_t>(std::min<uint32_t>(v, 255));
      }
    }
  }
}
