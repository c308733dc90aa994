// FreeType rasterising and fontconfig face matching. Faces are opened once per file and kept for the run.
#include "platform/glyph_raster.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>

#include "platform/codepage.h"

namespace {

// Finds a font file for a script's face name, opens it with FreeType and draws text units into the
// caller's scratch. DrawTextUnit asks FaceFor for a face, which asks FontFileForFace for the file;
// that one tries fontconfig and then a fallback family. Both steps keep their results in this
// shared state, failures included, so a name or file is not tried twice. Characters go from
// Shift-JIS through UTF-8 to a code point, are drawn by DrawCodePoint, and in vertical text may
// then be moved or turned in place.
struct FontLibrary {
  FT_Library library = nullptr;
  bool failed = false;
  std::map<std::string, FT_Face> facesByFile;
  std::map<std::string, std::string> fileByName;
};
FontLibrary fonts;

// Tests one kana and one kanji as a sample, so a font with kana alone does not pass.
bool CoversJapanese(FcPattern* pattern) {
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
  return FcCharSetHasChar(charset, 0x3042) && FcCharSetHasChar(charset, 0x6F22);  // あ, 漢
}

// fontconfig offers a nearest font even for an unknown family, so the match counts only if it
// covers Japanese; otherwise the result is empty and the caller can fall back.
std::string MatchFile(const std::string& familyUtf8) {
  if (!FcInit()) return {};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  if (match != nullptr) {
    FcChar8* path = nullptr;
    if (CoversJapanese(match) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

FT_Face FaceFor(std::string_view faceSjis) {
  if (fonts.failed) return nullptr;
  // The library is set up on first use; a failure is remembered, and later calls return at once.
  if (fonts.library == nullptr && FT_Init_FreeType(&fonts.library) != 0) {
    fonts.failed = true;
    return nullptr;
  }
  std::string file = FontFileForFace(faceSjis);
  if (file.empty()) return nullptr;
  auto it = fonts.facesByFile.find(file);
  if (it != fonts.facesByFile.end()) return it->second;
  FT_Face face = nullptr;
  if (FT_New_Face(fonts.library, file.c_str(), 0, &face) != 0) face = nullptr;
  // A null face is stored too, so a file that will not open is not opened again. Names that lead
  // to the same file share one face.
  fonts.facesByFile[file] = face;
  return face;
}

// Draws one code point with its top-left cell corner at (x, 0).
void DrawCodePoint(FT_Face face, uint32_t codePoint, int x, int height, GreyBitmap& scratch) {
  if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER) != 0) return;
  FT_GlyphSlot slot = face->glyph;
  // The cell is `height` high; the baseline sits where the face's ascent puts it, scaled into the cell.
  long ascender = face->size->metrics.ascender >> 6;
  long descender = -(face->size->metrics.descender >> 6);
  long total = ascender + descender;
  // With ascender 18, descender 4 and height 20 the baseline is 18 * 20 / 22 = 16 rows down. A
  // face without a usable total gets it at the bottom of the cell.
  long baseline = total > 0 ? ascender * height / total : height;
  int left = x + slot->bitmap_left;
  int top = static_cast<int>(baseline) - slot->bitmap_top;
  const FT_Bitmap& bitmap = slot->bitmap;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    int y = top + static_cast<int>(row);
    if (y < 0 || y >= scratch.height) continue;
    const unsigned char* src = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
    uint8_t* dst = scratch.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(scratch.width);
    for (unsigned col = 0; col < bitmap.width; ++col) {
      int px = left + static_cast<int>(col);
      if (px < 0 || px >= scratch.width) continue;
      // Mono bitmaps hold eight pixels a byte, leftmost in the highest bit, and each becomes 0 or
      // 255; otherwise the byte is used as the grey value.
      uint8_t value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[col / 8] >> (7 - col % 8)) & 1) * 255 : src[col];
      // The brighter value wins, so a glyph's empty box does not erase a neighbour it overlaps.
      dst[px] = std::max(dst[px], value);
    }
  }
}

// Decodes the first character only; 0 means empty, cut short or not a valid first byte. E3 81 82
// gives 3 << 12 | 1 << 6 | 2 = 0x3042.
uint32_t DecodeUtf8(const std::string& text) {
  if (text.empty()) return 0;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
  if (s[0] < 0x80) return s[0];
  if ((s[0] >> 5) == 6 && text.size() >= 2) return ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
  if ((s[0] >> 4) == 14 && text.size() >= 3) return ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
  if ((s[0] >> 3) == 30 && text.size() >= 4) {
    return ((s[0] & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
  }
  return 0;
}

// The gap from 0xA0 to 0xDF holds the single-byte half-width katakana, which must not take the
// next byte with them.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// How vertical text writes a character that its horizontal glyph does not serve: small punctuation moves to the
// top-right of its cell, and brackets, dashes and the long vowel turn a quarter clockwise.
enum class VerticalChange { None, ToTopRight, Turn };

VerticalChange VerticalChangeOf(uint32_t cp) {
  switch (cp) {
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E:  // 、 。 ， ．
      return VerticalChange::ToTopRight;
    case 0x30FC: case 0x2015: case 0x2014: case 0x2026: case 0x2025: case 0xFF5E: case 0x301C:  // ー ― — … ‥ ～ 〜
    case 0xFF08: case 0xFF09: case 0xFF3B: case 0xFF3D: case 0xFF5B: case 0xFF5D:              // （ ） ［ ］ ｛ ｝
    case 0x3008: case 0x3009: case 0x300A: case 0x300B: case 0x300C: case 0x300D:              // 〈 〉 《 》 「 」
    case 0x300E: case 0x300F: case 0x3010: case 0x3011: case 0x3014: case 0x3015:              // 『 』 【 】 〔 〕
    case 0xFF1D: case 0xFF5C: case 0xFF0D:                                                       // ＝ ｜ －
      return VerticalChange::Turn;
    default:
      return VerticalChange::None;
  }
}

// Moves or turns the square cell [x, x + size) x [0, size) of the scratch in place.
void ApplyVerticalChange(GreyBitmap& scratch, int x, int size, VerticalChange change) {
  int side = std::min(size, scratch.height);
  // The cell is copied first because source and target overlap in the scratch. The loop below
  // works backwards, asking for each target pixel where it comes from; one with no source becomes
  // 0, which clears the old place.
  std::vector<uint8_t> cell(static_cast<size_t>(side) * side, 0);
  for (int cy = 0; cy < side; ++cy)
    for (int cx = 0; cx < side && x + cx < scratch.width; ++cx)
      cell[static_cast<size_t>(cy) * side + cx] = scratch.pixels[static_cast<size_t>(cy) * scratch.width + x + cx];
  for (int cy = 0; cy < side; ++cy) {
    for (int cx = 0; cx < side && x + cx < scratch.width; ++cx) {
      int sx = cx, sy = cy;
      if (change == VerticalChange::ToTopRight) {
        // With side 16 the shift is 10: target (12, 2) reads source (2, 12), so ink at the bottom
        // left lands at the top right.
        sx = cx - side * 5 / 8, sy = cy + side * 5 / 8;
      } else {
        // With side 16, target (15, 0) reads source (0, 0): the top left corner goes to the top
        // right.
        sx = cy, sy = side - 1 - cx;  // a quarter turn clockwise
      }
      uint8_t v = (sx >= 0 && sx < side && sy >= 0 && sy < side) ? cell[static_cast<size_t>(sy) * side + sx] : 0;
      scratch.pixels[static_cast<size_t>(cy) * scratch.width + x + cx] = v;
    }
  }
}

}  // namespace

// The key is the name's raw bytes, so a repeated name skips both the conversion and the fontconfig
// query.
std::string FontFileForFace(std::string_view faceSjis) {
  std::string key(faceSjis);
  auto it = fonts.fileByName.find(key);
  if (it != fonts.fileByName.end()) return it->second;
  std::string family = SjisToUtf8(faceSjis);
  std::string file = family.empty() ? std::string() : MatchFile(family);
  if (file.empty()) {
    bool mincho = family.find("明朝") != std::string::npos || family.find("Mincho") != std::string::npos ||
                  family.find("mincho") != std::string::npos;
    file = MatchFile(mincho ? "IPAMincho" : "IPAGothic");
  }
  fonts.fileByName[key] = file;
  return file;
}

bool DrawTextUnit(std::string_view faceSjis, int width, int height, const char unit[2], GreyBitmap& scratch,
                  int x, bool vertical) {
  FT_Face face = FaceFor(faceSjis);
  if (face == nullptr || width <= 0 || height <= 0) return false;
  // The size is set for each unit because the face is shared and may still have the size of an
  // earlier call.
  if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(width), static_cast<FT_UInt>(height)) != 0) return false;
  unsigned char b1 = static_cast<unsigned char>(unit[0]);
  if (IsLeadByte(b1)) {
    uint32_t cp = DecodeUtf8(SjisToUtf8(std::string_view(unit, 2)));
    // A double-byte unit that decodes to a plain question mark is left blank; the single-byte path
    // below does draw one.
    if (cp != 0 && cp != '?') DrawCodePoint(face, cp, x, height, scratch);
    VerticalChange change = vertical ? VerticalChangeOf(cp) : VerticalChange::None;
    if (change != VerticalChange::None) ApplyVerticalChange(scratch, x, std::min(width, height), change);
    return true;
  }
  // Two single-byte characters share the cell, each half of the full-width advance.
  for (int i = 0; i < 2; ++i) {
    unsigned char b = static_cast<unsigned char>(unit[i]);
    // Spaces and control bytes draw nothing, so a unit whose second byte is 0 shows just its first
    // character.
    if (b <= 0x20) continue;
    uint32_t cp = DecodeUtf8(SjisToUtf8(std::string_view(unit + i, 1)));
    // For width 15 the second character starts at x + 7.
    if (cp != 0) DrawCodePoint(face, cp, x + i * width / 2, height, scratch);
  }
  return true;
}
