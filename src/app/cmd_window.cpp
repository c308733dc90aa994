// Commands: window and menu bar commands.
#include "app/host_state.h"
#include "interaction/wait_settings.h"
#include "app/menu_actions.h"
#include "app/menu_bar.h"
#include "app/menu_commands.h"
#include "app/subsystem_hooks.h"
#include "script/input.h"
#include "platform/codepage.h"
#include "platform/window.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "text/message_window.h"

namespace {

void CmdResetmenu() {
  // Tested before the menu is cleared, so a refused resetmenu leaves the items inserted so far in
  // place.
  if (menuBar.resetmenuThisPass) ReportError("エラー", "resetmenuは一度だけしか使えません。");
  ClearMenuForCustomising();
  RepaintMainWindow();
}

void CmdInsertmenu() {
  StringBuffer text;
  ReadString(text);
  ExpectComma();
  TokenBuffer keyword;
  ReadToken(keyword);
  // The depth is optional: with no comma after the keyword it stays 0, while a trailing ",2" makes
  // it 2. Blanks are skipped first so that a comma standing after spaces is still found.
  int32_t depth = 0;
  SkipBlanks();
  if (CursorByte() == ',') {
    ExpectComma();
    depth = ReadNumber();
  }
  // The error cases have no break and rely on ReportError not returning; only Inserted goes on to
  // the lines below.
  switch (InsertMenuItem(SjisToUtf8(text.view()), keyword.view(), depth)) {
    case InsertMenuResult::NotCustomised:
      ReportError("エラー", "resetmenuを使わないとメニューをカスタムできません。");
    case InsertMenuResult::BadKeyword: ReportError("エラー", "メニューカスタマイズ指定が間違っています。");
    case InsertMenuResult::Inserted: break;
  }
  if (MenuCommandForKeyword(keyword.view()) == kMenuTextSpeed) messageWindow.speedItemInMenu = true;
  RepaintMainWindow();
}

void CmdKillmenu() {
  KillMenuItem(ReadNumber());
  RepaintMainWindow();
}

// Only sets the flag; unlike the three commands above, it asks for no repaint.
void CmdDeletemenu() { menuBar.menuRemoved = true; }

// The command table holds functions without arguments, so the menu command and pause are fixed as
// template parameters, one function per pair. The pause is 1 unless given, as menu_cd_off does
// with 5.
template <int32_t Command, uint32_t PauseMs = 1>
void CmdMenuAction() {
  RunMenuCommandFromScript(Command, PauseMs);
}

void CmdUsewheel() { waitSettings.useWheel = true; }
void CmdUseescspc() { waitSettings.useEscSpc = true; }
void CmdCtrlalt() { input.skipKeyNeedsAlt = true; }
void CmdMinimizewindow() { MinimizeMainWindow(); }

const CommandEntry kCommands[] = {
    {"resetmenu", CmdResetmenu},
    {"insertmenu", CmdInsertmenu},
    {"killmenu", CmdKillmenu},
    {"deletemenu", CmdDeletemenu},
    {"menu_full", CmdMenuAction<kMenuFull>},
    {"menu_window", CmdMenuAction<kMenuWindow>},
    {"menu_click_page", CmdMenuAction<kMenuClickPage>},
    {"menu_click_def", CmdMenuAction<kMenuClickDef>},
    {"menu_automode", CmdMenuAction<kMenuAuto>},
    {"menu_dwavvol", CmdMenuAction<kMenuDwaveVolume>},
    {"menu_cd_on", CmdMenuAction<kMenuCdOn>},
    {"menu_cd_off", CmdMenuAction<kMenuCdOff, 5>},
    {"menu_end", CmdMenuAction<kMenuEnd>},
    {"usewheel", CmdUsewheel},
    {"useescspc", CmdUseescspc},
    {"ctrlalt", CmdCtrlalt},
    {"minimizewindow", CmdMinimizewindow},
};

}  // namespace

QUORIN_COMMAND_FAMILY(windowCommands, kCommands);
