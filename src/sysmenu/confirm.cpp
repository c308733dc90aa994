// Confirm: the system menu's yes/no question, answered with the mouse, the arrow keys and Enter.
#include <algorithm>
#include <string>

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
#include "sysmenu/system_menu.h"
#include "text/draw_text_item.h"
#include "text/message_window.h"
#include "text/self_voicing.h"

namespace {

// Draws a question with two answers under it and runs its own message loop until one is chosen or
// the question is cancelled. A ConfirmRun holds the positions, the texts and the highlighted
// answer, and its positions and texts must be filled before the loop starts. The arrow keys only
// move the pointer; the highlight changes on MouseMove messages, so mouse and keys share one path
// through AnswerAt and Highlight. A click or Enter then takes whatever is highlighted.
constexpr uint32_t kPassSleepMs = 5;
constexpr uint32_t kKeyRepeatMs = 125;
constexpr int32_t kYes = 1, kNo = 0;

struct ConfirmRun {
  int32_t x[2] = {};  // by answer: no, yes
  int32_t y = 1;
  int32_t highlighted = -1;
  uint32_t repeatAt = 0;
  std::string texts[2];
};

const MenuSettings& Settings() { return systemMenu.settings; }

void PlayMenuSound(MenuSound which) {
  const OwnedString& sound = Settings().sounds[which];
  if (!sound.empty()) PlaySystemSound(sound.view());
}

// Pixel positions go to DrawTextItem negated, so they must not be 0: a position of 0 or less
// becomes 1 and is passed as -1.
int32_t AtLeastOne(int64_t position) { return SaturateToInt32(std::max<int64_t>(position, 1)); }

void DrawAnswer(const ConfirmRun& run, int32_t answer, uint32_t colour) {
  if (answer >= 0) DrawTextItem(run.texts[answer], -run.x[answer], -run.y, colour);
}

// The answer under the pointer: the answers' row is one line of the message window high.
int32_t AnswerAt(const ConfirmRun& run, int32_t px, int32_t py) {
  if (py < run.y || int64_t{py} >= int64_t{run.y} + messageWindow.cellHeight) return -1;
  for (int32_t answer : {kYes, kNo}) {
    if (px >= run.x[answer] && int64_t{px} < int64_t{run.x[answer]} + 3 * int64_t{Settings().pitchX}) return answer;
  }
  return -1;
}

void Highlight(ConfirmRun& run, int32_t answer) {
  if (answer == run.highlighted) return;
  if (answer >= 0) PlayMenuSound(kSoundMove);
  // The old answer is redrawn before highlighted changes. DrawAnswer ignores -1, so the first
  // highlight has nothing to put back.
  DrawAnswer(run, run.highlighted, Settings().otherColour);
  run.highlighted = answer;
  DrawAnswer(run, answer, Settings().cursorColour);
  if (answer >= 0) SpeakHighlighted(run.texts[answer]);
}

// Left and Up go towards yes, Right and Down towards no, each wrapping to the other end.
void StepByKeys(ConfirmRun& run) {
  const bool back = IsKeyDown(kKeyLeft) || IsKeyDown(kKeyUp);
  const bool forward = IsKeyDown(kKeyRight) || IsKeyDown(kKeyDown);
  // The signed difference survives a wrap of the 32-bit count: with repeatAt at 50 and the clock
  // at 4294967290 it is -56, still too early.
  if ((!back && !forward) || static_cast<int32_t>(ClockMs() - run.repeatAt) < 0) return;
  run.repeatAt = ClockMs() + kKeyRepeatMs;
  // With nothing highlighted, back gives -2 and becomes yes, while forward gives 0, which is no.
  // From yes (1), forward gives 2 and wraps to no (0).
  int32_t target = back ? run.highlighted - 1 : run.highlighted + 1;
  if (back && target < 0) target = kYes;
  if (!back && target > 1) target = kNo;
  MovePointer(run.x[target], run.y);
}

bool Answers() {
  return input.lastMessage == MessageKind::LeftUp || (input.lastMessage == MessageKind::Char && input.lastParam == 13);
}

bool Cancels() { return input.lastMessage == MessageKind::RightUp || IsKeyDown(kKeyEscape); }

}  // namespace

// Returns 1 for yes, 0 for no, and -1 when the question is cancelled or the wait must end.
int32_t Confirm(std::string_view questionSjis) {
  const MenuSettings& settings = Settings();
  input.skipMode = false;
  ConfirmRun run;
  run.repeatAt = 0;

  const uint8_t* c = messageWindow.textColour;
  const uint32_t textColour = uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
  // A byte is half a cell wide and half the text goes left of the centre, hence the 4: 20 bytes at
  // pitch 24 on a screen 640 wide start at 320 - 120 = 200.
  const int64_t questionX = screenWidth / 2 - static_cast<int64_t>(questionSjis.size()) * settings.pitchX / 4;
  PlayMenuSound(kSoundOpen);
  DrawTextItem(questionSjis, -AtLeastOne(questionX), -AtLeastOne(screenHeight / 2 - int64_t{settings.pitchY}),
               textColour);
  if (engineHooks.logDisplayedText != nullptr) engineHooks.logDisplayedText(questionSjis);
  SpeakMenuText(questionSjis);

  // The trailing full-width space makes this text three characters long, as wide as the other
  // answer and as the area AnswerAt tests.
  run.texts[kYes] = Utf8ToSjis("はい　");
  run.texts[kNo] = Utf8ToSjis("いいえ");
  run.y = AtLeastOne(screenHeight / 2 + int64_t{settings.pitchY});
  run.x[kYes] = AtLeastOne(screenWidth / 2 - 4 * int64_t{settings.pitchX});
  run.x[kNo] = AtLeastOne(screenWidth / 2 + 2 * int64_t{settings.pitchX});
  DrawAnswer(run, kYes, settings.otherColour);
  DrawAnswer(run, kNo, settings.otherColour);

  BeginPlayerWait();
  for (;;) {
    OfferPlayerWait();
    if (!PumpMessages(kPassSleepMs)) continue;
    if (WaitMustEnd()) return -1;
    StepByKeys(run);
    if (input.lastMessage == MessageKind::MouseMove) Highlight(run, AnswerAt(run, input.pointerX, input.pointerY));
    if (Answers()) {
      input.clickFlag = false;
      // With nothing highlighted, the click or Enter is used up and the question stays.
      if (run.highlighted >= 0) {
        PlayMenuSound(run.highlighted == kYes ? kSoundYes : kSoundNo);
        DrawAnswer(run, run.highlighted, settings.otherColour);
        return run.highlighted;
      }
    }
    if (Cancels()) break;
  }
  // cancelFlag is cleared after the wait for the release, so a cancel noted during that wait is
  // dropped too.
  AwaitEscapeRelease();
  input.cancelFlag = false;
  if (!settings.sounds[kSoundCancel].empty()) {
    DrawAnswer(run, run.highlighted, settings.otherColour);
    PlayMenuSound(kSoundCancel);
  }
  return -1;
}
