// SystemMenu: what a right click does in each mode, and the actions of the menu's entries.
#include "sysmenu/system_menu.h"

#include <algorithm>
#include <string>

#include "audio/sound_system.h"
#include "interaction/choices.h"
#include "interaction/lookback_viewer.h"
#include "platform/codepage.h"
#include "script/cursor.h"
#include "script/engine_hooks.h"
#include "script/input.h"
#include "script/interpreter.h"
#include "script/right_click.h"
#include "script/run_end.h"
#include "sysmenu/hide_window.h"
#include "sysmenu/menu_screen.h"
#include "sysmenu/save_load_menu.h"
#include "sysmenu/slot_source.h"
#include "text/draw_text_item.h"
#include "text/message_window.h"

SystemMenuState systemMenu;
SystemMenuHooks systemMenuHooks;

namespace {

// While the menu runs: a nested right click opens nothing, and the menu's texts take the menu's font.
class InSystemMenu {
public:
  InSystemMenu() {
    const MenuSettings& s = systemMenu.settings;
    systemMenu.inSystemMenu = true;
    menuTextStyle = {true, s.fontWidth, s.fontHeight, s.pitchX, s.pitchY, s.bold, s.shadow};
  }
  ~InSystemMenu() {
    systemMenu.inSystemMenu = false;
    menuTextStyle.active = false;
  }
  InSystemMenu(const InSystemMenu&) = delete;
  InSystemMenu& operator=(const InSystemMenu&) = delete;
};

// What follows an action: the menu is over, or (after No to a question asked from the menu) it is shown again.
enum class After { Done, ShowMenuAgain };

struct MenuRun {
  bool fromMenu = false;  // the action was chosen in the right-click menu (else `systemcall` asked for it)
  MenuScreen screen;
};

void EnterRightClickSubroutine() {
  rightClick.subroutineCallMarked = true;
  CallSubroutine(scriptCursor, rightClick.subroutineLabel.view(), "rgosub処理のせいでスタックが溢れました。");
  RequestWaitExit(WaitExit::RightClickSubroutine);
}

int32_t ChooseMenuEntry() {
  const MenuSettings& s = systemMenu.settings;
  std::vector<OwnedString> labels;
  for (const MenuEntry& entry : systemMenu.entries) labels.push_back(entry.label);
  ChoiceMenuForm form;
  form.cursorColour = s.cursorColour;
  form.otherColour = s.otherColour;
  form.backgroundColour = s.backgroundColour;
  form.pitchX = s.pitchX;
  form.pitchY = s.pitchY;
  form.openSound = s.sounds[kSoundOpen].view();
  form.cancelSound = s.sounds[kSoundCancel].view();
  form.overSound = s.sounds[kSoundMove].view();
  form.decideSound = s.sounds[kSoundChoose].view();
  return RunMenuChoiceLoop(static_cast<int32_t>(labels.size()), labels.data(), form);
}

std::string Question(const char* formatUtf8, const std::string& labelSjis) {
  // The label is Shift-JIS; the format's own text is converted around it.
  std::string format = formatUtf8;
  size_t at = format.find("%s");
  return Utf8ToSjis(format.substr(0, at)) + labelSjis + Utf8ToSjis(format.substr(at + 2));
}

void RequestReset() {
  StopAllSound(true);
  RequestWaitExit(WaitExit::Reset);
}

After Lookback(MenuRun& run) {
  if (run.fromMenu) RestoreMenuScreen(run.screen);
  else RefreshScreenAtOnce();
  if (!ShowLookback()) LeaveMenuScreen(run.screen);
  return After::Done;
}

After WindowErase(MenuRun& run) {
  RestoreMenuScreen(run.screen);
  if (!run.fromMenu || messageWindow.windowShown) HideMessageWindowUntilClick();
  return After::Done;
}

After SaveOrLoad(MenuRun& run, bool saving) {
  for (;;) {
    ClearMenuText(run.screen);
    SlotMenuChoice slot = SaveLoadMenu(saving, run.screen);
    if (slot.index < 0) {
      LeaveMenuScreen(run.screen);
      return After::Done;
    }
    const char* format = saving ? "%sにセーブします。よろしいですか？" : "%sをロードします。よろしいですか？";
    // The question stands alone, not over the slot lines.
    ClearMenuText(run.screen);
    if (Confirm(Question(format, slot.label)) != 1) continue;
    if (saving) {
      WriteSlotFromMenu(slot.index + 1);
      LeaveMenuScreen(run.screen);
    } else {
      // The load draws the whole screen anew before the next statement; until then (and should the slot turn out
      // unloadable) the screen is the game's again.
      RestoreMenuScreen(run.screen);
      RequestGameLoad(slot.index + 1);
    }
    return After::Done;
  }
}

// Reset and end ask first; No shows the menu again when it was chosen there.
After AskThen(MenuRun& run, const char* questionUtf8, void (*onYes)()) {
  ClearMenuText(run.screen);
  if (Confirm(Utf8ToSjis(questionUtf8)) == 1) {
    onYes();
    return After::Done;
  }
  if (run.fromMenu) return After::ShowMenuAgain;
  LeaveMenuScreen(run.screen);
  return After::Done;
}

void EndGame() {
  if (systemMenuHooks.endGame != nullptr) systemMenuHooks.endGame();
  EndRun(kExitGameEnded);
}

After Skip(MenuRun& run) {
  PostWindowMessage({MessageKind::Command, 0, 0, 0, kSkipMenuCommand});
  LeaveMenuScreen(run.screen);
  return After::Done;
}

After ResetWithBox(MenuRun& run) {
  if (ShowMessageBox(Utf8ToSjis("タイトルに戻る"), Utf8ToSjis("タイトルに戻ります。よろしいですか？"),
                     MessageBoxButtons::YesNo, MessageBoxIcon::Question)) {
    RequestReset();
  } else {
    LeaveMenuScreen(run.screen);
  }
  return After::Done;
}

After RunAction(MenuRun& run, int32_t action) {
  switch (action) {
    case kActionLookback:
    case kActionLookback2: return Lookback(run);
    case kActionWindowErase: return WindowErase(run);
    // The platform's own save and load dialog is the slot menu here.
    case kActionLoad:
    case kActionLoadDialog: return SaveOrLoad(run, false);
    case kActionSave:
    case kActionSaveDialog: return SaveOrLoad(run, true);
    case kActionReset: return AskThen(run, "リセットします。よろしいですか？", RequestReset);
    case kActionSkip: return Skip(run);
    case kActionResetDialog: return ResetWithBox(run);
    case kActionEnd: return AskThen(run, "終了します。よろしいですか？", EndGame);
    default: LeaveMenuScreen(run.screen); return After::Done;
  }
}

// The menu, or an action asked for directly, over the screen kept as it was.
void RunMenuOrAction(int32_t action) {
  MenuRun run;
  run.fromMenu = action == kActionRightClick;
  SaveMenuScreen(run.screen);
  for (;;) {
    windowLayer.composed = false;
    int32_t chosen = action;
    if (run.fromMenu) {
      ClearTextLayer();
      int32_t entry = ChooseMenuEntry();
      if (entry < 0) {
        LeaveMenuScreen(run.screen);
        return;
      }
      run.screen.darkened = true;
      chosen = systemMenu.entries[static_cast<size_t>(entry)].action;
    }
    if (RunAction(run, chosen) == After::Done) return;
  }
}

}  // namespace

void SystemMenu(int32_t action) {
  if (action == kActionRightClick &&
      (input.rightClickMode == kRightClickOff || rightClick.rightClickEnabled == 0)) {
    return;
  }
  if (systemMenu.inSystemMenu) return;
  InSystemMenu scope;
  switch (input.rightClickMode) {
    case kRightClickSubroutine:
      if (action == kActionRightClick) EnterRightClickSubroutine();
      return;
    case kRightClickLookback:
      ShowLookback();
      return;
    case kRightClickHideWindow:
      if (action == kActionRightClick) {
        if (messageWindow.windowShown) HideMessageWindowUntilClick();
        return;
      }
      break;
    default:
      break;
  }
  RunMenuOrAction(action);
}
