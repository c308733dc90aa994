// Menu commands: one handler per command identifier, listed in one table.
#include "app/menu_actions.h"

#include <algorithm>
#include <string>

#include "app/host_state.h"
#include "app/menu_bar.h"
#include "app/menu_commands.h"
#include "app/player_menu.h"
#include "app/settings_dialog_runner.h"
#include "app/subsystem_hooks.h"
#include "app/window_proc.h"
#include "audio/cd_player.h"
#include "audio/sound_system.h"
#include "script/input.h"
#include "script/engine_hooks.h"
#include "interaction/wait_settings.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/window.h"
#include "script/cursor.h"
#include "script/interpreter.h"
#include "script/loader.h"
#include "script/variables.h"
#include "script/version_info.h"
#include "text/message_window.h"
#include "text/printer.h"

namespace {

// The version box's two strings until the script sets its own.
constexpr const char* kDefaultVersionString = "Quorin Version 2.81";
constexpr const char* kDefaultCreditString = "Quorin visual novel engine";

// Bounds one PumpPending call, so messages that keep posting new ones cannot hold the script
// forever.
constexpr int kScriptMenuMessageLimit = 50;

// Only queues the command; its handler runs later, when messages are pumped.
void PostCommand(int32_t command) { PostWindowMessage({MessageKind::Command, 0, 0, 0, command}); }

// So that the menu state follows the pointer after a switch.
void PostPointerAtTop() { PostWindowMessage({MessageKind::MouseMove, 0, 1, 0, kPostedMenuMove}); }

// The state and the tick follow the real outcome: if the window refuses the switch, fullScreen
// stays false and the old item stays ticked. When already in full screen, only the tick is
// renewed.
void MenuFull() {
  if (!menuBar.fullScreen) {
    // Set around the switch alone and cleared on both outcomes, so it is true just while
    // SetWindowFullScreen runs.
    menuBar.switchingDisplay = true;
    if (SetWindowFullScreen(true)) {
      menuBar.fullScreen = true;
      menuBar.menuDetached = true;
      RepaintMainWindow();
      PostPointerAtTop();
    }
    menuBar.switchingDisplay = false;
  }
  if (menuBar.fullScreen) TickOneOf(kMenuFull, {kMenuFull, kMenuWindow});
}

// The counterpart of MenuFull, with the same rule that the state changes only if the switch
// succeeds. In a window already, it still clears menuDetached, unless the script removed the menu,
// and renews the tick.
void MenuWindow() {
  if (menuBar.menuDetached && !menuBar.menuRemoved) menuBar.menuDetached = false;
  if (menuBar.fullScreen) {
    menuBar.switchingDisplay = true;
    if (SetWindowFullScreen(false)) {
      menuBar.fullScreen = false;
      menuBar.menuDetached = false;
      ResizeMainWindow(screenWidth, screenHeight);
      PostPointerAtTop();
    }
    menuBar.switchingDisplay = false;
  }
  if (!menuBar.fullScreen) TickOneOf(kMenuWindow, {kMenuFull, kMenuWindow});
}

// Posts the matching command instead of calling the handler, so the switch happens in a later
// message.
void MenuToggleFull() { PostCommand(menuBar.fullScreen ? kMenuWindow : kMenuFull); }

void MenuFontDefault() {
  menuBar.menuFontName = std::string(messageWindow.defaultFontName.view());
  TickFontItem(kMenuFontDefault);
}

void MenuClickDef() {
  printer.pageWaitOnly = false;
  TickOneOf(kMenuClickDef, {kMenuClickDef, kMenuClickPage});
}

void MenuClickPage() {
  // During a page wait the command is dropped whole: neither the mode nor the tick changes.
  if (PageWaitInProgress()) return;
  printer.pageWaitOnly = true;
  TickOneOf(kMenuClickPage, {kMenuClickDef, kMenuClickPage});
}

// Speeds run from 0 (slow) to 2 (fast). The environment file stores the same numbers, and
// ApplyEnvironment uses them as an index to find the command again, so the order must stay.
void SetMenuSpeed(int speed, int32_t command) {
  messageWindow.menuSpeed = speed;
  TickOneOf(command, {kMenuTextSlow, kMenuTextMiddle, kMenuTextFast});
}
void MenuTextSlow() { SetMenuSpeed(0, kMenuTextSlow); }
void MenuTextMiddle() { SetMenuSpeed(1, kMenuTextMiddle); }
void MenuTextFast() { SetMenuSpeed(2, kMenuTextFast); }

void MenuWaveOn() {
  SetSoundEnabled(true);
  TickOneOf(kMenuWaveOn, {kMenuWaveOn, kMenuWaveOff});
}

void MenuWaveOff() {
  SetSoundEnabled(false);
  TickOneOf(kMenuWaveOff, {kMenuWaveOn, kMenuWaveOff});
}

void MenuSkip() { SwitchSkipModeOn(); }
void MenuAuto() { SwitchAutoModeOn(); }

void MenuCdOn() {
  // Read before the flag is set, so that choosing the item while CD sound is already on does not
  // resume the track a second time.
  bool wasOff = !cdSettings.cdEnabled;
  cdSettings.cdEnabled = 1;
  if (wasOff) ResumeCdTrack();
  TickOneOf(kMenuCdOn, {kMenuCdOn, kMenuCdOff});
}

void MenuCdOff() {
  StopCdAudio();
  cdSettings.cdEnabled = 0;
  TickOneOf(kMenuCdOff, {kMenuCdOn, kMenuCdOff});
}

void MenuVersion() {
  if (!host.debugMarker) {
    std::string first;
    std::string second;
    // When the script has set no strings, the defaults stand in. They are UTF-8 in the source and
    // must be converted, as the box texts here are passed in Shift-JIS.
    if (!ScriptVersionStrings(first, second)) {
      first = Utf8ToSjis(kDefaultVersionString);
      second = Utf8ToSjis(kDefaultCreditString);
    }
    ShowMessageBox(Utf8ToSjis("バージョン情報"), first + "\n" + second, MessageBoxButtons::Ok,
                   MessageBoxIcon::Information);
    return;
  }
  // The author's back door: set any numeric variable while the game runs.
  std::string number;
  std::string value;
  // Both questions come before any change, so giving up at either one leaves the variables as they
  // were.
  if (!AskStringInput(Utf8ToSjis("変数番号"), number)) return;
  if (!AskStringInput(Utf8ToSjis("値"), value)) return;
  int32_t variable = DecimalPrefixValue(number.c_str());
  if (variable < 0 || variable >= kVariableCount) return;  // a number outside the store changes nothing
  variables.numeric[variable] = DecimalPrefixValue(value.c_str());
  // The value is written straight into the store, so the limits are applied right after it.
  ApplyLimits();
}

// Posts the same message as the event file's `quit`, but without marking the close as confirmed.
void MenuEnd() { PostWindowMessage({MessageKind::Close, 0, 0, 0, 0}); }

void MenuReset() {
  if (ShowMessageBox(Utf8ToSjis("リセット確認"), Utf8ToSjis("リセットしますか？"), MessageBoxButtons::YesNo,
                     MessageBoxIcon::Question)) {
    // Only leaves a request for the interpreter; nothing is reset inside the handler, which may be
    // running in the middle of a script command that pumps messages.
    interpreter.resetRequested = true;
  }
}

void MenuKidokuOn() {
  waitSettings.kidokuStops = true;
  TickOneOf(kMenuKidokuOn, {kMenuKidokuOn, kMenuKidokuOff});
}

void MenuKidokuOff() {
  waitSettings.kidokuStops = false;
  TickOneOf(kMenuKidokuOff, {kMenuKidokuOn, kMenuKidokuOff});
}

struct MenuAction {
  int32_t command;
  void (*handler)();
};

// Searched by identifier, so the order of the rows does not matter. A command missing here is
// passed on to HandlePlayerMenuCommand.
const MenuAction kMenuActions[] = {
    {kMenuEnd, MenuEnd},
    {kMenuFull, MenuFull},
    {kMenuWindow, MenuWindow},
    {kMenuFontDefault, MenuFontDefault},
    {kMenuVersion, MenuVersion},
    {kMenuSkip, MenuSkip},
    {kMenuClickPage, MenuClickPage},
    {kMenuClickDef, MenuClickDef},
    {kMenuTextSlow, MenuTextSlow},
    {kMenuTextMiddle, MenuTextMiddle},
    {kMenuTextFast, MenuTextFast},
    {kMenuWaveOn, MenuWaveOn},
    {kMenuWaveOff, MenuWaveOff},
    {kMenuAuto, MenuAuto},
    {kMenuCdDrive, OpenCdDriveDialog},
    {kMenuCdOn, MenuCdOn},
    {kMenuCdOff, MenuCdOff},
    {kMenuDwaveVolume, OpenVolumeDialog},
    {kMenuKidokuOn, MenuKidokuOn},
    {kMenuKidokuOff, MenuKidokuOff},
    {kMenuReset, MenuReset},
    {kMenuToggleFull, MenuToggleFull},
    {kMenuTextSpeed, OpenTextSpeedDialog},
    {kMenuAutoSpeed, OpenAutoSpeedDialog},
};

void ChooseFontItem(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(menuBar.fontList.size())) return;
  // The list can hold empty slots, and choosing one changes nothing.
  if (menuBar.fontList[static_cast<size_t>(index)].empty()) return;
  // The font list is in UTF-8, while menuFontName is kept in Shift-JIS like the other engine
  // strings.
  menuBar.menuFontName = Utf8ToSjis(menuBar.fontList[static_cast<size_t>(index)]);
  TickFontItem(index);
}

// Stops as soon as a pump reports nothing handled. The pause follows each successful pump, so a
// pauseMs of 10 adds at most 50 × 10 = 500 ms per call.
void PumpPending(uint32_t pauseMs) {
  for (int i = 0; i < kScriptMenuMessageLimit; ++i) {
    if (!PumpMessages(0)) break;
    SleepMs(pauseMs);
  }
}

}  // namespace

void HandleMenuCommand(int32_t command) {
  // Identifiers below kFontListCapacity are indexes into the font list, so a command in
  // kMenuActions must lie outside that range or its handler is never reached.
  if (command >= 0 && command < kFontListCapacity) {
    ChooseFontItem(command);
    return;
  }
  for (const MenuAction& action : kMenuActions) {
    if (action.command == command) {
      action.handler();
      return;
    }
  }
  HandlePlayerMenuCommand(command);
}

void EnterFullScreen() { MenuFull(); }
void LeaveFullScreen() { MenuWindow(); }

void ApplyMenuAtGameStart() {
  if (menuBar.menuRemoved) {
    if (!menuBar.fullScreen) ResizeMainWindow(screenWidth, screenHeight);
    RepaintMainWindow();
  }
  // (The define block's font became the current font just before, with the text subsystem's start.)
  menuBar.menuFontName = std::string(messageWindow.defaultFontName.view());
  // Posts for each setting the command that matches its present value, so that the handlers put
  // the ticks of a custom menu in line with it.
  if (menuBar.menuCustom) {
    PostCommand(menuBar.fullScreen ? kMenuFull : kMenuWindow);
    PostCommand(soundSettings.soundEnabled ? kMenuWaveOn : kMenuWaveOff);
    PostCommand(waitSettings.kidokuStops ? kMenuKidokuOn : kMenuKidokuOff);
    PostCommand(cdSettings.cdEnabled ? kMenuCdOn : kMenuCdOff);
    PostCommand(printer.pageWaitOnly ? kMenuClickPage : kMenuClickDef);
    const int32_t speeds[] = {kMenuTextSlow, kMenuTextMiddle, kMenuTextFast};
    // The clamp keeps the index inside the array: a menuSpeed of 5 selects the fast item.
    PostCommand(speeds[std::clamp(messageWindow.menuSpeed, 0, 2)]);
    int32_t font = FindFontInList(menuBar.menuFontName);
    // A font found in the list is posted as its bare index, which HandleMenuCommand takes as a
    // font item.
    PostCommand(font >= 0 ? font : kMenuFontDefault);
  }
  RunPluginStartHooks();
}

void RunMenuCommandFromScript(int32_t command, uint32_t pauseMs) {
  // Older messages go first, so the command acts on the state they leave. The second pump carries
  // the command out before the script goes on, within the message limit.
  PumpPending(pauseMs);
  PostCommand(command);
  PumpPending(pauseMs);
}
