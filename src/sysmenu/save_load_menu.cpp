// SaveLoadMenu: the slot lines drawn over the screen, highlighted under the pointer, chosen by click or Enter.
#include "sysmenu/save_load_menu.h"

#include <algorithm>
#include <vector>

#include "audio/sound_system.h"
#include "interaction/wait_hooks.h"
#include "interaction/waits.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "script/engine_hooks.h"
#include "script/input.h"
#include "script/interpreter.h"
#include "script/loader.h"
#include "script/saturate.h"
#include "sysmenu/menu_screen.h"
#include "sysmenu/slot_source.h"
#include "sysmenu/slot_texts.h"
#include "sysmenu/system_menu.h"
#include "text/draw_text_item.h"
#include "text/message_window.h"
#include "text/self_voicing.h"

namespace {

// Builds one text line per save slot, splits the slots into pages that fit the screen, and runs a
// message loop until a slot is chosen or the menu is cancelled. SlotMenuRun carries the state:
// ChoosePages must set the page size before DrawPage, and DrawPage sets the text area that SlotAt
// and the arrow keys rely on. Keys move the pointer rather than the highlight, which changes on
// MouseMove messages. Turning a page clears the backdrop, draws the new page and starts again with
// nothing highlighted.
constexpr uint32_t kPassSleepMs = 5;
constexpr uint32_t kKeyRepeatMs = 125;

// Slots count from 0 across all pages, and lines and hasData are indexed the same way. left, right
// and top belong to the page last drawn.
struct SlotMenuRun {
  bool saving = false;
  const MenuScreen* screen = nullptr;
  int32_t count = 0;  // slots offered
  std::vector<std::string> lines;
  std::vector<bool> hasData;
  // Pages: the slots that fit on the screen at once, and which of them are shown.
  int32_t perPage = 0, pages = 1, page = 0;
  int32_t pitchX = 0, pitchY = 1;
  int32_t left = 1, top = 1;
  int64_t right = 0;
  int32_t highlighted = -1;  // a slot index, always one on the page shown
  uint32_t repeatAt = 0;
};

const MenuSettings& Settings() { return systemMenu.settings; }

void PlayMenuSound(MenuSound which) {
  const OwnedString& sound = Settings().sounds[which];
  if (!sound.empty()) PlaySystemSound(sound.view());
}

void LogMenuText(std::string_view sjis) {
  if (engineHooks.logDisplayedText != nullptr) engineHooks.logDisplayedText(sjis);
}

// A pixel position for DrawTextItem, which takes 0 as a cell.
int32_t AtLeastOne(int64_t position) { return SaturateToInt32(std::max<int64_t>(position, 1)); }

uint32_t TextColour() {
  const uint8_t* c = messageWindow.textColour;
  return uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
}

int32_t FirstOnPage(const SlotMenuRun& run) { return run.page * run.perPage; }
// One past the last slot shown. The last page may be short: with 40 slots at 14 a page, page 2
// runs from 28 to 40, not 42.
int32_t EndOfPage(const SlotMenuRun& run) { return std::min(run.count, FirstOnPage(run) + run.perPage); }
// The slot must be on the current page, since rows count from its first slot: at 14 a page, slot
// 16 on page 1 is two rows below top.
int32_t RowTop(const SlotMenuRun& run, int32_t slot) {
  return SaturateToInt32(int64_t{run.top} + int64_t{slot - FirstOnPage(run)} * run.pitchY);
}

uint32_t NormalColour(const SlotMenuRun& run, int32_t slot) {
  return run.hasData[slot] ? Settings().otherColour : Settings().noDataColour;
}

void DrawSlot(const SlotMenuRun& run, int32_t slot, uint32_t colour) {
  if (slot >= 0) DrawTextItem(run.lines[slot], -run.left, -RowTop(run, slot), colour);
}

// The layout of the menu's description, with the slots of one page standing for all of them. Slots that would
// run off the screen are split into pages of equal size, as few as will fit.
void ChoosePages(SlotMenuRun& run) {
  const int32_t rowsInHalf = std::max(screenHeight / 2 / run.pitchY, 0);
  // One row in each half is given up to make room for the title. A height of 480 at pitch 24 has
  // 10 rows in each half, so 18 slots fit.
  const int32_t fitting = std::max(2 * (rowsInHalf - 1), 1);
  if (run.count <= fitting) {
    run.perPage = run.count;
    run.pages = 1;
    return;
  }
  // Both divisions round up: 40 slots with 18 fitting give 57 / 18 = 3 pages, then 42 / 3 = 14
  // slots a page, shown as 14, 14 and 12.
  run.pages = (run.count + fitting - 1) / fitting;
  run.perPage = (run.count + run.pages - 1) / run.pages;
}

std::string PageTitle(const SlotMenuRun& run, const SlotMenuWords& words) {
  std::string title = run.saving ? words.saveTitle : words.loadTitle;
  if (run.pages > 1) {
    title += "\x81\x40" + FullWidthNumber(run.page + 1) + Utf8ToSjis("／") + FullWidthNumber(run.pages);
  }
  return title;
}

void DrawPage(SlotMenuRun& run, const SlotMenuWords& words) {
  // The full page size sets the height, not the number of slots shown, so the title and first row
  // stay in place on a short last page.
  const int32_t k = run.perPage;
  const std::string title = PageTitle(run, words);
  const int64_t titleX = screenWidth / 2 - static_cast<int64_t>(title.size()) * run.pitchX / 4;
  // The title stands two rows above the first slot: with 14 slots, height 480 and pitch 24, it is
  // at 240 - 8 * 24 = 48 and the slots start at 240 - 6 * 24 = 96.
  const int64_t titleY = screenHeight / 2 - (int64_t{k} / 2 + 1) * run.pitchY;
  DrawTextItem(title, -AtLeastOne(titleX), -AtLeastOne(titleY), TextColour());
  LogMenuText(title);

  size_t widest = 0;
  for (int32_t s = FirstOnPage(run); s < EndOfPage(run); ++s) widest = std::max(widest, run.lines[s].size());
  // A quarter pitch per byte, as a byte is half a cell wide and this is half the line's width.
  // Only this page's lines count, so the area can change from page to page.
  const int64_t halfWidth = static_cast<int64_t>(widest) * run.pitchX / 4;
  run.left = AtLeastOne(screenWidth / 2 - halfWidth);
  run.right = screenWidth / 2 + halfWidth;
  run.top = AtLeastOne(screenHeight / 2 - (int64_t{k} / 2 - 1) * run.pitchY);
  for (int32_t s = FirstOnPage(run); s < EndOfPage(run); ++s) {
    DrawSlot(run, s, NormalColour(run, s));
    LogMenuText(run.lines[s]);
  }
}

// With lightUnderPointer, the slot under the pointer on the new page lights at once.
void TurnPage(SlotMenuRun& run, const SlotMenuWords& words, int32_t page, bool lightUnderPointer) {
  // Wraps both ways: of 3 pages, -1 becomes 2 and 3 becomes 0.
  run.page = (page % run.pages + run.pages) % run.pages;
  // The old highlight belongs to the page being left; kept, Highlight would later redraw its line
  // at a row worked out for the new page.
  run.highlighted = -1;
  ClearMenuText(*run.screen);
  DrawPage(run, words);
  // The pointer has not moved, so a MouseMove at its present place is queued for the menu loop to
  // light the slot there.
  if (lightUnderPointer) PostWindowMessage({MessageKind::MouseMove, input.pointerX, input.pointerY, 0, 0});
}

int32_t SlotAt(const SlotMenuRun& run, int32_t x, int32_t y) {
  if (x < run.left || x > run.right) return -1;
  for (int32_t s = FirstOnPage(run); s < EndOfPage(run); ++s) {
    const int64_t top = RowTop(run, s);
    if (y >= top && y < top + run.pitchY) return s;
  }
  return -1;
}

void Highlight(SlotMenuRun& run, int32_t slot) {
  if (slot == run.highlighted) return;
  if (slot >= 0) PlayMenuSound(kSoundMove);
  if (run.highlighted >= 0) DrawSlot(run, run.highlighted, NormalColour(run, run.highlighted));
  run.highlighted = slot;
  if (slot >= 0) DrawSlot(run, slot, Settings().cursorColour);
  if (slot >= 0) SpeakHighlighted(run.lines[slot]);
}

bool RepeatDue(SlotMenuRun& run) {
  // The signed difference keeps the comparison right when the 32-bit millisecond count wraps.
  if (static_cast<int32_t>(ClockMs() - run.repeatAt) < 0) return false;
  run.repeatAt = ClockMs() + kKeyRepeatMs;
  return true;
}

// Up and Down move the pointer onto the target slot; past either end of a page they go on to the next page.
void StepByKeys(SlotMenuRun& run, const SlotMenuWords& words) {
  const bool up = IsKeyDown(kKeyUp), down = IsKeyDown(kKeyDown);
  // RepeatDue comes last because it starts a new delay when it succeeds, which must not happen
  // without a key down. The test for no slots also guards the division by perPage below, which is
  // then 0.
  if (run.count == 0 || (!up && !down) || !RepeatDue(run)) return;
  int32_t target;
  if (run.highlighted < 0) {
    target = up ? EndOfPage(run) - 1 : FirstOnPage(run);
  } else {
    target = up ? run.highlighted - 1 : run.highlighted + 1;
    if (target < 0) target = run.count - 1;
    if (target >= run.count) target = 0;
  }
  // The page must turn before the pointer moves, because left and RowTop depend on the page shown.
  // Up from slot 0 of 40 goes to 39, and 39 / 14 is page 2.
  if (target / run.perPage != run.page) TurnPage(run, words, target / run.perPage, false);
  MovePointer(run.left, RowTop(run, target));
}

void TurnPageByInput(SlotMenuRun& run, const SlotMenuWords& words) {
  if (run.pages < 2) return;
  int32_t step = 0;
  // The wheel turns a page without waiting for the repeat delay; the page keys share that delay
  // with Up and Down.
  if (input.lastMessage == MessageKind::Wheel) step = input.lastParam > 0 ? -1 : 1;
  else if (IsKeyDown(kKeyPageUp) || IsKeyDown(kKeyLeft)) step = RepeatDue(run) ? -1 : 0;
  else if (IsKeyDown(kKeyPageDown) || IsKeyDown(kKeyRight)) step = RepeatDue(run) ? 1 : 0;
  if (step != 0) TurnPage(run, words, run.page + step, true);
}

bool Chooses() {
  return input.lastMessage == MessageKind::LeftUp || (input.lastMessage == MessageKind::Char && input.lastParam == 13);
}

bool Cancels() { return input.lastMessage == MessageKind::RightUp || IsKeyDown(kKeyEscape); }

SlotMenuChoice Cancelled(SlotMenuRun& run) {
  AwaitEscapeRelease();
  input.cancelFlag = false;
  // The highlighted line gets its normal colour back only when a cancel sound is set.
  if (!Settings().sounds[kSoundCancel].empty()) {
    if (run.highlighted >= 0) DrawSlot(run, run.highlighted, NormalColour(run, run.highlighted));
    PlayMenuSound(kSoundCancel);
  }
  return {};
}

}  // namespace

SlotMenuChoice SaveLoadMenu(bool saving, const MenuScreen& screen) {
  const SlotMenuWords words = CurrentSlotMenuWords();
  SlotMenuRun run;
  run.saving = saving;
  run.screen = &screen;
  run.count = OfferedSlotCount();
  run.pitchX = Settings().pitchX;
  // ChoosePages divides by this pitch, so it must be at least 1.
  run.pitchY = std::max(Settings().pitchY, 1);
  for (int32_t s = 0; s < run.count; ++s) {
    // Slot files are numbered from 1, the menu's slots from 0. Each is read once here, so the
    // lines stay the same while the menu is open.
    SlotSummary slot = SummariseSlot(s + 1);
    run.lines.push_back(SlotLine(words.slotWord, s + 1, run.count, slot));
    run.hasData.push_back(slot.hasData);
  }
  ChoosePages(run);

  PlayMenuSound(kSoundOpen);
  DrawPage(run, words);
  BeginPlayerWait();
  for (;;) {
    OfferPlayerWait();
    if (!PumpMessages(kPassSleepMs)) continue;
    if (WaitMustEnd()) return {};
    StepByKeys(run, words);
    TurnPageByInput(run, words);
    if (input.lastMessage == MessageKind::MouseMove) Highlight(run, SlotAt(run, input.pointerX, input.pointerY));
    if (Chooses()) {
      input.clickFlag = false;
      // Saving accepts any highlighted slot, loading only one with data. An empty slot plays its
      // own sound and the menu stays open.
      if (run.highlighted >= 0 && (saving || run.hasData[run.highlighted])) break;
      if (run.highlighted >= 0) PlayMenuSound(kSoundEmpty);
    }
    if (Cancels()) return Cancelled(run);
  }
  PlayMenuSound(kSoundChoose);
  DrawSlot(run, run.highlighted, NormalColour(run, run.highlighted));
  // The label is cut from the front of the line: the slot word plus 2 bytes below 10 slots,
  // otherwise 4, so slot 3 of 40 keeps its padding space.
  return {run.highlighted, SlotLabel(words.slotWord, run.lines[run.highlighted], run.count)};
}
