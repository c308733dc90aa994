// The authoring tools: BMP files cut, joined, made from black and white renderings, font sheets, placeholder
// pictures, and a statistic of neighbouring colour differences. Every file they write lies inside the game folder
// and is written whole (a new file renamed over the old one).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/dib_image.h"

// bmpcut: the tag's first cell cut into columns x rows tiles, tile (i, j) saved as "_" + tag + i + j + ".bmp"; when
// an index may have two digits, "_" + tag + i + "_" + j + ".bmp" instead, so that no two tiles share a name.
void CutIntoTiles(std::string_view tag, int32_t columns, int32_t rows);
// chainbmp: the file's picture saved as "out.bmp", or joined to the right of the one there.
void ChainBitmap(std::string_view file);

enum class WhiteRendering {
  File,         // bw2a: name_b.bmp and name_w.bmp, trimmed, saved as out/name.bmp
  PureWhite,    // bw2a2: name_b.bmp over a white picture of its size, trimmed
  Directories,  // bw2a3: b/name and w/name, untrimmed, saved as out/w/name
};
void ConvertBlackWhiteToAlpha(std::string_view name, WhiteRendering white);
// font2bmp: space, digits, capitals and 20 signs, white on black, one every `width` pixels, as "testfont.bmp".
void WriteFontSheet(std::string_view faceSjis, int32_t width, int32_t height);
// createdummy: the file's name in large black letters on a white 640 x 480 picture, saved under that name.
void WriteDummyPicture(std::string_view file);
// grptest: the tag's picture shown in the window and its difference counts written to "out.txt".
void AnalyseNeighbourDifferences(std::string_view tag);

// The parts of the tools that only compute, for the tests.
// Any BMP picture as 24 bits (colour tables, 16-bit 5-5-5 and 32-bit pixels converted); false when it has none.
bool ToTrueColour(const DibImage& in, DibImage& out);
// The alpha picture of two 24-bit renderings of one size (the black one on the left, the mask on the right),
// trimmed of fully transparent columns at both sides and rows at the top when asked.
void BuildAlphaFromRenderings(const DibImage& black, const DibImage& white, bool trim, DibImage& out);
// The text grptest writes for a 24-bit picture: its bottom rows first as they lie in memory, at most 640 pixels
// of at most 480 rows.
std::string NeighbourDifferenceReport(std::string_view tagSjis, const DibImage& picture);
