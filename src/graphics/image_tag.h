// ImageTag parsing: filter prefix, transparency mode, cell part and file name of a picture named by the script.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// What a tag asks for; views point into the tag.
struct ImageTagParts {
  bool hasBrightness = false;
  int32_t brightness = 255;
  bool hasColourFilter = false;
  int32_t filterRed = 255, filterGreen = 255, filterBlue = 255;

  bool hasModePart = false;  // a ':' part ending in ';'
  int32_t mode = -1;         // the transparency mode the letter selects; -1 = the default stays
  char modeLetter = 0;       // 0 when the letter selected no mode
  int32_t keyRed = 0, keyGreen = 0, keyBlue = 0;
  int32_t keyIndex = 0;
  std::string_view maskTag;  // ":m"

  bool hasCells = false;
  int32_t cellCount = 1;
  int32_t cellInterval = 0;
  std::vector<int32_t> cellIntervals;  // one time a cell when cellInterval is -1
  int32_t loopMode = 0;

  bool isText = false;       // ":s"; textPart is everything after the "s"
  std::string_view textPart;
  std::string_view fileName;
};

// Splits a tag into its parts; a malformed tag reports "タグの指定がおかしいです。" through ReportError.
// "*" tags are not parsed here (they name no file).
void ParseImageTag(std::string_view tag, ImageTagParts& parts);

// The text picture part after ":s": size part, colours and text.
struct TextTagParts {
  bool hasSize = false;
  int32_t charWidth = 0, charHeight = 0, spacing = 0;
  bool hasStyle = false;
  int32_t style = 0;
  int colourCount = 0;
  uint32_t colours[11] = {};  // 0xRRGGBB
  std::string_view text;
};
inline constexpr int kTextTagColourLimit = 11;

// Reports the tag error for a broken size part and "画像タグ:sの次は色指定#rrggbbです。" without a colour.
void ParseTextTag(std::string_view textPart, TextTagParts& parts);
