// PrintText: one display line into the message window, in two-byte units, with waits, ruby, colours and hooks.
#include "text/printer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "graphics/scene.h"
#include "text/click_cursor.h"
#include "script/input.h"
#include "script/engine_hooks.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/loader.h"
#include "script/saturate.h"
#include "script/variables.h"
#include "graphics/glyphs.h"
#include "text/lookback.h"
#include "text/message_window.h"
#include "script/shift_jis.h"

TextHooks textHooks;
PrinterState printer;

namespace {

constexpr int kLookAheadUnits = 128;

// One call of PrintText: the pen and the flags that live for one display line.
struct LineState {
  const char* text = nullptr;
  int32_t length = 0;
  const int32_t* scriptOffsets = nullptr;  // a display line of the script: where each byte came from
  int32_t index = 0;
  // Pixel positions are 64-bit: `locate`, `setwindow` and `rubyon` take any number, and a pen far off is an
  // error at the glyph, not an overflow on the way there.
  int64_t penX = 0, penY = 0;
  bool instant = false;       // display mode of this line
  bool lineInstant = false;   // the rest of this line without delays
  bool pageCleared = false;
  bool underscore = false;
  bool rubyApplies = false;
  int32_t rubyW = 0, rubyH = 0;
  int rubyState = 0;          // 0 normal, 1 base, 2 ruby text, 3 after a group
  int32_t rubyStartIndex = 0;
  int64_t rubyStartX = 0, rubyStartY = 0;
  int64_t rubySpread = 0;
  int64_t rubyArea = 0;
  bool drewGlyph = false;
};

struct LookAhead {
  char chars[kLookAheadUnits][2];
  int count = 0;
  bool waitFollows = false;
};

int32_t SpeedNow() {
  const MessageWindow& w = messageWindow;
  return w.textSpeed == -1 ? w.speedTable[std::clamp(w.menuSpeed, 0, 2)] : w.textSpeed;
}

bool ContainsUnit(const OwnedString& list, const char unit[2]) {
  const char* s = list.c_str();
  size_t n = list.size();
  for (size_t i = 0; i + 1 < n; i += 2) {
    if (s[i] == unit[0] && s[i + 1] == unit[1]) return true;
  }
  return false;
}

// The top-left pixel of the cell at (column, line), before any ruby offset.
int64_t CellLeft(const MessageWindow& w) {
  return !w.vertical ? w.textLeft + int64_t{w.column} * w.cellWidth
                     : w.textLeft + (int64_t{w.charsPerLine} - w.line - 1) * w.cellWidth;
}
int64_t CellTop(const MessageWindow& w) {
  return w.textTop + int64_t{w.vertical ? w.column : w.line} * w.cellHeight;
}
int64_t RubyOffset(const LineState& s, int32_t font, int32_t cell) {
  return s.rubyApplies ? int64_t{cell} - font : 0;
}

void PlacePenAfterWrap(LineState& s) {
  const MessageWindow& w = messageWindow;
  s.penX = CellLeft(w);
  s.penY = CellTop(w);
  if (!w.vertical) {
    if (s.rubyApplies && printer.rubyPerLine) {
      s.penY = w.textTop + int64_t{w.line} * (int64_t{w.cellHeight} + s.rubyH) + s.rubyH;
    } else {
      s.penY += RubyOffset(s, w.fontHeight, w.cellHeight);
    }
  } else {
    s.penX -= RubyOffset(s, w.fontWidth, w.cellWidth);
  }
}

// The pen on the cell of the print position, as a display line starts.
void PlacePenAtPosition(LineState& s) {
  const MessageWindow& w = messageWindow;
  s.penX = CellLeft(w);
  s.penY = CellTop(w);
  if (!w.vertical) {
    if (s.rubyApplies) s.penY += RubyOffset(s, w.fontHeight, w.cellHeight) + (printer.rubyPerLine ? s.rubyH : 0);
  } else {
    s.penX -= RubyOffset(s, w.fontWidth, w.cellWidth);
  }
}

void Wrap(LineState& s) {
  printer.replayJustWrapped = true;
  WrapLine();
  ApplyIndent();
  PlacePenAfterWrap(s);
}

LookAhead LookAheadFrom(const LineState& s, int32_t from) {
  LookAhead ahead;
  int ruby = s.rubyState == 3 ? 0 : s.rubyState;
  int units = 0;
  for (int32_t i = from; i < s.length && units < kLookAheadUnits; ++units) {
    unsigned char c = static_cast<unsigned char>(s.text[i]);
    if (c == '\0') break;
    if ((c == '@' || c == '\\') && ahead.count == 0) ahead.waitFollows = true;
    if (c == '(') ruby = 1;
    else if (c == '/' && ruby == 1) ruby = 2;
    else if (c == ')') ruby = 0;
    if (IsSjisLeadByte(c) && i + 1 < s.length) {
      if (ruby == 1) {
        const char* noEnd = printer.noEndChars.c_str();
        if (printer.noEndChars.size() >= 2) std::memcpy(ahead.chars[ahead.count++], noEnd, 2);
      } else if (ruby != 2) {
        std::memcpy(ahead.chars[ahead.count++], s.text + i, 2);
      }
      i += 2;
      if (ahead.count == kLookAheadUnits) break;
    } else {
      ++i;
    }
  }
  return ahead;
}

// With textgosub a display line ends at its first @ or \, and the script line goes on after it: when that wait
// was skipped (an underscore before it, page skip, page-at-a-time mode), so does the printed line.
bool ScriptLineContinues(const LineState& s) {
  return s.scriptOffsets != nullptr && TextgosubActive() && CursorByte() != '\n' && CursorByte() != '\0';
}

// The text of this line goes on in a later call: after a final "/", or after a wait that ended the display line.
bool LineContinuesLater(const LineState& s) {
  return (s.length > 0 && s.text[s.length - 1] == '/' && s.rubyState != 1) || ScriptLineContinues(s);
}

void BreakLineIfNeeded(LineState& s, const LookAhead& ahead) {
  const MessageWindow& w = messageWindow;
  int k = 0;
  if (!printer.kinsokuOff) {
    while (k + 1 < ahead.count &&
           (ContainsUnit(printer.noEndChars, ahead.chars[k]) || ContainsUnit(printer.noStartChars, ahead.chars[k + 1]))) {
      ++k;
    }
  }
  bool beyond = !w.vertical
                    ? s.penX + int64_t{k} * w.cellWidth > w.textLeft + (int64_t{w.charsPerLine} - 1) * w.cellWidth
                    : s.penY + int64_t{k} * w.cellHeight > w.textTop + (int64_t{w.lineCount} - 1) * w.cellHeight;
  if (!beyond) return;
  if (ahead.count > 0 || LineContinuesLater(s)) {
    Wrap(s);
    return;
  }
  // The unit filled the line and no character follows in this line of text. On the page's last line there is
  // no next line to go to, and a page wait may come next: the wrap is left to the line's end. Elsewhere the
  // next line of text starts a line of its own, so it gets no indent.
  if (w.line + 1 >= (w.vertical ? w.charsPerLine : w.lineCount)) return;
  printer.replayJustWrapped = true;
  WrapLine();
  PlacePenAfterWrap(s);
}

// Character delay of timed mode; a click, the skip key or Enter makes the rest of the line instant.
void CharacterDelay(LineState& s, uint32_t t0) {
  uint32_t deadline = t0 + static_cast<uint32_t>(SpeedNow());
  while (static_cast<int32_t>(deadline - ClockMs()) > 0 && !s.lineInstant && !input.skipMode) {
    bool handled = PumpMessages(5);
    bool enter = input.lastMessage == MessageKind::Char && input.lastParam == '\r';
    if ((handled && input.clickFlag) || IsSkipKeyDown() || (handled && enter)) {
      if (printer.clickPageSkip) printer.pageSkip = true;
      s.lineInstant = true;
    } else {
      AdvanceAnimations();  // animated sprites go on while the text is printed
    }
  }
}

// A glyph goes into the window's text layer, or to the text sprite being built.
void PlaceGlyph(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* coverage) {
  if (printer.glyphSink != nullptr) printer.glyphSink(x, y, width, height, coverage);
  else DrawGlyph(x, y, width, height, coverage);
}

void PrintUnit(LineState& s, const char unit[2]) {
  MessageWindow& w = messageWindow;
  if (w.textMode == 0 && !printer.replaying) ReportError("エラー！", "textmodeが非表示設定なのに文字を書こうとしました。");
  printer.replayJustWrapped = false;
  if (printer.glyphSink == nullptr &&
      (s.penX < 0 || s.penY < 0 || s.penX + w.fontWidth >= screenWidth || s.penY + w.fontHeight >= screenHeight ||
       s.penX < w.frameLeft || s.penY < w.frameTop || s.penX + w.fontWidth >= w.frameRight ||
       s.penY + w.fontHeight >= w.frameBottom)) {
    // An old page laid out again under other settings may not fit: what falls outside is not drawn.
    if (printer.replaying) return;
    ReportError("エラー！", "文字がウィンドウからはみ出ました");
  }
  // Inside the screen now (a glyph sink takes any position, saturated).
  const int32_t x = SaturateToInt32(s.penX), y = SaturateToInt32(s.penY);
  RecordPageText(std::string_view(unit, 2));
  bool skipping = input.skipMode || IsSkipKeyDown();
  uint32_t t0 = ClockMs();
  const uint8_t* coverage = GlyphCoverage(w.pageFontName.view(), w.fontWidth, w.fontHeight, w.bold > 0,
                                          w.vertical != 0, unit);
  PlaceGlyph(x, y, GlyphBoxSize(w.fontWidth), GlyphBoxSize(w.fontHeight), coverage);
  textHooks.pageHasText = true;
  s.drewGlyph = true;
  // Timed display shows each glyph as it is drawn, also while skipping: only the line's end and the waits show
  // the window in instant display.
  if (!s.instant) {
    // The box grows by the shadow's offset, in whichever direction it points, so the shadow shows with the glyph.
    int32_t dx = w.shadow && w.shadeOffsetSet ? w.shadeOffsetX : 0;
    int32_t dy = w.shadow && w.shadeOffsetSet ? w.shadeOffsetY : 0;
    ShowScreenArea(SaturateToInt32(int64_t{x} + std::min(dx, 0)), SaturateToInt32(int64_t{y} + std::min(dy, 0)),
                   SaturateToInt32(int64_t{x} + w.fontWidth + std::max(dx, 0)),
                   SaturateToInt32(int64_t{y} + w.fontHeight + std::max(dy, 0)));
    if (!printer.pageSkip && !skipping) CharacterDelay(s, t0);
  }
}

void DrawRubyText(LineState& s, int32_t rubyFrom, int32_t rubyTo) {
  MessageWindow& w = messageWindow;
  int32_t r = (rubyTo - rubyFrom) / 2;
  if (r <= 0) return;
  std::string_view face = printer.rubyFontName.empty() ? w.pageFontName.view() : printer.rubyFontName.view();
  if (!w.vertical) {
    int64_t p = 2 * s.rubyArea / (2 * r + 1);
    int64_t top = s.rubyStartY - s.rubyH;
    for (int32_t k = 0; k < r; ++k) {
      int64_t x = s.rubyStartX + p * k + (p > s.rubyW ? (p - s.rubyW) / 2 : 0);
      const uint8_t* cov = GlyphCoverage(face, s.rubyW, s.rubyH, true, false, s.text + rubyFrom + 2 * k);
      PlaceGlyph(SaturateToInt32(x), SaturateToInt32(top), GlyphBoxSize(s.rubyW), GlyphBoxSize(s.rubyH), cov);
    }
    // Timed display shows glyph boxes one by one; the ruby band above the base is shown here.
    if (!s.instant) {
      ShowScreenArea(SaturateToInt32(s.rubyStartX), SaturateToInt32(top),
                     SaturateToInt32(s.rubyStartX + s.rubyArea + s.rubyW), SaturateToInt32(s.rubyStartY));
    }
  } else {
    int64_t step = std::max<int64_t>(s.rubyH, s.rubyArea / r / 2);
    for (int32_t k = 0; k < r; ++k) {
      const uint8_t* cov = GlyphCoverage(face, s.rubyW, s.rubyH, true, true, s.text + rubyFrom + 2 * k);
      PlaceGlyph(SaturateToInt32(s.rubyStartX + w.fontWidth), SaturateToInt32(s.rubyStartY + step * k),
                GlyphBoxSize(s.rubyW), GlyphBoxSize(s.rubyH), cov);
    }
  }
}

void StartRuby(LineState& s) {
  MessageWindow& w = messageWindow;
  RecordPageText("(");
  int32_t slash = s.index + 1;
  while (slash < s.length && s.text[slash] != '/' && s.text[slash] != ')') ++slash;
  int32_t close = slash;
  while (close < s.length && s.text[close] != ')') ++close;
  int32_t b = (slash - s.index - 1) / 2;
  int32_t r = (close - slash - 1) / 2;
  if (!w.vertical) {
    int64_t width = int64_t{r} * s.rubyW;
    int64_t lineEnd = w.textLeft + int64_t{w.cellWidth} * w.charsPerLine;
    if (width <= int64_t{b} * w.cellWidth) {
      if (s.penX + (b + int64_t{1}) * w.cellWidth >= lineEnd) Wrap(s);
      s.rubySpread = 0;
    } else {
      if (s.penX + w.cellWidth + width >= lineEnd) Wrap(s);
      s.rubySpread = width - int64_t{b} * w.fontWidth;
    }
    s.rubyStartX = s.penX;
    s.rubyStartY = s.penY;
    s.penX += s.rubySpread / 2;
  } else {
    s.rubySpread = std::max<int64_t>(0, int64_t{r} * s.rubyH - int64_t{b} * w.fontHeight);
    s.rubyStartX = s.penX;
    s.rubyStartY = s.penY;
    s.penY += s.rubySpread / 2;
  }
  s.rubyStartIndex = s.index;
  s.rubyState = 1;
  ++s.index;
}

void EndRuby(LineState& s) {
  MessageWindow& w = messageWindow;
  RecordPageText(")");
  int32_t slash = s.rubyStartIndex;
  while (slash < s.index && s.text[slash] != '/') ++slash;
  if (w.cellWidth > 0) w.column = SaturateToInt32(w.column + s.rubySpread / w.cellWidth);
  if (!w.vertical) s.penX += s.rubySpread / 2;
  else s.penY += s.rubySpread / 2;
  s.rubyState = 3;
  if (slash < s.index) DrawRubyText(s, slash + 1, s.index);
  s.rubySpread = 0;
  ++s.index;
}

int32_t ReadDigitsAt(LineState& s) {
  int64_t value = 0;
  while (s.index < s.length && s.text[s.index] >= '0' && s.text[s.index] <= '9') {
    value = std::min<int64_t>(value * 10 + (s.text[s.index] - '0'), INT32_MAX);
    ++s.index;
  }
  return static_cast<int32_t>(value);
}

[[noreturn]] void BadBraces() { ReportError("エラー", "表示文中の{}の指定が間違っています。"); }

void RunInlineAssignments(LineState& s) {
  ++s.index;  // '{'
  auto skipSpace = [&] {
    while (s.index < s.length && (s.text[s.index] == ' ' || s.text[s.index] == '\t' || s.text[s.index] == '\n')) {
      ++s.index;
    }
  };
  for (;;) {
    skipSpace();
    if (s.index >= s.length) BadBraces();
    char kind = s.text[s.index];
    if (kind == '}') {
      ++s.index;
      return;
    }
    if (kind != '%' && kind != '$') BadBraces();
    ++s.index;
    int32_t number = ReadDigitsAt(s);
    if (number < 0 || number >= kVariableCount) BadBraces();
    skipSpace();
    if (s.index >= s.length || s.text[s.index] != ',') BadBraces();
    ++s.index;
    skipSpace();
    if (kind == '%') {
      bool negative = s.index < s.length && s.text[s.index] == '-';
      if (negative) ++s.index;
      int32_t value = ReadDigitsAt(s);
      variables.numeric[number] = negative ? -value : value;
    } else {
      int32_t start = s.index;
      while (s.index < s.length && s.text[s.index] != ',' && s.text[s.index] != '}') {
        s.index += IsSjisLeadByte(s.text[s.index]) && s.index + 1 < s.length ? 2 : 1;
      }
      variables.text[number].Assign(std::string_view(s.text + start, static_cast<size_t>(s.index - start)));
    }
    skipSpace();
    if (s.index < s.length && s.text[s.index] == ',') ++s.index;
  }
}

void StartTextButton(LineState& s) {
  ++s.index;
  bool hasNumber = s.index < s.length && s.text[s.index] >= '0' && s.text[s.index] <= '9';
  int32_t number = hasNumber ? ReadDigitsAt(s) : printer.nextTextButton;
  if (!hasNumber && printer.nextTextButton < INT32_MAX) ++printer.nextTextButton;
  if (printer.textButtonCount >= kTextButtonLimit) return;
  TextButtonRecord& record = printer.textButtons[printer.textButtonCount];
  record = TextButtonRecord{};
  record.number = number;
  record.left = SaturateToInt32(s.penX);
  record.top = SaturateToInt32(s.penY);
  int n = 0;
  for (int32_t i = s.index; i + 1 < s.length && s.text[i] != '>' && n + 2 < static_cast<int>(sizeof record.text); i += 2) {
    record.text[n++] = s.text[i];
    record.text[n++] = s.text[i + 1];
  }
  record.text[n] = '\0';
  int32_t c = printer.linkColour;
  messageWindow.textColour[0] = static_cast<uint8_t>(c >> 16);
  messageWindow.textColour[1] = static_cast<uint8_t>(c >> 8);
  messageWindow.textColour[2] = static_cast<uint8_t>(c);
}

void EndTextButton(LineState& s, const uint8_t savedColour[3]) {
  ++s.index;
  const MessageWindow& w = messageWindow;
  if (printer.textButtonCount < kTextButtonLimit) {
    TextButtonRecord& record = printer.textButtons[printer.textButtonCount];
    record.right = SaturateToInt32(s.penX - 1 < w.textLeft ? w.textLeft + int64_t{w.cellWidth} * w.charsPerLine - 1
                                                            : s.penX - 1);
    record.commands.Assign("");  // the button's command slot starts empty; its text stays for the button wait
    ++printer.textButtonCount;
  }
  std::memcpy(messageWindow.textColour, savedColour, 3);
}

// A replayed page holds only units, ruby markup and line feeds: every other control byte is part of a unit.
enum class ReplayByte { LineBreak, Markup, Unit };

ReplayByte ClassifyReplayByte(LineState& s, unsigned char c) {
  if (c == '\n' || c == '\\') {
    // A recorded line feed right after an automatic wrap is that wrap's own record.
    if (!printer.replayJustWrapped) {
      WrapLine();
      PlacePenAfterWrap(s);
    }
    printer.replayJustWrapped = false;
    ++s.index;
    return ReplayByte::LineBreak;
  }
  if (c == '(' || c == ')' || (c == '/' && s.rubyState == 1)) return ReplayByte::Markup;
  return ReplayByte::Unit;
}

enum class WaitResult { Continue, ReturnFromPrint };

WaitResult RunWait(LineState& s, bool page) {
  MessageWindow& w = messageWindow;
  if (page) {
    printer.pageSkip = false;
    w.vertical = w.verticalRequested;
  } else if (printer.pageSkip) {
    return WaitResult::Continue;
  }
  if (s.instant) ShowScreenArea(w.frameLeft, w.frameTop, w.frameRight, w.frameBottom);
  if (w.textMode == 0 || (!page && printer.pageWaitOnly)) return WaitResult::Continue;
  s.lineInstant = false;
  if (TextgosubActive()) {
    printer.hookWaitPending = true;
    printer.hookWaitWasPage = page;
    if (!page) printer.clickAtLineEnd = CursorByte() == '\n';
    CallSubroutine(scriptCursor, textHooks.textgosubLabel.view(), "textgosub処理のせいでスタックが溢れました。");
    interpreter.savePointFlag = false;
    return WaitResult::ReturnFromPrint;
  }
  PlaceWaitCursor(page ? 2 : 1, SaturateToInt32(s.penX), SaturateToInt32(s.penY));
  if (engineHooks.waitForClick != nullptr) engineHooks.waitForClick();
  if (WaitMustEnd()) return WaitResult::ReturnFromPrint;
  if (page) {
    CommitPage();
    ClearPage();
    // The new page goes on from its first cell as a new line would: in vertical writing that is the rightmost
    // column, and with ruby the base line lies below the ruby band.
    PlacePenAtPosition(s);
    s.pageCleared = true;
  }
  return WaitResult::Continue;
}

void MaybeAutomaticWait(LineState& s, const char unit[2], const LookAhead& ahead, bool& waitNow, bool& pageWait) {
  waitNow = false;
  if (printer.clickstrChars.empty()) return;
  if ((ahead.count > 0 && ContainsUnit(printer.clickstrChars, ahead.chars[0])) || ahead.waitFollows) return;
  if (!ContainsUnit(printer.clickstrChars, unit) || s.underscore) return;
  const MessageWindow& w = messageWindow;
  if (TextgosubActive()) {
    // The hook returns to the script just after the unit, and the rest of the line is read again from there.
    // Expanded variables make the display line longer than the script text, so the place comes from the
    // line's offsets. Text that has no such place (puttext, or the middle of an expanded variable) gets no
    // automatic wait rather than being lost or printed twice.
    if (s.scriptOffsets == nullptr) return;
    if (s.index < s.length && s.scriptOffsets[s.index] == s.scriptOffsets[s.index - 1]) return;
    scriptCursor = s.scriptOffsets[s.index];
  }
  waitNow = true;
  pageWait = !(w.line < int64_t{w.lineCount} - printer.pageMargin);
}

}  // namespace

void ResetPrinterForPass() {
  printer = PrinterState{};
  printer.noStartChars.Assign(Utf8ToSjis("、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』"));
  printer.noEndChars.Assign(Utf8ToSjis("（［｛「『"));
}

void ResetPrinterForStart() {
  printer.kinsokuOff = false;
  printer.pageSkip = false;
  printer.hookWaitPending = false;
  printer.textButtonCount = 0;
  printer.nextTextButton = printer.textButtonFirst;
}

void ResetPageTextState() {
  printer.textButtonCount = 0;
  printer.nextTextButton = printer.textButtonFirst;
  printer.pageSkip = false;
  textHooks.pageHasText = false;
}

void LineFeed() {
  RecordPageText("\n");
  WrapLine();
}

void WrapLine() {
  MessageWindow& w = messageWindow;
  if (w.line < INT32_MAX) ++w.line;
  w.column = 0;
  if (w.line >= (w.vertical ? w.charsPerLine : w.lineCount) && !printer.replaying) {
    ReportError("エラー", "文字が枠をはみ出してしまいました。");
  }
}

void ApplyIndent() {
  MessageWindow& w = messageWindow;
  // A replayed page carries its indent as recorded spaces.
  if (w.indent <= 0 || printer.replaying) return;
  RecordPageText("\n");
  // More spaces than a page holds would only be dropped, however large the indent.
  const int32_t spaces = std::min(w.indent, kPageTextLimit / 2);
  for (int32_t i = 0; i < spaces; ++i) RecordPageText("\x81\x40");
  w.column = SaturateToInt32(int64_t{w.column} + w.indent);
}

void FinishHookWait() {
  if (!printer.hookWaitPending) return;
  printer.hookWaitPending = false;
  MessageWindow& w = messageWindow;
  if (printer.hookWaitWasPage) {
    w.column = w.line = 0;
    CommitPage();
    ClearPage();
  } else if (printer.clickAtLineEnd && w.column != 0) {
    LineFeed();
  }
}

void PrintText(std::string_view line, const int32_t* scriptOffsets) {
  if (!printer.replaying && engineHooks.logDisplayedText != nullptr) engineHooks.logDisplayedText(line);
  MessageWindow& w = messageWindow;

  std::string buffer(line);  // a private copy: waits may run script code that changes the caller's text
  LineState s;
  s.text = buffer.c_str();
  s.length = static_cast<int32_t>(buffer.size());
  s.scriptOffsets = scriptOffsets;
  s.rubyApplies = printer.rubyAlways || (printer.rubyPerLine && buffer.find('(') != std::string::npos);
  if (s.rubyApplies) {
    s.rubyW = printer.rubyWidth == -1 ? w.fontWidth / 2 : printer.rubyWidth;
    s.rubyH = printer.rubyWidth == -1 ? w.fontHeight / 2 : printer.rubyHeight;
  }
  if (w.column == 0 && w.line == 0) w.vertical = w.verticalRequested;
  printer.lineCharCount = s.length / 2;
  PlacePenAtPosition(s);
  if (std::max(w.frameLeft, 0) > std::min(w.frameRight, screenWidth - 1) ||
      std::max(w.frameTop, 0) > std::min(w.frameBottom, screenHeight - 1)) {
    return;
  }
  if (!w.windowShown && !printer.replaying) ShowMessageWindow();
  s.instant = SpeedNow() == 0 || printer.replaying;
  uint8_t buttonSavedColour[3];
  std::memcpy(buttonSavedColour, w.textColour, 3);

  for (;;) {
    unsigned char c = s.index < s.length ? static_cast<unsigned char>(s.text[s.index]) : 0;
    if (c == 0) {
      if (!s.pageCleared && w.column != 0 && !printer.replaying && !ScriptLineContinues(s)) LineFeed();
      break;
    }
    if (s.rubyState == 2 && c != ')' && c != '/') {
      // Ruby text is recorded, not drawn: the group's end draws it.
      int32_t n = IsSjisLeadByte(c) || c >= 0x20 ? 2 : 1;
      if (s.index + n > s.length) n = s.length - s.index;
      RecordPageText(std::string_view(s.text + s.index, static_cast<size_t>(n)));
      s.index += n;
      continue;
    }
    ReplayByte replay = printer.replaying ? ClassifyReplayByte(s, c) : ReplayByte::Markup;
    if (replay == ReplayByte::LineBreak) continue;
    if (replay == ReplayByte::Markup) switch (c) {
      case '\t':
      case ' ':
        ++s.index;
        continue;
      case '!': {
        char next = s.index + 1 < s.length ? s.text[s.index + 1] : '\0';
        if (next == 's' && s.index + 2 < s.length && s.text[s.index + 2] == 'd') {
          w.textSpeed = w.speedItemInMenu ? w.speedTable[0] : -1;
          s.index += 3;
        } else if (next == 's' || next == 'w' || next == 'd') {
          s.index += 2;
          int32_t n = ReadDigitsAt(s);
          if (next == 's') w.textSpeed = n;
          else if (engineHooks.waitMilliseconds != nullptr) engineHooks.waitMilliseconds(n, next == 'd');
        } else {
          ++s.index;
        }
        if (next == 's') {
          // A line that turns timed shows what it drew at once before its next glyph arrives by itself.
          bool nowInstant = SpeedNow() == 0;
          if (s.instant && !nowInstant && s.drewGlyph) {
            ShowScreenArea(w.frameLeft, w.frameTop, w.frameRight, w.frameBottom);
          }
          s.instant = nowInstant;
        }
        continue;
      }
      case '#': {
        char hex[7] = {};
        for (int i = 0; i < 6; ++i) hex[i] = s.index + 1 + i < s.length ? s.text[s.index + 1 + i] : '\0';
        uint32_t colour = ParseColor(hex);
        w.textColour[0] = static_cast<uint8_t>(colour >> 16);
        w.textColour[1] = static_cast<uint8_t>(colour >> 8);
        w.textColour[2] = static_cast<uint8_t>(colour);
        std::memcpy(buttonSavedColour, w.textColour, 3);
        s.index += 7;
        continue;
      }
      case '&': {
        ++s.index;
        int32_t n = std::min(ReadDigitsAt(s), 255);
        uint32_t colour = static_cast<uint32_t>(w.colourTable[n]);
        w.textColour[0] = static_cast<uint8_t>(colour >> 16);
        w.textColour[1] = static_cast<uint8_t>(colour >> 8);
        w.textColour[2] = static_cast<uint8_t>(colour);
        std::memcpy(buttonSavedColour, w.textColour, 3);
        continue;
      }
      case '(':
        StartRuby(s);
        continue;
      case '/':
        if (s.rubyState == 1) {
          RecordPageText("/");
          s.rubyArea = (int64_t{s.index - s.rubyStartIndex} * w.cellWidth) / 2 + s.rubySpread;
          s.rubyState = 2;
          ++s.index;
          continue;
        }
        if (s.index + 1 < s.length) ReportError("エラー", "表示文中の、/の次は改行文字でなければなりません。");
        if (s.instant && s.drewGlyph) ShowScreenArea(w.frameLeft, w.frameTop, w.frameRight, w.frameBottom);
        return;
      case ')':
        EndRuby(s);
        continue;
      case '<':
        StartTextButton(s);
        continue;
      case '>':
        EndTextButton(s, buttonSavedColour);
        continue;
      case '@':
      case '\\':
        ++s.index;
        if (RunWait(s, c == '\\') == WaitResult::ReturnFromPrint) return;
        continue;
      case '_': {
        s.underscore = true;
        ++s.index;
        if (s.index < s.length && (s.text[s.index] == '@' || s.text[s.index] == '\\')) ++s.index;
        continue;
      }
      case '{':
        RunInlineAssignments(s);
        continue;
      default:
        break;
    }
    if (s.index + 1 >= s.length) {
      // An unpaired last byte is not drawn; the line still ends as every line does.
      if (w.column != 0 && !printer.replaying && !ScriptLineContinues(s)) LineFeed();
      break;
    }
    char unit[2] = {s.text[s.index], s.text[s.index + 1]};
    PrintUnit(s, unit);
    LookAhead ahead = LookAheadFrom(s, s.index + 2);
    if (!w.vertical) s.penX += w.cellWidth;
    else s.penY += w.cellHeight;
    if (w.column < INT32_MAX) ++w.column;
    BreakLineIfNeeded(s, ahead);
    s.index += 2;
    bool waitNow = false, pageWait = false;
    if (!printer.replaying) MaybeAutomaticWait(s, unit, ahead, waitNow, pageWait);
    s.underscore = false;
    if (waitNow && RunWait(s, pageWait) == WaitResult::ReturnFromPrint) return;
  }
  if (s.instant && s.drewGlyph && !printer.replaying) {
    ShowScreenArea(w.frameLeft, w.frameTop, w.frameRight, w.frameBottom);
  }
}
