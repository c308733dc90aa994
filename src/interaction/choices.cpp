// RunChoiceLoop: the lines of a choice in the message window, highlighted under the pointer, chosen by click or key.
#include "interaction/choices.h"

#include <algorithm>

#include "audio/sound_system.h"
#include "graphics/composition.h"
#include "graphics/effects.h"
#include "graphics/pixel_routines.h"
#include "graphics/scene.h"
#include "graphics/window_layer.h"
#include "script/input.h"
#include "script/engine_hooks.h"
#include "interaction/wait_hooks.h"
#include "interaction/waits.h"
#include "platform/clock.h"
#include "script/interpreter.h"
#include "script/right_click.h"
#include "script/loader.h"
#include "script/saturate.h"
#include "text/draw_text_item.h"
#include "text/message_window.h"
#include "text/printer.h"
#include "text/self_voicing.h"

ChoiceState choices;

namespace {

constexpr uint32_t kPassSleepMs = 5;
constexpr uint32_t kKeyRepeatMs = 125;

// One run of the loop: where the lines lie and which one is lit.
struct ChoiceRun {
  int32_t count = 0;
  int32_t column = 0;
  const OwnedString* texts = nullptr;
  std::vector<int32_t> lines;  // line of each choice, then the line after the last
  int32_t widest = 0;
  int32_t highlighted = -1;
  uint32_t repeatAt = 0;
};

void PlayChoiceSound(const OwnedString& sound) {
  if (!sound.empty()) PlaySystemSound(sound.view());
}

void Redraw(const ChoiceRun& run, int32_t i, uint32_t colour) {
  if (i >= 0) DrawTextItem(run.texts[i].view(), run.column, run.lines[i], colour);
}

// Pixel edges of cells, in 64 bits: `locate` and `setwindow` accept any number.
int64_t CellLeft(int64_t column) { return messageWindow.textLeft + column * messageWindow.cellWidth; }
int64_t CellTop(int64_t line) { return messageWindow.textTop + line * messageWindow.cellHeight; }

// The choice under pixel (x, y): a wrapped choice is one block from its first line to the next choice's line.
int32_t ChoiceAt(const ChoiceRun& run, int32_t x, int32_t y) {
  if (x < CellLeft(run.column) || x >= CellLeft(int64_t{run.column} + run.widest)) return -1;
  for (int32_t i = 0; i < run.count; ++i) {
    if (y >= CellTop(run.lines[i]) && y < CellTop(run.lines[i + 1])) return i;
  }
  return -1;
}

void Highlight(ChoiceRun& run, int32_t target) {
  if (target == run.highlighted) return;
  if (target >= 0) PlayChoiceSound(choices.choiceOverSound);
  Redraw(run, run.highlighted, choices.choiceColour);
  run.highlighted = target;
  Redraw(run, target, choices.choiceActiveColour);
  if (target >= 0) SpeakHighlighted(run.texts[target].view());
}

// The line Up or Down held steps to from the highlighted one, round the ends, once per key repeat; -1 when neither
// is held or the repeat is not due.
template <typename Run>
int32_t KeyStepTarget(Run& run) {
  const bool up = IsKeyDown(kKeyUp), down = IsKeyDown(kKeyDown);
  if ((!up && !down) || static_cast<int32_t>(ClockMs() - run.repeatAt) < 0) return -1;
  run.repeatAt = ClockMs() + kKeyRepeatMs;
  int32_t target = up ? run.highlighted - 1 : run.highlighted + 1;
  if (up && target < 0) target = run.count - 1;
  if (!up && target >= run.count) target = 0;
  return target;
}

// Up and Down move the pointer onto the target line; the mouse move it produces does the highlighting.
void StepByKeys(ChoiceRun& run) {
  const int32_t target = KeyStepTarget(run);
  if (target < 0) return;
  MovePointer(SaturateToInt32(CellLeft(run.column) + 1), SaturateToInt32(CellTop(run.lines[target])));
}

// A mouse move at the pointer lights the line under it as soon as the loop takes the message.
void LightLineUnderPointer() {
  if (!choices.kanadeMode) PostWindowMessage({MessageKind::MouseMove, input.pointerX, input.pointerY, 0, 0});
}

enum class PassResult { Continue, Chosen, LeftByRightClick };

PassResult HandleMessage(ChoiceRun& run) {
  StepByKeys(run);
  if (input.lastMessage == MessageKind::MouseMove) Highlight(run, ChoiceAt(run, input.pointerX, input.pointerY));
  if (input.clickFlag) {
    input.clickFlag = false;
    if (run.highlighted >= 0) return PassResult::Chosen;
  }
  if (input.lastMessage == MessageKind::Wheel && input.lastParam > 0) OpenLookbackFromWheel();
  if (input.cancelFlag || IsKeyDown(kKeyEscape)) {
    AwaitEscapeRelease();
    input.cancelFlag = false;
    // What is shown stays what is chosen: the line drawn inactive is no longer lit until the pointer lights it.
    Redraw(run, run.highlighted, choices.choiceColour);
    run.highlighted = -1;
    RunRightClickAction();
    // A right-click subroutine started here returns to the statement after the choice, not to a click wait.
    ClearRightClickSubroutineMarker();
    if (WaitMustEnd()) return PassResult::LeftByRightClick;
    LightLineUnderPointer();
  }
  return PassResult::Continue;
}

void ShowChoiceWindow() {
  MessageWindow& w = messageWindow;
  windowLayer.composed = true;
  if (w.windowShown) RefreshScreenAtOnce();
  else ShowMessageWindow();
}

}  // namespace

void ResetChoicesForPass() { choices = ChoiceState{}; }

void RefreshScreenAtOnce() {
  RefreshScreen(nullptr);
  RunEffect(1, 0, {}, nullptr);
}

int32_t RunChoiceLoop(int32_t count, int32_t column, int32_t line, const OwnedString* texts) {
  if (count <= 0) return -1;  // nothing to choose: waiting would never end
  PlayChoiceSound(choices.choiceOpenSound);
  ClearRightClickSubroutineMarker();
  input.skipMode = false;
  ShowChoiceWindow();

  ChoiceRun run;
  run.count = count;
  run.column = column;
  run.texts = texts;
  run.lines.resize(static_cast<size_t>(count) + 1);
  for (int32_t i = 0; i < count; ++i) {
    run.lines[i] = line;
    TextItemLayout drawn = DrawTextItem(texts[i].view(), column, line, choices.choiceColour);
    // A text that draws nothing (blanks, one unpaired byte) still holds a line and a cell, or it could never be
    // chosen and a list of such texts would wait for ever.
    line = SaturateToInt32(int64_t{line} + std::max(drawn.lines, 1));
    run.widest = std::max({run.widest, drawn.width, 1});
  }
  run.lines[count] = line;

  RemovePendingClicksAndCharacters();
  input.clickFlag = input.cancelFlag = false;
  LightLineUnderPointer();
  run.repeatAt = ClockMs();
  BeginPlayerWait();
  for (;;) {
    OfferPlayerWait();
    if (PumpMessages(kPassSleepMs)) {
      // A restore asked for from the menu bar ends the choice as a right-click action would.
      if (WaitMustEnd()) return -1;
      PassResult result = HandleMessage(run);
      if (result == PassResult::LeftByRightClick) return -1;
      if (result == PassResult::Chosen) {
        PlayChoiceSound(choices.choiceDecideSound);
        Redraw(run, run.highlighted, choices.choiceColour);
        return run.highlighted;
      }
    }
    AdvanceWaitAnimations();
  }
  return 0;
}

namespace {

// One run of the menu form: the lines' common left edge, the right edge of the pointer's area, each line's top.
struct MenuRun {
  const ChoiceMenuForm* form = nullptr;
  int32_t count = 0;
  const OwnedString* texts = nullptr;
  int32_t left = 0;
  int64_t right = 0;
  std::vector<int32_t> tops;
  int32_t highlighted = -1;
  uint32_t repeatAt = 0;
};

void PlayMenuSound(std::string_view sound) {
  if (!sound.empty()) PlaySystemSound(sound);
}

// A pixel position for DrawTextItem, which takes 0 as a cell: the menu keeps its lines at least one pixel in.
int32_t MenuPixel(int64_t position) { return SaturateToInt32(std::max<int64_t>(position, 1)); }

void RedrawMenuLine(const MenuRun& run, int32_t i, uint32_t colour) {
  if (i >= 0) DrawTextItem(run.texts[i].view(), -run.left, -run.tops[i], colour);
}

int32_t MenuLineAt(const MenuRun& run, int32_t x, int32_t y) {
  if (x < run.left || x >= run.right) return -1;
  for (int32_t i = 0; i < run.count; ++i) {
    if (y >= run.tops[i] && int64_t{y} < int64_t{run.tops[i]} + run.form->pitchY) return i;
  }
  return -1;
}

void HighlightMenuLine(MenuRun& run, int32_t target) {
  if (target == run.highlighted) return;
  if (target >= 0) PlayMenuSound(run.form->overSound);
  RedrawMenuLine(run, run.highlighted, run.form->otherColour);
  run.highlighted = target;
  RedrawMenuLine(run, target, run.form->cursorColour);
  if (target >= 0) SpeakHighlighted(run.texts[target].view());
}

void StepMenuByKeys(MenuRun& run) {
  const int32_t target = KeyStepTarget(run);
  if (target < 0) return;
  MovePointer(run.left, run.tops[target]);
}

void LayOutMenu(MenuRun& run) {
  const ChoiceMenuForm& form = *run.form;
  int64_t longest = 0;
  for (int32_t i = 0; i < run.count; ++i) longest = std::max<int64_t>(longest, run.texts[i].size());
  const int64_t halfWidth = longest * form.pitchX / 4;
  run.left = MenuPixel(screenWidth / 2 - halfWidth);
  run.right = screenWidth / 2 + halfWidth;
  run.tops.resize(static_cast<size_t>(run.count));
  for (int32_t i = 0; i < run.count; ++i) {
    run.tops[i] = MenuPixel(screenHeight / 2 - (int64_t{run.count} / 2 - i) * form.pitchY);
  }
}

}  // namespace

void ShowMenuBackdrop(uint32_t colour) {
  windowLayer.composed = false;
  RefreshScreen(nullptr);
  TintRect(screenBuffer, DirtyRect{0, 0, screenWidth - 1, screenHeight - 1}, colour);
  RunEffect(1, 0, {}, nullptr);
  windowLayer.composed = true;
}

int32_t RunMenuChoiceLoop(int32_t count, const OwnedString* texts, const ChoiceMenuForm& form) {
  if (count <= 0) return -1;
  PlayMenuSound(form.openSound);
  input.skipMode = false;
  ShowMenuBackdrop(form.backgroundColour);

  MenuRun run;
  run.form = &form;
  run.count = count;
  run.texts = texts;
  LayOutMenu(run);
  for (int32_t i = 0; i < count; ++i) RedrawMenuLine(run, i, form.otherColour);

  RemovePendingClicksAndCharacters();
  input.clickFlag = input.cancelFlag = false;
  LightLineUnderPointer();
  run.repeatAt = ClockMs();
  BeginPlayerWait();
  for (;;) {
    OfferPlayerWait();
    if (!PumpMessages(kPassSleepMs)) continue;
    if (WaitMustEnd()) return -1;
    StepMenuByKeys(run);
    if (input.lastMessage == MessageKind::MouseMove) {
      HighlightMenuLine(run, MenuLineAt(run, input.pointerX, input.pointerY));
    }
    if (input.clickFlag) {
      input.clickFlag = false;
      if (run.highlighted >= 0) {
        PlayMenuSound(form.decideSound);
        RedrawMenuLine(run, run.highlighted, form.otherColour);
        return run.highlighted;
      }
    }
    if (input.cancelFlag || IsKeyDown(kKeyEscape)) {
      AwaitEscapeRelease();
      input.cancelFlag = false;
      PlayMenuSound(form.cancelSound);
      RedrawMenuLine(run, run.highlighted, form.otherColour);
      return -1;
    }
  }
}
