// Slot lines: the slot word, the full-width number, and the slot's time, comment or dashes.
#include "sysmenu/slot_texts.h"

#include <algorithm>
#include <cstdio>

#include "platform/codepage.h"
#include "script/shift_jis.h"

namespace {

constexpr char kFullWidthSpace[] = "\x81\x40";

// Every ASCII digit becomes its full-width digit and every ASCII space a full-width space; neither byte can be
// the second byte of a double-byte character, so the kanji of the format are left alone.
std::string WidenDigitsAndSpaces(std::string_view sjis) {
  std::string out;
  for (char c : sjis) {
    if (c >= '0' && c <= '9') out += FullWidthNumber(c - '0');
    else if (c == ' ') out += kFullWidthSpace;
    else out += c;
  }
  return out;
}

std::string WrittenAt(const SlotStamp& t) {
  char ascii[64];
  std::snprintf(ascii, sizeof ascii, "%2d月%2d日%2d時%02d分", t.month, t.day, t.hour, t.minute);
  return WidenDigitsAndSpaces(Utf8ToSjis(ascii));
}

// At most `limit` bytes, never half a double-byte character.
std::string CutAtCharacter(std::string_view sjis, size_t limit) {
  size_t end = 0;
  while (end < sjis.size()) {
    size_t width = IsSjisLeadByte(sjis[end]) && end + 1 < sjis.size() ? 2 : 1;
    if (end + width > limit) break;
    end += width;
  }
  return std::string(sjis.substr(0, end));
}

}  // namespace

std::string FullWidthNumber(int32_t n) {
  if (n < 0) return {};
  std::string digits = std::to_string(n);
  std::string out;
  for (char d : digits) {
    out += '\x82';
    out += static_cast<char>(0x4F + (d - '0'));  // "０" is 0x82 0x4F
  }
  return out;
}

std::string SlotLine(std::string_view slotWordSjis, int32_t number, int32_t count, const SlotSummary& slot) {
  std::string line(slotWordSjis);
  if (count > 9 && number <= 9) line += kFullWidthSpace;
  line += FullWidthNumber(number);
  line += kFullWidthSpace;
  if (slot.hasData && !slot.commentSjis.empty()) line += CutAtCharacter(slot.commentSjis, kSlotCommentShownBytes);
  else if (slot.hasData && slot.timeKnown) line += WrittenAt(slot.written);
  else line += Utf8ToSjis("－－－－－－－－－－－－");  // empty, or a file whose time cannot be read
  return line;
}

std::string SlotLabel(std::string_view slotWordSjis, std::string_view lineSjis, int32_t count) {
  size_t length = slotWordSjis.size() + (count < 10 ? 2 : 4);
  return std::string(lineSjis.substr(0, std::min(length, lineSjis.size())));
}
