// The button table and WaitForButton: hit testing, hover drawing, the key reports and the ends of the wait.
#include "interaction/buttons.h"

#include <algorithm>
#include <cstring>

#include "graphics/composition.h"
#include "graphics/dirty_rect.h"
#include "graphics/effects.h"
#include "graphics/scene.h"
#include "interaction/choices.h"
#include "script/input.h"
#include "interaction/key_reports.h"
#include "script/engine_hooks.h"
#include "interaction/wait_hooks.h"
#include "interaction/wait_settings.h"
#include "interaction/waits.h"
#include "platform/clock.h"
#include "script/error.h"
#include "script/interpreter.h"
#include "script/loader.h"
#include "text/draw_text_item.h"
#include "text/lookback.h"
#include "text/message_window.h"
#include "text/printer.h"

ButtonState buttons;
Surface buttonPicture;

namespace {

constexpr uint32_t kPassSleepMs = 5;
constexpr uint32_t kSaveGlobalsAfterMs = 1000;
constexpr uint32_t kPageKeyHoldMs = 125;

bool IsCselButton(const ButtonEntry& e) { return e.srcX < 0; }
bool IsCommandButton(const ButtonEntry& e) { return e.srcX >= 0 && e.srcY <= kCommandButtonBase; }
bool IsSpriteButton(const ButtonEntry& e) { return e.srcX >= 0 && e.srcY < 0 && e.srcY > kCommandButtonBase; }

// The sprite a sprite or command button stands over; -1 for the other kinds or a number beyond the table.
int32_t ButtonSprite(const ButtonEntry& e) {
  int32_t n = IsCommandButton(e) ? kCommandButtonBase - e.srcY : IsSpriteButton(e) ? kSpriteButtonBase - e.srcY : -1;
  return n >= 0 && n < kSpriteCount ? n : -1;
}

void SetSpriteCell(int32_t n, int32_t cell) {
  if (n < 0) return;
  Surface& s = scene.sprites[n].surface;
  if (!s.HasPicture()) return;
  s.currentCell = std::min(cell, std::max(s.cellCount - 1, 0));
  DirtySprite(n);
}

// The pixel of the sprite's current cell under the pointer is not transparent.
bool SpritePixelOpaque(int32_t n, int32_t px, int32_t py) {
  const Sprite& sprite = scene.sprites[n];
  const Surface& s = sprite.surface;
  if (!s.HasPicture()) return false;
  const DibImage& im = s.image;
  const int32_t cellW = s.CellWidth();
  // 64 bits: a sprite moved far off after its button was defined is still a valid position.
  const int64_t dx = int64_t{px} - sprite.x, dy = int64_t{py} - sprite.y;
  if (dx < 0 || dy < 0 || dx >= cellW || dy >= im.height) return false;
  const int32_t x = static_cast<int32_t>(dx), y = static_cast<int32_t>(dy);
  const bool alpha = s.transparencyMode == kTransparencyAlpha;
  const int32_t cell = std::clamp(s.currentCell, 0, std::max(s.cellCount - 1, 0));
  const int32_t cellStart = cell * cellW * (alpha ? 2 : 1);
  const int32_t bits = im.BitCount();
  if (bits != 24 && bits != 8) return true;  // formats the drawing routines copy whole
  const int32_t bytes = bits / 8;
  auto pixel = [&](int32_t column, int32_t row) { return im.Row(row) + static_cast<size_t>(column) * bytes; };
  const uint8_t* p = pixel(cellStart + x, y);
  switch (s.transparencyMode) {
    case kTransparencyAlpha:
      return alpha && cellStart + cellW + x < im.width && pixel(cellStart + cellW + x, y)[0] != 255;
    case kTransparencyLeftUp:
    case kTransparencyRightUp: {
      const uint8_t* key = pixel(s.transparencyMode == kTransparencyLeftUp ? cellStart : cellStart + cellW - 1, 0);
      return !std::equal(p, p + bytes, key);
    }
    case kTransparencyColourKey:
      if (bits == 8) return p[0] != s.keyIndex;
      return !(p[0] == s.keyBlue && p[1] == s.keyGreen && p[2] == s.keyRed);
    default:
      return true;
  }
}

bool EntryHit(const ButtonEntry& e, int32_t x, int32_t y) {
  if (e.number <= buttons.maskBelow) return false;
  if (x < e.areaLeft || y < e.areaTop) return false;
  // 64 bits: a script may give any width.
  if (x > int64_t{e.areaLeft} + e.areaWidth - 1 || y > int64_t{e.areaTop} + e.areaHeight - 1) return false;
  int32_t sprite = ButtonSprite(e);
  if (buttons.pixelTest && sprite >= 0) return SpritePixelOpaque(sprite, x, y);
  return true;
}

int64_t LineEnd() {
  const MessageWindow& w = messageWindow;
  return w.textLeft + int64_t{w.cellWidth} * w.charsPerLine - 1;
}

// The byte offsets at which a text button's lines begin: the units that fit on the rest of its first line, then
// a whole line each (blanks take no cell and units are two bytes, as the item layout counts them).
struct TextButtonLines {
  static constexpr int kMost = sizeof(TextButtonRecord::text) / 2 + 2;
  size_t start[kMost] = {};
  int count = 1;
};

TextButtonLines LinesOfTextButton(const TextButtonRecord& b) {
  const MessageWindow& w = messageWindow;
  const std::string_view text(b.text, strnlen(b.text, sizeof b.text));
  TextButtonLines lines;
  if (w.cellWidth <= 0 || w.charsPerLine <= 0) return lines;
  int64_t room = std::max<int64_t>(LineEnd() + 1 - b.left, 0) / w.cellWidth;
  size_t i = 0;
  for (;;) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i + 1 >= text.size()) break;
    if (room == 0 && lines.count < TextButtonLines::kMost) {
      lines.start[lines.count++] = i;
      room = w.charsPerLine;
    }
    --room;
    i += 2;
  }
  // The printer's record also says it wrapped when it ended left of its start.
  if (lines.count == 1 && b.right < b.left) lines.start[lines.count++] = text.size();
  return lines;
}

bool TextButtonHit(const TextButtonRecord& b, int32_t x, int32_t y) {
  const MessageWindow& w = messageWindow;
  const int count = LinesOfTextButton(b).count;
  if (w.cellHeight <= 0 || y < b.top || y >= b.top + int64_t{count} * w.cellHeight) return false;
  // The first line from its start, the last up to its right x, the lines between them whole.
  const int64_t line = (int64_t{y} - b.top) / w.cellHeight;
  const int64_t from = line == 0 ? b.left : w.textLeft;
  const int64_t to = line == count - 1 ? b.right : LineEnd();
  return x >= from && x <= to;
}

// What the pointer is on: an entry of the table or a text button (a text button wins).
struct Hover {
  int32_t entry = -1;
  int32_t text = -1;
  bool operator==(const Hover&) const = default;
  bool Any() const { return entry >= 0 || text >= 0; }
};

struct ButtonRun {
  ButtonWaitMode mode = ButtonWaitMode::Plain;
  bool textButtons = false;
  bool cselDrawn = false;
  uint32_t t0 = 0;
  Hover hover;
};

int32_t TextButtonCount(const ButtonRun& run) {
  return run.textButtons ? std::clamp(printer.textButtonCount, 0, kTextButtonLimit) : 0;
}

Hover HoverAt(const ButtonRun& run, int32_t x, int32_t y) {
  Hover h;
  for (int32_t i = buttons.count - 1; i >= 0; --i) {
    if (EntryHit(buttons.entries[i], x, y)) {
      h.entry = i;
      break;
    }
  }
  for (int32_t i = 0; i < TextButtonCount(run); ++i) {
    if (TextButtonHit(printer.textButtons[i], x, y)) {
      h.text = i;
      h.entry = -1;
      break;
    }
  }
  return h;
}

void DrawCselText(const ButtonEntry& e, bool active) {
  const int64_t n = -int64_t{e.srcX} - 1;
  if (n < 0 || n >= static_cast<int64_t>(choices.cselTexts.size())) return;
  // The text starts at a pixel of the screen; a start off the screen (which a negative item position cannot
  // express) draws nothing.
  if (e.areaLeft < 0 || e.areaTop < 0 || e.areaLeft >= screenWidth || e.areaTop >= screenHeight) return;
  DrawTextItem(choices.cselTexts[static_cast<size_t>(n)].view(), -e.areaLeft, -e.areaTop,
               active ? choices.choiceActiveColour : choices.choiceColour);
}

void DrawPictureButton(const ButtonEntry& e, bool active) {
  if (e.areaWidth <= 0 || e.areaHeight <= 0) return;
  const int32_t right = static_cast<int32_t>(std::min<int64_t>(int64_t{e.areaLeft} + e.areaWidth - 1, INT32_MAX));
  const int32_t bottom = static_cast<int32_t>(std::min<int64_t>(int64_t{e.areaTop} + e.areaHeight - 1, INT32_MAX));
  if (active) {
    if (!buttonPicture.HasPicture() || !screenBuffer.HasPicture()) return;
    screenBuffer.Blit(e.areaLeft, e.areaTop, e.areaWidth, e.areaHeight, buttonPicture, e.srcX, e.srcY);
  } else {
    DirtyRect rect{e.areaLeft, e.areaTop, right, bottom};
    RefreshScreen(&rect);
  }
  ShowScreenRect(std::max(e.areaLeft, 0), std::max(e.areaTop, 0), right, bottom);
}

void DrawEntry(int32_t i, bool active) {
  if (i < 0 || i >= buttons.count) return;
  const ButtonEntry& e = buttons.entries[i];
  if (IsCselButton(e)) DrawCselText(e, active);
  else if (IsCommandButton(e)) {
    if (active) RunButtonCommands(e.commands.view());
  } else if (IsSpriteButton(e)) SetSpriteCell(ButtonSprite(e), active ? 1 : 0);
  else DrawPictureButton(e, active);
}

bool HoversCommands(const Hover& h) {
  return h.text >= 0 || (h.entry >= 0 && IsCommandButton(buttons.entries[h.entry]));
}

void ChangeHover(ButtonRun& run, const Hover& next) {
  if (next == run.hover) return;
  const Hover previous = run.hover;
  run.hover = next;
  if (previous.text >= 0) DrawTextButton(previous.text, false);
  else DrawEntry(previous.entry, false);
  if (HoversCommands(previous) && !HoversCommands(next)) RunButtonCommands(buttons.defaultCommands.view());
  if (next.text >= 0) {
    DrawTextButton(next.text, true);
    RunButtonCommands(printer.textButtons[next.text].commands.view());
  } else {
    DrawEntry(next.entry, true);
  }
  ShowDirtyAreaAtOnce();
}

int32_t HoveredNumber(const Hover& h) {
  if (h.text >= 0) {
    buttons.lastTextButton = h.text;
    return printer.textButtons[h.text].number;
  }
  return h.entry >= 0 ? buttons.entries[h.entry].number : 0;
}

void DrawInitialState(ButtonRun& run) {
  bool anyCommands = false;
  for (int32_t i = 0; i < buttons.count; ++i) {
    const ButtonEntry& e = buttons.entries[i];
    SetSpriteCell(ButtonSprite(e), 0);
    anyCommands = anyCommands || IsCommandButton(e);
  }
  for (int32_t i = 0; i < TextButtonCount(run); ++i) DrawTextButton(i, false);
  if (anyCommands || TextButtonCount(run) > 0) RunButtonCommands(buttons.defaultCommands.view());
  ShowDirtyAreaAtOnce();
}

void DrawCselButtons(ButtonRun& run) {
  for (int32_t i = 0; i < buttons.count; ++i) {
    if (!IsCselButton(buttons.entries[i])) continue;
    DrawCselText(buttons.entries[i], false);
    run.cselDrawn = true;
  }
}

bool SkipEndsTextWait(const ButtonRun& run) {
  return run.mode == ButtonWaitMode::Text && ((input.skipMode && !waitSettings.autoclickOn) || IsSkipKeyDown());
}

// Ends that take the page of csel choices down with them (a select-mode wait keeps its page).
int32_t EndWithPage(const ButtonRun& run, int32_t result) {
  if (run.cselDrawn && run.mode != ButtonWaitMode::Select) {
    ClearPage();
    CommitPage();
  }
  buttons.lastElapsed = static_cast<int32_t>(ClockMs() - run.t0);
  return result;
}

// A left release dropped here never reaches the window procedure: the button is up all the same (else `btndown`
// would take the held state for a new press).
void RemovePendingReleases(bool endModes) {
  for (auto it = messageQueue.begin(); it != messageQueue.end();) {
    bool release = it->kind == MessageKind::LeftUp || it->kind == MessageKind::RightUp;
    if (release && endModes) input.skipMode = input.autoMode = false;
    if (it->kind == MessageKind::LeftUp) input.leftButtonDown = false;
    it = release || it->kind == MessageKind::Char ? messageQueue.erase(it) : it + 1;
  }
}

void RemovePendingCharacters() {
  std::erase_if(messageQueue, [](const WindowMessage& m) { return m.kind == MessageKind::Char; });
}

// Waits until the key is released (at most limitMs when given) and drops the characters it typed.
void AwaitKeyRelease(int32_t key, uint32_t limitMs) {
  const uint32_t start = ClockMs();
  while (IsKeyDown(key) && !WaitMustEnd() && (limitMs == 0 || ClockMs() - start < limitMs)) {
    if (!PumpMessages(0)) PumpMessages(1);
  }
  RemovePendingCharacters();
}

struct KeyReport {
  int32_t key;
  bool KeyReports::*flag;
  int32_t value;
  uint32_t holdLimitMs;
};
const KeyReport kKeyReportTable[] = {
    {kKeyPageUp, &KeyReports::pageUp, -12, kPageKeyHoldMs},
    {kKeyPageDown, &KeyReports::pageDown, -13, kPageKeyHoldMs},
    {kKeyReturn, &KeyReports::enter, -19, 0},
    {kKeyTab, &KeyReports::tab, -20, 0},
    {kKeyUp, &KeyReports::cursor, -40, 0},
    {kKeyRight, &KeyReports::cursor, -41, 0},
    {kKeyDown, &KeyReports::cursor, -42, 0},
    {kKeyLeft, &KeyReports::cursor, -43, 0},
    {kKeyInsert, &KeyReports::insert, -50, 0},
    {kKeyA + ('z' - 'a'), &KeyReports::zxc, -51, 0},
    {kKeyA + ('x' - 'a'), &KeyReports::zxc, -52, 0},
    {kKeyA + ('c' - 'a'), &KeyReports::zxc, -53, 0},
};

// A reported key: its value, or 0 when no enabled key is down.
int32_t ReportedKey(const ButtonRun& run) {
  for (const KeyReport& k : kKeyReportTable) {
    if (keyReports.*k.flag && IsKeyDown(k.key)) {
      AwaitKeyRelease(k.key, k.holdLimitMs);
      return k.value;
    }
  }
  if (keyReports.function) {
    for (int32_t f = 0; f < 12; ++f) {
      if (!IsKeyDown(kKeyF1 + f)) continue;
      AwaitKeyRelease(kKeyF1 + f, 0);
      return -21 - f;
    }
  }
  if (waitSettings.useEscSpc) {
    if (!keyReports.spclclk && IsKeyDown(kKeySpace)) {
      AwaitKeyRelease(kKeySpace, 0);
      input.clickFlag = false;
      return -11;
    }
    if (IsKeyDown(kKeyEscape)) {
      AwaitKeyRelease(kKeyEscape, 0);
      input.cancelFlag = false;
      if (!(keyReports.escOutCursor && run.hover.Any())) return -10;
      MovePointer(keyReports.escOutX, keyReports.escOutY);
    }
  }
  return 0;
}

constexpr int32_t kNoEnd = INT32_MIN;  // never a result: button numbers and end codes are far from it

int32_t TimeoutResult() {
  SaveGlobalsDuringWait();
  buttons.lastElapsed = buttons.timeout;
  return waitSettings.useWheel ? -5 : -2;
}

// One handled message; kNoEnd when the wait goes on.
int32_t HandleMessage(ButtonRun& run) {
  if (input.lastMessage == MessageKind::MouseMove) {
    const int64_t n = buttons.areaLimit, y = input.pointerY;
    if ((n >= 1 && y < n) || (n <= -1 && y > -n)) {
      if (!messageWindow.buttonWaitKeepsWindow) RefreshScreenAtOnce();
      return EndWithPage(run, -4);
    }
    ChangeHover(run, HoverAt(run, input.pointerX, input.pointerY));
  }
  if (int32_t key = ReportedKey(run)) {
    buttons.lastElapsed = static_cast<int32_t>(ClockMs() - run.t0);
    return key;  // a key leaves the page of csel choices to the script
  }
  if ((buttons.downClicks && input.leftButtonDown) || input.clickFlag) {
    input.clickFlag = false;
    // A click is judged where it was made, so a click without a move before it still hits.
    ChangeHover(run, HoverAt(run, input.pointerX, input.pointerY));
    return EndWithPage(run, HoveredNumber(run.hover));
  }
  if (waitSettings.useWheel && input.lastMessage == MessageKind::Wheel) return EndWithPage(run, input.lastParam > 0 ? -2 : -3);
  // Escape is a right click unless useescspc gives it its own value.
  if (input.cancelFlag || (!waitSettings.useEscSpc && IsKeyDown(kKeyEscape))) {
    AwaitEscapeRelease();
    input.cancelFlag = false;
    return EndWithPage(run, -1);
  }
  return kNoEnd;
}

}  // namespace

void DrawTextButton(int32_t i, bool active) {
  if (i < 0 || i >= std::min(printer.textButtonCount, kTextButtonLimit)) return;
  const TextButtonRecord& b = printer.textButtons[i];
  const uint32_t colour = static_cast<uint32_t>(active ? printer.linkActiveColour : printer.linkColour);
  // Pixel positions are given as negative columns and lines. The item layout would wrap only after a whole
  // line's worth of cells from the button's start, so each line of a wrapped button is drawn by itself.
  const TextButtonLines lines = LinesOfTextButton(b);
  const std::string_view text(b.text, strnlen(b.text, sizeof b.text));
  const MessageWindow& w = messageWindow;
  for (int k = 0; k < lines.count; ++k) {
    const size_t from = lines.start[k], to = k + 1 < lines.count ? lines.start[k + 1] : text.size();
    const int64_t top = b.top + int64_t{k} * w.cellHeight;
    if (top > INT32_MAX || top < -INT32_MAX) break;
    DrawTextItem(text.substr(from, to - from), k == 0 ? -b.left : -w.textLeft, -static_cast<int32_t>(top), colour);
  }
}

void ClearButtonTable() {
  for (int32_t i = 0; i < buttons.count; ++i) buttons.entries[i].commands.Assign("");
  buttons.count = 0;
}

namespace {

void ResetTableSettings() {
  ClearButtonTable();
  buttons.maskBelow = -1;
  buttons.pixelTest = false;
  buttons.downClicks = false;
  buttons.areaLimit = 0;
  buttons.timeout = -1;
  buttons.timeoutWaitsVoice = false;
  buttons.defaultCommands.Assign("");
}

}  // namespace

void ResetButtonDefinitions() {
  ResetKeyReports();
  ResetTableSettings();
  buttons.textButtonsOn = true;
}

void ResetButtons() {
  ResetTableSettings();
  buttons.textButtonsOn = false;
  buttons.lastElapsed = 0;
  buttons.lastTextButton = -1;
  buttonPicture.Reset();
}

ButtonEntry& AddButton(int32_t number, int32_t left, int32_t top, int32_t width, int32_t height, int32_t srcX,
                       int32_t srcY) {
  if (buttons.count >= kButtonLimit) {
    ReportError("エラー", "ボタン定義がオーバーフローしました。btndef命令は適切に使われていますか？");
  }
  ButtonEntry& e = buttons.entries[buttons.count++];
  e.number = number;
  e.areaLeft = left;
  e.areaTop = top;
  e.areaWidth = width;
  e.areaHeight = height;
  e.srcX = srcX;
  e.srcY = srcY;
  e.commands.Assign("");
  return e;
}

int32_t WaitForButton(ButtonWaitMode mode) {
  // A button wait inside another (a right-click subroutine's) leaves the outer one still waiting.
  struct WaitInProgress {
    bool outer = buttons.waiting;
    WaitInProgress() { buttons.waiting = true; }
    ~WaitInProgress() { buttons.waiting = outer; }
  } inProgress;
  ButtonRun run;
  run.mode = mode;
  run.textButtons = buttons.textButtonsOn;
  if (!messageWindow.buttonWaitKeepsWindow && mode == ButtonWaitMode::Plain) EraseMessageWindow();
  if (mode != ButtonWaitMode::Text) input.skipMode = false;
  RemovePendingReleases(mode == ButtonWaitMode::Text);
  PumpMessages(0);
  input.clickFlag = input.cancelFlag = false;

  DrawInitialState(run);
  if (SkipEndsTextWait(run)) return 0;
  DrawCselButtons(run);

  if (!choices.kanadeMode) PostWindowMessage({MessageKind::MouseMove, input.pointerX, input.pointerY, 0, 0});
  run.t0 = ClockMs();
  const bool skipAtStart = input.skipMode, autoAtStart = input.autoMode;
  bool globalsSaved = false;
  BeginPlayerWait();
  for (;;) {
    if (keyReports.skipOff && input.skipMode != skipAtStart) return -60;
    if (keyReports.skipOff && input.autoMode != autoAtStart) return -61;
    if (SkipEndsTextWait(run) || WaitMustEnd()) return 0;
    const uint32_t now = ClockMs();
    if (!globalsSaved && now - run.t0 > kSaveGlobalsAfterMs) {
      SaveGlobalsDuringWait();
      globalsSaved = true;
    }
    if (buttons.timeout >= 0 && static_cast<int64_t>(now - run.t0) > buttons.timeout &&
        (!buttons.timeoutWaitsVoice || VoiceHasFinished())) {
      return TimeoutResult();
    }
    const bool endsByItself = mode == ButtonWaitMode::Text && (input.autoMode || waitSettings.autoclickOn);
    if (mode == ButtonWaitMode::Text && (AutomaticModeMayEnd(run.t0, now) || AutoclickDue(run.t0, now))) return 0;
    OfferPlayerWait(endsByItself || buttons.timeout >= 0);
    if (PumpMessages(kPassSleepMs)) {
      int32_t result = HandleMessage(run);
      if (result != kNoEnd) return result;
    }
    if (run.hover.Any() && keyReports.hoverMin > 0) {
      int32_t number = run.hover.text >= 0 ? printer.textButtons[run.hover.text].number
                                           : buttons.entries[run.hover.entry].number;
      if (number >= keyReports.hoverMin && number <= keyReports.hoverMax) return HoveredNumber(run.hover);
    }
    AdvanceWaitAnimations();
  }
}
