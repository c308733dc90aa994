// What self-voicing says and when: the page's text gathered from the printer's record and said at each wait for
// the player, highlighted lines as they light up.
#include "text/self_voicing.h"

#include "platform/codepage.h"
#include "platform/speech.h"
#include "script/shift_jis.h"
#include "text/lookback.h"

SelfVoicing selfVoicing;

namespace {

// A script that prints without ever waiting must not grow the buffer without end: what passes this is not said.
constexpr size_t kUnspokenLimit = 64 * 1024;

constexpr std::string_view kFullWidthSpace = "\x81\x40";

bool IsBlank(std::string_view unit) {
  return unit == " " || unit == "\t" || unit == "\n" || unit == "\r" || unit == kFullWidthSpace;
}

size_t UnitLength(std::string_view text, size_t i) {
  return IsSjisLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
}

// The position of the single byte `c` at or after `from`, stepping by characters; npos when absent.
size_t FindByte(std::string_view text, size_t from, char c) {
  for (size_t i = from; i < text.size(); i += UnitLength(text, i)) {
    if (text[i] == c) return i;
  }
  return std::string_view::npos;
}

void Say(std::string_view sjis, bool interrupt) {
  std::string spoken = SpokenForm(sjis);
  if (spoken.empty()) return;
  Speak(spoken, interrupt);
}

}  // namespace

std::string SpokenForm(std::string_view sjis) {
  std::string out;
  bool blankPending = false;
  auto add = [&](std::string_view unit) {
    if (IsBlank(unit)) {
      blankPending = !out.empty();
      return;
    }
    if (blankPending) out += ' ';
    blankPending = false;
    out.append(unit);
  };
  for (size_t i = 0; i < sjis.size();) {
    // The printer records a ruby group as "(base/reading)": the reading is what the author wants heard.
    if (sjis[i] == '(') {
      size_t slash = FindByte(sjis, i + 1, '/');
      size_t close = slash == std::string_view::npos ? slash : FindByte(sjis, slash + 1, ')');
      if (close != std::string_view::npos && FindByte(sjis.substr(0, slash), i + 1, ')') == std::string_view::npos) {
        std::string_view reading = sjis.substr(slash + 1, close - slash - 1);
        std::string_view spoken = reading.empty() ? sjis.substr(i + 1, slash - i - 1) : reading;
        for (size_t k = 0; k < spoken.size(); k += UnitLength(spoken, k)) add(spoken.substr(k, UnitLength(spoken, k)));
        i = close + 1;
        continue;
      }
    }
    size_t n = UnitLength(sjis, i);
    add(sjis.substr(i, n));
    i += n;
  }
  return SjisToUtf8(out);
}

void SetSelfVoicing(bool on) {
  if (on == selfVoicing.on) return;
  if (!on) {
    Speak("読み上げを終わります", true);
    selfVoicing = SelfVoicing{};
    return;
  }
  selfVoicing.on = true;
  selfVoicing.unspoken.clear();
  Speak("読み上げを始めます", true);
  Say(std::string_view(textLog.pageText, static_cast<size_t>(textLog.pageLength)), false);
  selfVoicing.lastWasItem = false;
}

void NotePrintedText(std::string_view sjis) {
  if (!selfVoicing.on || selfVoicing.unspoken.size() + sjis.size() > kUnspokenLimit) return;
  selfVoicing.unspoken.append(sjis);
}

void DiscardUnspokenText() { selfVoicing.unspoken.clear(); }

void SpeakUnspokenText() {
  if (!selfVoicing.on || selfVoicing.unspoken.empty()) return;
  std::string text;
  text.swap(selfVoicing.unspoken);
  Say(text, true);
  selfVoicing.lastWasItem = false;
}

void SpeakPage(std::string_view sjis) {
  if (!selfVoicing.on) return;
  Say(sjis, true);
  selfVoicing.lastWasItem = false;
}

void SpeakHighlighted(std::string_view sjis) {
  if (!selfVoicing.on) return;
  Say(sjis, selfVoicing.lastWasItem);
  selfVoicing.lastWasItem = true;
}

void SpeakMenuText(std::string_view sjis) {
  if (!selfVoicing.on) return;
  Say(sjis, false);
  selfVoicing.lastWasItem = false;
}

void SpeakNotice(std::string_view utf8) {
  if (!selfVoicing.on) return;
  Speak(utf8, true);
  selfVoicing.lastWasItem = false;
}
