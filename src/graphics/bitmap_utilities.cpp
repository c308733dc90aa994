// The authoring tools that write pictures and reports into the game folder.
#include "graphics/bitmap_utilities.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "graphics/glyphs.h"
#include "graphics/image_loader.h"
#include "graphics/surface.h"
#include "graphics/window_picture.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/game_folder_files.h"
#include "script/error.h"
#include "script/shift_jis.h"

namespace {

constexpr int32_t kAnalysedWidth = 640, kAnalysedHeight = 480;
constexpr int32_t kDummyWidth = 640, kDummyHeight = 480;

std::string GameFolderTarget(std::string_view name) {
  std::string path;
  if (!GameFolderPath(name, path)) {
    ReportErrorF("エラー", "ファイル%sはゲームフォルダの外になるので書けません。", std::string(name).c_str());
  }
  return path;
}

// A file that cannot be written is left unwritten, silently, as every picture file the engine saves.
void SaveBmp(std::string_view name, DibImage& picture) {
  WriteFileAtomically(GameFolderTarget(name), picture.EncodeBmp());
}

// The picture is loaded at its own depth and then converted, so callers work on 24-bit rows only.
// An unresolved name, an unreadable file and an unsupported depth give the same message.
void LoadBmpOrError(std::string_view name, DibImage& out) {
  std::string path = ResolvePath(name);
  DibImage loaded;
  if (path.empty() || loaded.LoadFile(path) == 0 || !ToTrueColour(loaded, out)) {
    ReportErrorF("ロードエラー", "ファイル%sを開けません。", std::string(name).c_str());
  }
}

// The surface is filled as well as the 24-bit copy because CutIntoTiles needs its cell width.
void LoadTagOrError(std::string_view tag, Surface& surface, DibImage& trueColour) {
  LoadImage(surface, tag);
  if (!ToTrueColour(surface.image, trueColour)) {
    ReportErrorF("ロードエラー", "ファイル%sを開けません。", std::string(tag).c_str());
  }
}

// The sides arrive as 64-bit values so that a doubled or summed width is tested against the limit
// before it is narrowed.
bool Create24(DibImage& im, int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         im.Create(static_cast<int32_t>(width), static_cast<int32_t>(height), 24);
}

void Fill(DibImage& im, uint8_t value) {
  for (int32_t y = 0; y < im.height; ++y) std::fill_n(im.Row(y), static_cast<size_t>(im.width) * 3, value);
}

// Copies w x h from (sx, sy) of one 24-bit picture to (x, y) of another; both rectangles lie inside.
void CopyRect(const DibImage& from, int32_t sx, int32_t sy, DibImage& to, int32_t x, int32_t y, int32_t w, int32_t h) {
  // Rows are copied one at a time because the two pictures may differ in width; three bytes make a
  // pixel.
  for (int32_t row = 0; row < h; ++row) {
    std::copy_n(from.Row(sy + row) + static_cast<size_t>(sx) * 3, static_cast<size_t>(w) * 3,
                to.Row(y + row) + static_cast<size_t>(x) * 3);
  }
}

int32_t Sum(const uint8_t* p) { return p[0] + p[1] + p[2]; }

}  // namespace

// The two pictures must be different objects, since out is created anew before the pixels of in
// are read. When the result is false, out may exist but holds no usable picture.
bool ToTrueColour(const DibImage& in, DibImage& out) {
  const int32_t bits = in.BitCount();
  if (!in.HasPicture() || !out.Create(in.width, in.height, 24)) return false;
  for (int32_t y = 0; y < in.height; ++y) {
    const uint8_t* s = in.Row(y);
    uint8_t* d = out.Row(y);
    for (int32_t x = 0; x < in.width; ++x, d += 3) {
      if (bits == 24 || bits == 32) {
        // A 32-bit pixel loses its fourth byte; the other three keep their order.
        std::copy_n(s + static_cast<size_t>(x) * (bits / 8), 3, d);
      } else if (bits == 16) {
        // Five bits per colour with the top bit ignored, scaled so that 31 becomes 255 and 16
        // becomes 16 * 255 / 31 = 131.
        const uint32_t v = s[2 * x] | s[2 * x + 1] << 8;
        d[0] = static_cast<uint8_t>((v & 31) * 255 / 31);
        d[1] = static_cast<uint8_t>(((v >> 5) & 31) * 255 / 31);
        d[2] = static_cast<uint8_t>(((v >> 10) & 31) * 255 / 31);
      } else if ((bits == 1 || bits == 4 || bits == 8) && in.paletteCount > 0) {
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 lies in byte 1 with shift
        // 8 - 4 * 2 = 0, the low half.
        const int32_t perByte = 8 / bits;
        const int32_t shift = 8 - bits * (x % perByte + 1);
        // An index beyond the palette takes its last colour, so the lookup stays within the
        // entries that exist.
        const int32_t index = std::min((s[x / perByte] >> shift) & ((1 << bits) - 1), in.paletteCount - 1);
        std::copy_n(in.colours + 4 * index, 3, d);
      } else {
        return false;
      }
    }
  }
  return true;
}

// Both renderings must be 24-bit and equal in size; ConvertBlackWhiteToAlpha checks the sizes
// before calling. An opaque pixel looks the same on both backgrounds, while a transparent one
// shows the full step from black to white.
void BuildAlphaFromRenderings(const DibImage& black, const DibImage& white, bool trim, DibImage& out) {
  const int32_t w = black.width, h = black.height;
  std::vector<uint8_t> mask(static_cast<size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* b = black.Row(y);
    const uint8_t* wh = white.Row(y);
    for (int32_t x = 0; x < w; ++x, b += 3, wh += 3) {
      const bool same = b[0] == wh[0] && b[1] == wh[1] && b[2] == wh[2];
      // A white rendering darker than the black one is taken as opaque, not wrapped round to a byte.
      const int32_t difference = same ? 0 : std::clamp((Sum(wh) - Sum(b)) / 3, 0, 255);
      // The mask runs from 0 for opaque to 255 for transparent. Grey 60 on black and 160 on white
      // give (480 - 180) / 3 = 100.
      mask[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(difference);
    }
  }
  auto column = [&](int32_t x) {
    for (int32_t y = 0; y < h; ++y) {
      if (mask[static_cast<size_t>(y) * w + x] != 255) return false;
    }
    return true;
  };
  auto row = [&](int32_t y) {
    return std::all_of(mask.begin() + static_cast<ptrdiff_t>(y) * w, mask.begin() + static_cast<ptrdiff_t>(y + 1) * w,
                       [](uint8_t m) { return m == 255; });
  };
  // Columns go in pairs, one from each side, so the content keeps its horizontal centre. Rows go
  // only from the top, so the bottom edge stays where it was.
  int32_t sides = 0, top = 0;
  if (trim) {
    // At least one column and one row stay, even of a picture that is transparent everywhere.
    while (sides < (w - 1) / 2 && column(sides) && column(w - 1 - sides)) ++sides;
    while (top < h - 1 && row(top)) ++top;
  }
  const int32_t ow = w - 2 * sides, oh = h - top;
  // The result is twice as wide as the trimmed picture: the black rendering on the left, its mask
  // as grey on the right.
  if (!Create24(out, 2 * int64_t{ow}, oh)) return;
  CopyRect(black, sides, top, out, 0, 0, ow, oh);
  for (int32_t y = 0; y < oh; ++y) {
    uint8_t* d = out.Row(y) + static_cast<size_t>(ow) * 3;
    // The mask still has the untrimmed size, so the trimmed offsets are added back to read the
    // pixel that belongs to the copied colour.
    for (int32_t x = 0; x < ow; ++x, d += 3) d[0] = d[1] = d[2] = mask[static_cast<size_t>(y + top) * w + x + sides];
  }
}

// The picture must be 24-bit, as each step compares three bytes with the three of the pixel
// before.
std::string NeighbourDifferenceReport(std::string_view tagSjis, const DibImage& picture) {
  const int32_t columns = std::min(picture.width, kAnalysedWidth);
  const int32_t rows = std::min(picture.height, kAnalysedHeight);
  std::vector<int64_t> counts(512, 0);  // differences -255 ... 256
  const uint8_t* previous = nullptr;
  // Memory order: the bottom row first.
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* p = picture.Row(picture.height - 1 - r);
    for (int32_t x = 0; x < columns; ++x, p += 3) {
      if (previous != nullptr) {
        // Adding 255 turns a difference of -255 into index 0 and one of 255 into index 510.
        for (int c = 0; c < 3; ++c) ++counts[static_cast<size_t>(p[c] - previous[c] + 255)];
      }
      // The last pixel is carried over the row's end, so a row's first pixel is compared with the
      // end of the row before. Only the very first has no neighbour: a 640x480 picture gives
      // 307199 * 3 counts.
      previous = p;
    }
  }
  // The tag is already in Shift-JIS, so only the literal is converted and the report has one
  // encoding throughout.
  std::string report = "\"" + std::string(tagSjis) + "\" " + Utf8ToSjis("解析結果") + "\n";
  for (size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] == 0) continue;
    char line[48];
    std::snprintf(line, sizeof line, "%d = %lld\n", static_cast<int>(i) - 255, static_cast<long long>(counts[i]));
    report += line;
  }
  return report;
}

void CutIntoTiles(std::string_view tag, int32_t columns, int32_t rows) {
  Surface surface;
  DibImage picture;
  LoadTagOrError(tag, surface, picture);
  if (columns < 1 || rows < 1) ReportError("エラー", "bmpcutの分割数は1以上です。");
  // The division rounds down and the remainder at the right and bottom is left out: a cell width
  // of 100 in 3 columns gives tiles of 33 and drops one pixel column.
  const int32_t tileWidth = surface.CellWidth() / columns, tileHeight = picture.height / rows;
  if (tileWidth < 1 || tileHeight < 1) ReportError("エラー", "bmpcutの分割数が画像の大きさを超えています。");
  // Ten columns still have one-digit indexes, 0 to 9. Beyond that, "110" could mean 1 and 10 or 11
  // and 0, so an underscore separates them.
  const bool twoDigits = columns > 10 || rows > 10;
  for (int32_t j = 0; j < rows; ++j) {
    for (int32_t i = 0; i < columns; ++i) {
      DibImage tile;
      if (!Create24(tile, tileWidth, tileHeight)) continue;
      CopyRect(picture, i * tileWidth, j * tileHeight, tile, 0, 0, tileWidth, tileHeight);
      char indexes[32];
      std::snprintf(indexes, sizeof indexes, twoDigits ? "%d_%d.bmp" : "%d%d.bmp", i, j);
      // The column index comes first: tag "a", column 2, row 1 gives _a21.bmp.
      SaveBmp("_" + std::string(tag) + indexes, tile);
    }
  }
}

// Each call adds one picture at the right of out.bmp. The new picture is loaded first, so an
// unreadable one is reported before out.bmp is looked at.
void ChainBitmap(std::string_view file) {
  DibImage added;
  LoadBmpOrError(file, added);
  const std::string existing = ResolvePath("out.bmp");
  // Without an out.bmp the new picture becomes the start of the chain.
  if (existing.empty()) {
    SaveBmp("out.bmp", added);
    return;
  }
  DibImage old;
  LoadBmpOrError(existing, old);
  // The joined picture has the new picture's height: the old one must reach down that far.
  if (old.height < added.height) {
    ReportErrorF("エラー", "out.bmp(高さ%d)は%s(高さ%d)より低いのでつなげられません。", old.height,
                 std::string(file).c_str(), added.height);
  }
  DibImage joined;
  if (!Create24(joined, int64_t{old.width} + added.width, added.height)) {
    ReportError("エラー", "chainbmpの画像が大きすぎます。");
  }
  // A taller old picture is cut to the new height: 200x300 joined with 100x240 gives 300x240, and
  // the lowest 60 rows of the old one are gone.
  CopyRect(old, 0, 0, joined, 0, 0, old.width, added.height);
  CopyRect(added, 0, 0, joined, old.width, 0, added.width, added.height);
  SaveBmp(existing, joined);
}

void ConvertBlackWhiteToAlpha(std::string_view name, WhiteRendering white) {
  const std::string base(name);
  const bool directories = white == WhiteRendering::Directories;
  // In directory mode the name carries its own extension and is looked up in b and w; otherwise
  // the suffixes _b.bmp and _w.bmp are added to it.
  const std::string blackName = directories ? "b/" + base : base + "_b.bmp";
  const std::string whiteName = directories ? "w/" + base : base + "_w.bmp";
  DibImage black, whiteRendering;
  LoadBmpOrError(blackName, black);
  // With a plain white background the mask becomes 255 minus the mean of the black rendering's
  // colours, so black turns transparent and a grey of 60 gets 195.
  if (white == WhiteRendering::PureWhite) {
    Create24(whiteRendering, black.width, black.height);
    Fill(whiteRendering, 255);
  } else {
    LoadBmpOrError(whiteName, whiteRendering);
  }
  if (black.width != whiteRendering.width || black.height != whiteRendering.height) {
    ReportErrorF("エラー", "%s(%dx%d)と%s(%dx%d)の大きさが違います。", blackName.c_str(), black.width, black.height,
                 whiteName.c_str(), whiteRendering.width, whiteRendering.height);
  }
  DibImage alpha;
  // Directory mode keeps the full size; the other modes trim the transparent border.
  BuildAlphaFromRenderings(black, whiteRendering, !directories, alpha);
  // The outer directory is made first because out/w lies inside it.
  MakeGameFolderDirectory("out");
  if (directories) MakeGameFolderDirectory("out/w");
  SaveBmp(directories ? "out/w/" + base : "out/" + base + ".bmp", alpha);
}

void WriteFontSheet(std::string_view faceSjis, int32_t width, int32_t height) {
  static constexpr char kCharacters[] = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ'.?!+-=*/<>[]^\\%&$\":";
  // The terminating zero of the literal is not a character of the sheet.
  constexpr int32_t kCount = sizeof kCharacters - 1;
  static_assert(kCount == 57);
  // The limit is divided rather than the width multiplied, so a huge width cannot overflow before
  // it is refused.
  if (width < 1 || height < 1 || width > kMaxImageSide / kCount || height > kMaxImageSide) {
    ReportError("エラー", "font2bmpの文字の大きさが不正です。");
  }
  GreyBitmap strip;  // white on black, drawn by the platform font
  strip.Resize(kCount * width, height);
  for (int32_t i = 0; i < kCount; ++i) {
    // DrawTextUnit is given two bytes, so a blank fills the second place.
    const char unit[2] = {kCharacters[i], ' '};
    // A single-byte character takes half of the unit's full-width advance.
    DrawTextUnit(faceSjis, 2 * width, height, unit, strip, i * width);
  }
  DibImage sheet;
  if (!Create24(sheet, kCount * width, height)) ReportError("エラー", "font2bmpの文字の大きさが不正です。");
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* d = sheet.Row(y);
    const uint8_t* g = strip.pixels.data() + static_cast<size_t>(y) * strip.width;
    for (int32_t x = 0; x < sheet.width; ++x, d += 3) d[0] = d[1] = d[2] = g[x];
  }
  SaveBmp("testfont.bmp", sheet);
}

void WriteDummyPicture(std::string_view file) {
  constexpr int32_t kHalfWidth = 50, kHeight = 100, kTop = 180;
  GreyBitmap strip;
  strip.Resize(kDummyWidth, kHeight);
  const std::string face = Utf8ToSjis("ＭＳ ゴシック");
  int32_t x = 0;
  // No character starts at or beyond the right edge: of narrow ones 13 are drawn, at 0 to 600, and
  // the rest of a longer name is left out.
  for (size_t i = 0; i < file.size() && x < kDummyWidth;) {
    // A lead byte that ends the name has no second byte, so it is drawn as a narrow character
    // instead of reading past the end.
    const bool wide = IsSjisLeadByte(static_cast<unsigned char>(file[i])) && i + 1 < file.size();
    const char unit[2] = {file[i], wide ? file[i + 1] : ' '};
    DrawTextUnit(face, 2 * kHalfWidth, kHeight, unit, strip, x);
    x += wide ? 2 * kHalfWidth : kHalfWidth;
    i += wide ? 2 : 1;
  }
  // The heaviest weight: the strokes thickened by a few pixels.
  for (int pass = 0; pass < 3; ++pass) EmboldenScratch(strip);
  DibImage picture;
  Create24(picture, kDummyWidth, kDummyHeight);
  Fill(picture, 255);
  for (int32_t y = 0; y < kHeight; ++y) {
    uint8_t* d = picture.Row(kTop + y);
    const uint8_t* g = strip.pixels.data() + static_cast<size_t>(y) * strip.width;
    // The strip holds white text on black, so it is inverted to give black text on the white page,
    // in rows 180 to 279.
    for (int32_t px = 0; px < kDummyWidth; ++px, d += 3) d[0] = d[1] = d[2] = static_cast<uint8_t>(255 - g[px]);
  }
  SaveBmp(file, picture);
}

void AnalyseNeighbourDifferences(std::string_view tag) {
  Surface surface;
  DibImage picture;
  LoadTagOrError(tag, surface, picture);
  Surface& window = WindowCanvas();
  Surface shown;
  // The pixels move into shown here, so both the blit and the report read them from there and no
  // longer from picture.
  shown.TakePicture(std::move(picture));
  window.Blit(0, 0, std::min(shown.image.width, kAnalysedWidth), std::min(shown.image.height, kAnalysedHeight), shown,
              0, 0);
  ShowWindowCanvas();
  std::string report = NeighbourDifferenceReport(tag, shown.image);
  WriteFileAtomically(GameFolderTarget("out.txt"), report);
}
