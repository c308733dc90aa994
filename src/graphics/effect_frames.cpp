// The pixel work of one effect frame: combs, curtains, scrolls, fades, rule wipes, mosaics and shifted copies.
#include "graphics/effect_frames.h"

#include <algorithm>
#include <cstring>

#include "graphics/blend_table.h"

namespace {

// The mixing routines weight with the shared blend table: row k holds x·k / 255 for every x.
const uint8_t* BlendRow(int32_t k) {
  // Built before any row is handed out. k indexes the table directly, so callers keep it within 0
  // to 255.
  BuildBlendTable();
  return blendTable.entry[k];
}

// The first of first, first + step, ... that is at least low.
int32_t FirstAtLeast(int32_t first, int32_t step, int32_t low) {
  if (first >= low) return first;
  // Rounds the distance up to whole steps: first 3, step 10 and low 25 give 22 behind, 3 steps,
  // and so 33. The step must be positive, and the subtraction is done in 64 bits because first may
  // be far below low.
  int64_t behind = static_cast<int64_t>(low) - first;
  return static_cast<int32_t>(first + (behind + step - 1) / step * step);
}

void CopyColumn(DibImage& target, const DibImage& source, int32_t x, int32_t top, int32_t bottom) {
  // One stride serves both pictures, so they must agree in width and depth.
  int32_t stride = target.Stride();
  uint8_t* out = target.Row(bottom) + x * 3;
  const uint8_t* in = source.Row(bottom) + x * 3;
  // Bottom-up memory: the lowest row on screen comes first.
  for (int32_t y = bottom; y >= top; --y, out += stride, in += stride) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
  }
}

void CopyRowSpan(DibImage& target, const DibImage& source, int32_t y, int32_t left, int32_t right) {
  std::memcpy(target.Row(y) + left * 3, source.Row(y) + left * 3, static_cast<size_t>(right - left + 1) * 3);
}

}  // namespace

void CopyColumnComb(DibImage& target, const DibImage& source, const DirtyRect& r, int32_t first, int32_t step) {
  if (r.left > r.right || r.top > r.bottom) return;
  for (int32_t x = FirstAtLeast(first, step, r.left); x <= r.right; x += step) {
    CopyColumn(target, source, x, r.top, r.bottom);
  }
}

void CopyRowComb(DibImage& target, const DibImage& source, const DirtyRect& r, int32_t first, int32_t step) {
  // An inverted rectangle has to stop here: a negative width in CopyRowSpan would turn into a huge
  // unsigned byte count.
  if (r.left > r.right || r.top > r.bottom) return;
  for (int32_t y = FirstAtLeast(first, step, r.top); y <= r.bottom; y += step) {
    CopyRowSpan(target, source, y, r.left, r.right);
  }
}

void CopyCurtainColumns(DibImage& target, const DibImage& source, const DirtyRect& r, int32_t sweep) {
  if (r.top > r.bottom) return;
  for (int32_t k = 0; k < 24; ++k) {
    // The columns stand 23 apart and trail behind sweep, so raising sweep one at a time through 23
    // values closes the gaps between them. At sweep 30 only columns 30 and 7 can lie on the
    // picture; the rest are negative.
    int32_t x = sweep - 23 * k;
    if (x >= r.left && x <= r.right) CopyColumn(target, source, x, r.top, r.bottom);
  }
}

void CopyCurtainRows(DibImage& target, const DibImage& source, const DirtyRect& r, int32_t sweep) {
  // The loop tests only the rows, so an inverted column range must be turned away before
  // CopyRowSpan sees it.
  if (r.left > r.right) return;
  for (int32_t k = 0; k < 24; ++k) {
    int32_t y = sweep - 23 * k;
    if (y >= r.top && y <= r.bottom) CopyRowSpan(target, source, y, r.left, r.right);
  }
}

void ScrollWithColumnStrip(DibImage& target, const DibImage& source, int32_t dx, int32_t sourceStart,
                           int32_t targetStart, int32_t size) {
  int32_t width = target.width;
  // Limited to the width so that the kept part cannot become negative; a larger dx moves nothing
  // and only the strip is drawn.
  int32_t shift = std::min(std::abs(dx), width);
  // The strip, clipped to both pictures.
  int32_t from = sourceStart, to = targetStart, count = size;
  // Cutting one start moves the other by the same amount, so the columns still match: from -5, to
  // 10, count 20 becomes from 0, to 15, count 15. The variable being cut is zeroed last because
  // the other two need its value.
  if (from < 0) count += from, to -= from, from = 0;
  if (to < 0) count += to, from -= to, to = 0;
  count = std::min({count, width - from, width - to});
  for (int32_t y = 0; y < target.height; ++y) {
    uint8_t* row = target.Row(y);
    size_t kept = static_cast<size_t>(width - shift) * 3;
    // The two ranges overlap within the row, hence memmove.
    if (dx > 0) std::memmove(row + shift * 3, row, kept);
    else if (dx < 0) std::memmove(row, row + shift * 3, kept);
    // Copied after the move, which would otherwise carry the strip along or overwrite it. The
    // count is zero or negative when clipping left nothing.
    if (count > 0) std::memcpy(row + to * 3, source.Row(y) + from * 3, static_cast<size_t>(count) * 3);
  }
}

void ScrollWithRowStrip(DibImage& target, const DibImage& source, int32_t dy, int32_t sourceStart,
                        int32_t targetStart, int32_t size) {
  int32_t height = target.height;
  size_t rowBytes = static_cast<size_t>(target.width) * 3;
  if (dy > 0) {
    // Going from the bottom up, each row is read before it is overwritten. From the top down with
    // dy = 1, row 0 would be repeated over the whole picture.
    for (int32_t y = height - 1; y >= dy; --y) std::memcpy(target.Row(y), target.Row(y - dy), rowBytes);
  } else if (dy < 0) {
    // Here the rows come from below, so the order is reversed for the same reason. If dy reaches
    // the height in either direction, neither loop runs.
    for (int32_t y = 0; y < height + dy; ++y) std::memcpy(target.Row(y), target.Row(y - dy), rowBytes);
  }
  for (int32_t i = 0; i < size; ++i) {
    int32_t from = sourceStart + i, to = targetStart + i;
    if (from >= 0 && from < height && to >= 0 && to < height) std::memcpy(target.Row(to), source.Row(from), rowBytes);
  }
}

void CrossFadeBytes(DibImage& target, const DibImage& next, const DibImage& old, const DirtyRect& r, int32_t k,
                    int32_t parity) {
  if (r.left > r.right || r.top > r.bottom) return;
  // Both k and 255 - k index the table. The two weights add up to 255, so the sum of the two
  // shares fits in a byte.
  k = std::clamp(k, 0, 255);
  const uint8_t* newWeight = BlendRow(k);
  const uint8_t* oldWeight = BlendRow(255 - k);
  int32_t first = r.left * 3;
  // Parity counts from the start of the row, not from r.left, so calls with 0 and 1 together cover
  // every byte once. With r.left = 5, first is 15; for parity 0 it moves to 16, the green byte of
  // that pixel.
  if ((first & 1) != parity) ++first;
  int32_t last = r.right * 3 + 2;
  for (int32_t y = r.top; y <= r.bottom; ++y) {
    uint8_t* out = target.Row(y);
    const uint8_t* a = next.Row(y);
    const uint8_t* b = old.Row(y);
    for (int32_t i = first; i <= last; i += 2) out[i] = static_cast<uint8_t>(newWeight[a[i]] + oldWeight[b[i]]);
  }
}

void RuleWipeHard(DibImage& target, const DibImage& next, const uint8_t* rule, const DirtyRect& r, int32_t t) {
  for (int32_t y = r.top; y <= r.bottom; ++y) {
    uint8_t* out = target.Row(y);
    const uint8_t* in = next.Row(y);
    // Rule values are stored top-down, one byte a pixel without row padding, unlike the pictures.
    const uint8_t* values = rule + static_cast<size_t>(y) * target.width;
    // Without a branch: rule pictures are noisy, so a test per pixel is mispredicted half the time.
    for (int32_t x = r.left; x <= r.right; ++x) {
      // The comparison gives 1 or 0, and negating it gives a mask of 255 or 0. With t = 100, a
      // rule value of 100 takes the next pixel and 101 keeps what target holds.
      uint8_t take = static_cast<uint8_t>(-static_cast<int32_t>(values[x] <= t));
      for (int32_t c = x * 3; c < x * 3 + 3; ++c) out[c] = static_cast<uint8_t>((in[c] & take) | (out[c] & ~take));
    }
  }
}

void RuleWipeSoft(DibImage& target, const DibImage& next, const DibImage& old, const uint8_t* rule,
                  const DirtyRect& r, int32_t t) {
  BuildBlendTable();
  for (int32_t y = r.top; y <= r.bottom; ++y) {
    uint8_t* out = target.Row(y);
    const uint8_t* in = next.Row(y);
    const uint8_t* was = old.Row(y);
    const uint8_t* values = rule + static_cast<size_t>(y) * target.width;
    for (int32_t x = r.left; x <= r.right; ++x) {
      int32_t d = t - values[x];
      // Below the edge the pixel is still the old one: t only grows, so it was never written.
      if (d <= 0) continue;
      int32_t i = x * 3;
      // Fully past the edge. This also keeps d within the blend table below.
      if (d >= 255) {
        out[i] = in[i], out[i + 1] = in[i + 1], out[i + 2] = in[i + 2];
        continue;
      }
      const uint8_t* newWeight = blendTable.entry[d];
      const uint8_t* oldWeight = blendTable.entry[255 - d];
      // Mixes from old rather than from target, which may already hold an earlier mix. With t =
      // 300 and a rule value of 100, d is 200: the next pixel weighs 200 and the old one 55.
      for (int32_t c = 0; c < 3; ++c) out[i + c] = static_cast<uint8_t>(newWeight[in[i + c]] + oldWeight[was[i + c]]);
    }
  }
}

void TileRuleValues(const DibImage& picture, int32_t width, int32_t height, uint8_t* rule) {
  int32_t bitCount = picture.HasPicture() ? picture.BitCount() : 0;
  bool readable = (bitCount == 24 || bitCount == 32 || (bitCount == 8 && picture.paletteCount > 0)) &&
                  picture.width > 0 && picture.height > 0;
  if (!readable) {
    // Nothing to tile: every pixel counts as rule value 0.
    std::memset(rule, 0, static_cast<size_t>(width) * height);
    return;
  }
  int32_t bytesPerPixel = bitCount / 8;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = picture.Row(y % picture.height);
    uint8_t* out = rule + static_cast<size_t>(y) * width;
    // The column wraps by comparison instead of a division per pixel: in a picture 100 wide, x =
    // 250 reads column 50.
    for (int32_t x = 0, column = 0; x < width; ++x, column = column + 1 == picture.width ? 0 : column + 1) {
      const uint8_t* p = in + column * bytesPerPixel;
      if (bitCount == 8) {
        // A byte beyond the colour table uses its last entry: with 200 entries, 230 reads entry
        // 199.
        int32_t index = std::min<int32_t>(*p, picture.paletteCount - 1);
        out[x] = picture.colours[4 * index];  // the colour's blue byte, as a 24-bit copy of the picture holds it
      } else {
        out[x] = p[0];
      }
    }
  }
}

void MosaicBlocks(DibImage& target, const DibImage& source, const DirtyRect& r, int32_t block) {
  // A block of 0 would keep both loops from ever advancing.
  if (block < 1) block = 1;
  for (int32_t top = r.top; top <= r.bottom; top += block) {
    // Blocks at the far edges are cut to r: with columns 0 to 639 and block 50, the last one spans
    // 600 to 639.
    int32_t bottom = std::min(top + block - 1, r.bottom);
    for (int32_t left = r.left; left <= r.right; left += block) {
      int32_t right = std::min(left + block - 1, r.right);
      const uint8_t* colour = source.Row(top) + left * 3;
      uint8_t b = colour[0], g = colour[1], red = colour[2];
      for (int32_t y = top; y <= bottom; ++y) {
        uint8_t* out = target.Row(y) + left * 3;
        for (int32_t x = left; x <= right; ++x, out += 3) out[0] = b, out[1] = g, out[2] = red;
      }
    }
  }
}

void ShiftedCopy(DibImage& target, const DibImage& source, int32_t dx, int32_t dy) {
  int32_t width = target.width, height = target.height;
  // A shift beyond the picture covers nothing, so limiting it changes no result and keeps the sums
  // below from overflowing.
  dx = std::clamp(dx, -width, width);
  dy = std::clamp(dy, -height, height);
  // With width 640, dx = -50 gives target columns 0 to 589 from source columns 50 to 639; dx = 50
  // gives 50 to 639 from 0 to 589.
  int32_t left = std::max(dx, 0), right = std::min(width, width + dx);  // target columns that source covers
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* out = target.Row(y);
    int32_t sourceY = y - dy;
    if (sourceY < 0 || sourceY >= height || left >= right) {
      std::memset(out, 0, static_cast<size_t>(width) * 3);
      continue;
    }
    // Black, copied and black parts together fill the whole row. The copy is a memcpy, so target
    // and source must be different pictures.
    std::memset(out, 0, static_cast<size_t>(left) * 3);
    std::memcpy(out + left * 3, source.Row(sourceY) + (left - dx) * 3, static_cast<size_t>(right - left) * 3);
    std::memset(out + right * 3, 0, static_cast<size_t>(width - right) * 3);
  }
}

void FlushOutFrame(DibImage& screen, DibImage& scratch, const DibImage& source, int32_t k) {
  int32_t width = screen.width, height = screen.height;
  // k must be at least 1. At width 640, k = 6 gives a part 320 wide starting at 160. Below k = 3
  // the part is wider than the picture, so it starts at 0 and the coordinates are held at the last
  // row and column.
  int32_t partWidth = std::max(1, 3 * width / k), partHeight = std::max(1, 3 * height / k);
  int32_t partLeft = std::max(0, (width - partWidth) / 2), partTop = std::max(0, (height - partHeight) / 2);
  // The raised value and its quarter share, looked up per byte value for this frame.
  uint8_t raised[256], share[256];
  const uint8_t* quarter = BlendRow(64);
  for (int32_t v = 0; v < 256; ++v) {
    // At k = 10, byte 100 becomes 180, and 200 stops at 255.
    raised[v] = static_cast<uint8_t>(std::min(255, v + 8 * k));
    share[v] = quarter[raised[v]];
  }
  const uint8_t* keep = BlendRow(255 - 64);
  for (int32_t y = 0; y < height; ++y) {
    int32_t sourceY = std::min(partTop + static_cast<int32_t>(static_cast<int64_t>(y) * partHeight / height),
                               height - 1);
    const uint8_t* in = source.Row(sourceY);
    uint8_t* stretched = scratch.Row(y);
    uint8_t* out = screen.Row(y);
    // sourceX = partLeft + x·partWidth / width, stepped without a division.
    int32_t sourceX = partLeft, carried = 0;
    for (int32_t x = 0; x < width; ++x) {
      for (int32_t c = 0; c < 3; ++c) {
        uint8_t v = in[sourceX * 3 + c];
        // scratch receives the raised picture without the mix. It must not be source, whose rows
        // are still read for later lines.
        stretched[x * 3 + c] = raised[v];
        // screen is both read and written, so its earlier content stays with weight 191 against 64
        // for the new picture.
        out[x * 3 + c] = static_cast<uint8_t>(share[v] + keep[out[x * 3 + c]]);
      }
      // The remainder is carried from pixel to pixel: with a part of 320 in a width of 640,
      // sourceX advances on every second pixel. A part wider than the picture can advance it
      // several columns at once.
      for (carried += partWidth; carried >= width; carried -= width) ++sourceX;
      sourceX = std::min(sourceX, width - 1);
    }
  }
}
