// Commands: click and timed waits, the script timer, skip and automatic modes, read-text skipping, click sounds.
#include "audio/sound_system.h"
#include "interaction/command_args.h"
#include "script/input.h"
#include "interaction/wait_hooks.h"
#include "interaction/wait_settings.h"
#include "interaction/waits.h"
#include "platform/clock.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/interpreter.h"

namespace {

// `click` and its relatives: right clicks do nothing during the wait. False when the wait was left for a reset or
// a load, which the interpreter does next.
bool RunScriptClickWait() {
  int32_t savedMode = input.rightClickMode;
  input.rightClickMode = -2;
  WaitForClick();
  // Restored before the check below, so the -2 does not outlive the wait even when a reset or load
  // cuts it short.
  input.rightClickMode = savedMode;
  return !WaitMustEnd();
}

// The result can be ignored because nothing follows the wait.
void CmdClick() { RunScriptClickWait(); }

void CmdLrclick() {
  resultNumber = WaitForLeftOrRightClick() ? 1 : 0;
}

void CmdClickpos() {
  int32_t x = ReadNumericVariableArg("構文エラー", "clickposの第一引数は数字変数です。");
  ExpectComma();
  int32_t y = ReadNumericVariableArg("構文エラー", "clickposの第ニ引数は数字変数です。");
  // Both operands are already read here, so the cursor is past the command; on a reset or load the
  // variables keep their old values.
  if (!RunScriptClickWait()) return;
  StoreQueryResult(x, input.lastClickX);
  StoreQueryResult(y, input.lastClickY);
}

void CmdClickclear() { input.lastClickX = input.lastClickY = -1; }

// Differs from delay only in the flag passed along with the time.
void CmdWait() { WaitMilliseconds(ReadNumber(), false); }

void CmdDelay() { WaitMilliseconds(ReadNumber(), true); }

void CmdSpwait() { WaitForSpriteAnimation(ReadNumber()); }

void CmdResettimer() { waitSettings.timerBase = ClockMs(); }

// The target counts from the last resettimer, not from now: with a base of 5000, `waittimer 300`
// aims at 5300 however long the commands in between took.
void CmdWaittimer() { WaitUntilClock(waitSettings.timerBase + static_cast<uint32_t>(ReadNumber())); }

void CmdGettimer() {
  int32_t n = ReadNumericVariableArg("構文エラー", "gettimerの引数は数字変数です。");
  // Must come before the clock is read, so that any time it passes is part of the result.
  PassTimeForScriptRead();
  // Elapsed milliseconds since the base: a clock of 5300 over a base of 5000 gives 300.
  StoreQueryResult(n, static_cast<int32_t>(ClockMs() - waitSettings.timerBase));
}

void CmdAutoclick() {
  int32_t ms = ReadNumber();
  // Zero or a negative number switches the feature off and stores a delay of 0, so a negative
  // delay is never kept.
  waitSettings.autoclickOn = ms > 0;
  waitSettings.autoclickDelay = ms > 0 ? ms : 0;
}

void CmdAutomode() { waitSettings.automodeAllowed = true; }

void CmdAutomodeTime() { waitSettings.automodeTime = ReadNumber(); }

void CmdAutomodeTime2() {
  waitSettings.automodeDialogMin = ReadNumber();
  ExpectComma();
  // The middle operand goes to the same field that automode_time sets, so whichever command ran
  // last decides it.
  waitSettings.automodeTime = ReadNumber();
  ExpectComma();
  waitSettings.automodeDialogMax = ReadNumber();
}

void CmdSkipoff() { input.skipMode = input.autoMode = false; }

void CmdIsskip() {
  int32_t n = ReadNumericVariableArg("構文エラー", "isskipの引数は数字変数です。");
  // Automatic mode is tested first, so 2 is stored even when skip mode is on as well; 1 means skip
  // alone and 0 neither.
  StoreQueryResult(n, input.autoMode ? 2 : input.skipMode ? 1 : 0);
}

void CmdKidokumode() { waitSettings.kidokuStops = ReadNumber() != 0; }

void CmdModeWaveDemo() { soundSettings.playWhileSkipping = true; }

void CmdClickvoice() {
  StringBuffer sound;
  ReadString(sound);
  // The first name has to be assigned before the next ReadString, which reuses the same buffer.
  waitSettings.clickSound.Assign(sound.view());
  ExpectComma();
  ReadString(sound);
  waitSettings.pageSound.Assign(sound.view());
}

const CommandEntry kCommands[] = {
    {"click", CmdClick},
    {"lrclick", CmdLrclick},
    {"clickpos", CmdClickpos},
    {"clickclear", CmdClickclear},
    {"wait", CmdWait},
    {"delay", CmdDelay},
    {"spwait", CmdSpwait},
    {"resettimer", CmdResettimer},
    {"waittimer", CmdWaittimer},
    {"gettimer", CmdGettimer},
    {"autoclick", CmdAutoclick},
    {"automode", CmdAutomode},
    {"automode_time", CmdAutomodeTime},
    {"automode_time2", CmdAutomodeTime2},
    {"skipoff", CmdSkipoff},
    {"isskip", CmdIsskip},
    {"kidokumode", CmdKidokumode},
    {"mode_wave_demo", CmdModeWaveDemo},
    {"clickvoice", CmdClickvoice},
};

}  // namespace

QUORIN_COMMAND_FAMILY(waitCommands, kCommands);
