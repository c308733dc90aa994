// ImageTag parsing. Every read stays inside the tag: a tag may end anywhere, also in the middle of a part.
#include "graphics/image_tag.h"

#include "graphics/surface.h"
#include "script/error.h"

namespace {

// Control does not come back from here, so callers such as ExpectComma go on without testing a
// result, and the endless loops below rely on it to stop at a broken tag.
[[noreturn]] void TagError() { ReportError("タグエラー", "タグの指定がおかしいです。"); }

// A cursor over text it does not own. Its position stays at or below text.size(), which keeps the
// later substr(r.at) calls valid, and views cut from it last only as long as the tag's storage.
struct TagReader {
  std::string_view text;
  size_t at = 0;

  bool AtEnd() const { return at >= text.size(); }
  // The end reads as '\0', which matches no separator or digit, so scanning loops stop there. A
  // zero byte inside the tag looks the same, so code that must tell them apart asks AtEnd.
  char Peek() const { return AtEnd() ? '\0' : text[at]; }
  char PeekAt(size_t ahead) const { return at + ahead < text.size() ? text[at + ahead] : '\0'; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at;
    return true;
  }
  void SkipBlanks() {
    while (Peek() == ' ' || Peek() == '\t') ++at;
  }
  // Decimal digits with an optional sign; saturates instead of overflowing.
  int32_t Number(bool allowSign) {
    // Without digits the result is 0 and only a sign may have been consumed, so an empty operand
    // is accepted and the next separator check decides whether the tag is valid.
    bool negative = false;
    if (allowSign && (Peek() == '-' || Peek() == '+')) negative = text[at++] == '-';
    // 64 bits hold INT32_MAX * 10 + 9, so the clamp can come after the addition. Further digits
    // are still consumed, leaving the cursor on the separator.
    int64_t value = 0;
    while (Peek() >= '0' && Peek() <= '9') {
      value = value * 10 + (text[at++] - '0');
      if (value > INT32_MAX) value = INT32_MAX;
    }
    return static_cast<int32_t>(negative ? -value : value);
  }
  void ExpectComma() {
    if (!Take(',')) TagError();
  }
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Six hexadecimal digits as 0xRRGGBB; a digit that is not hexadecimal counts as 0, the tag's end stops it.
uint32_t HexColour(TagReader& r) {
  // Digits cut off by the tag's end count as zeros on the right: "12" gives 0x120000. Up to six
  // characters are consumed whatever they are.
  uint32_t value = 0;
  for (int i = 0; i < 6; ++i) {
    int digit = r.AtEnd() ? 0 : HexValue(r.text[r.at++]);
    value = value * 16 + static_cast<uint32_t>(digit < 0 ? 0 : digit);
  }
  return value;
}

bool IsLetter(char c, char lower) { return c == lower || c == lower - 'a' + 'A'; }

// Expects the cursor on '<'. For "<rgb255,128,0 b200>" it stores the three factors, skips the
// blank, stores brightness 200 and stops after '>'. A repeated item overwrites the earlier one.
void ParseFilterPrefix(TagReader& r, ImageTagParts& parts) {
  ++r.at;  // '<'
  for (;;) {
    char c = r.Peek();
    if (r.AtEnd()) TagError();
    if (c == '>') {
      ++r.at;
      return;
    }
    if (c == ' ' || c == '\t' || c == ',') {
      ++r.at;
    } else if (IsLetter(c, 'r') && IsLetter(r.PeekAt(1), 'g') && IsLetter(r.PeekAt(2), 'b')) {
      r.at += 3;
      parts.hasColourFilter = true;
      parts.filterRed = r.Number(false);
      r.ExpectComma();
      parts.filterGreen = r.Number(false);
      r.ExpectComma();
      parts.filterBlue = r.Number(false);
    } else if (IsLetter(c, 'b')) {
      ++r.at;
      parts.hasBrightness = true;
      parts.brightness = r.Number(false);
    } else {
      TagError();
    }
  }
}

// Expects the cursor just after '/'. "3,<100,200,100>,0" gives three cells, interval -1, a list of
// three times and loop mode 0.
void ParseCellPart(TagReader& r, ImageTagParts& parts) {
  parts.hasCells = true;
  int32_t count = r.Number(true);
  // More cells than a picture can have columns would make every cell empty.
  parts.cellCount = count < 1 ? 1 : (count > kMaxImageSide ? kMaxImageSide : count);
  r.ExpectComma();
  if (r.Take('<')) {
    parts.cellInterval = -1;
    parts.cellIntervals.clear();
    // Runs over the count as written, not the limited cellCount, so the list must hold as many
    // times as the tag announces. A huge count ends in the tag error when the text runs out.
    for (int32_t i = 0; i < count; ++i) {
      if (i > 0) {
        if (r.AtEnd() || r.Peek() == '>') TagError();
        ++r.at;  // any single separator
      }
      if (r.AtEnd()) TagError();
      parts.cellIntervals.push_back(r.Number(true));
    }
    if (!r.Take('>')) TagError();
    // A count below 1 reads no times, so the single cell it is turned into gets the time 0.
    if (parts.cellIntervals.empty()) parts.cellIntervals.push_back(0);
  } else {
    parts.cellInterval = r.Number(true);
  }
  r.ExpectComma();
  int32_t loop = r.Number(true);
  // Loop modes beyond 0-3 have no meaning; they behave as a plain loop.
  parts.loopMode = (loop >= 0 && loop <= 3) ? loop : 0;
  // Must come before the resize, which looks at the final interval to decide whether a list of
  // times is kept.
  if (parts.loopMode == 3) parts.cellInterval = kCellNeverAdvances;
  // With interval -1 the list has exactly one time a cell. A -1 written as a plain number arrives
  // with an empty list and gets zeros.
  parts.cellIntervals.resize(parts.cellInterval == -1 ? parts.cellCount : 0, 0);
}

// From after the mode letter (and its operand) up to the ';' that ends the mode part.
void ParseModeTail(TagReader& r, ImageTagParts& parts) {
  // Characters other than ';' and '/' are skipped without an error, but a missing ';' is one. A
  // second '/' part replaces the first.
  for (;;) {
    if (r.AtEnd()) TagError();
    char c = r.text[r.at++];
    if (c == ';') return;
    if (c == '/') ParseCellPart(r, parts);
  }
}

void ParseModePart(TagReader& r, ImageTagParts& parts) {
  ++r.at;  // ':'
  parts.hasModePart = true;
  r.SkipBlanks();
  char letter = r.Peek();
  // Stepping past the end would break the cursor's bound; at the end the letter stays '\0' and
  // ParseModeTail reports the error.
  if (!r.AtEnd()) ++r.at;
  parts.modeLetter = letter;
  switch (letter) {
    case 'l': parts.mode = kTransparencyLeftUp; break;
    case 'r': parts.mode = kTransparencyRightUp; break;
    case 'c': parts.mode = kTransparencyCopy; break;
    case 'a': parts.mode = kTransparencyAlpha; break;
    case '#': {
      parts.mode = kTransparencyColourKey;
      uint32_t colour = HexColour(r);
      parts.keyRed = static_cast<int32_t>((colour >> 16) & 0xff);
      parts.keyGreen = static_cast<int32_t>((colour >> 8) & 0xff);
      parts.keyBlue = static_cast<int32_t>(colour & 0xff);
      break;
    }
    case '!':
      parts.mode = kTransparencyColourKey;
      parts.keyIndex = r.Number(false);
      break;
    case 'm': {
      parts.mode = kTransparencyCopy;  // combined with the mask after loading
      size_t start = r.at;
      while (!r.AtEnd() && r.Peek() != '/' && r.Peek() != ';') ++r.at;
      parts.maskTag = r.text.substr(start, r.at - start);
      break;
    }
    case 's':
      parts.mode = kTransparencyAlpha;
      parts.isText = true;
      parts.textPart = r.text.substr(r.at);
      // Leaves before ParseModeTail because the text may itself contain '/' and ';'; ParseTextTag
      // takes it apart later.
      return;
    default:
      // Stepping back lets the tail see a '/' or ';' that directly follows the colon, as in
      // ":/2,100,0;a.bmp".
      if (letter != '\0') --r.at;  // no mode: the character belongs to the rest of the part
      parts.modeLetter = 0;
      parts.mode = -1;
      break;
  }
  ParseModeTail(r, parts);
}

}  // namespace

// For ":l/2,100,0;a.bmp" the prefix step is skipped, the mode part yields left-up transparency and
// two cells, and the rest, "a.bmp", is the file name. An empty tag leaves the defaults and an
// empty name.
void ParseImageTag(std::string_view tag, ImageTagParts& parts) {
  parts = ImageTagParts{};
  TagReader r{tag};
  if (r.Peek() == '<') ParseFilterPrefix(r, parts);
  if (r.Peek() == ':') {
    ParseModePart(r, parts);
    if (parts.isText) return;
  }
  parts.fileName = tag.substr(r.at);
}

// "/20,24,1;#ffffffHello" gives size 20 x 24, spacing 1, one colour and the text "Hello". Once the
// colour limit is reached, a further '#' belongs to the text.
void ParseTextTag(std::string_view textPart, TextTagParts& parts) {
  parts = TextTagParts{};
  TagReader r{textPart};
  if (r.Take('/')) {
    parts.hasSize = true;
    parts.charWidth = r.Number(true);
    r.ExpectComma();
    parts.charHeight = r.Number(true);
    r.ExpectComma();
    parts.spacing = r.Number(true);
    if (r.Take(',')) {
      parts.hasStyle = true;
      parts.style = r.Number(true);
    }
    if (!r.Take(';')) TagError();
  }
  while (parts.colourCount < kTextTagColourLimit && r.Take('#')) parts.colours[parts.colourCount++] = HexColour(r);
  if (parts.colourCount == 0) ReportError("エラー", "画像タグ:sの次は色指定#rrggbbです。");
  parts.text = textPart.substr(r.at);
}
