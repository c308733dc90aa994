// Fills in the table by which the script core and the subsystems below interaction reach the layers above them.
#include "app/engine_hooks.h"

#include "app/debug_window.h"
#include "app/engine_reset.h"
#include "app/event_runner.h"
#include "app/menu_bar.h"
#include "app/menu_commands.h"
#include "app/message_box.h"
#include "app/player_menu.h"
#include "app/pump.h"
#include "app/run_log.h"
#include "app/subsystem_hooks.h"
#include "app/trace.h"
#include "app/window_proc.h"
#include "audio/voice_shortcut.h"
#include "graphics/window_layer.h"
#include "interaction/traps.h"
#include "interaction/wait_settings.h"
#include "interaction/waits.h"
#include "persist/page_history.h"
#include "persist/save_point.h"
#include "persist/save_slots.h"
#include "persist/snapshot.h"
#include "plugin/plugin_state.h"
#include "script/cursor.h"
#include "script/engine_hooks.h"
#include "script/interpreter.h"
#include "script/read_flags.h"
#include "script/run_end.h"
#include "sysmenu/system_menu.h"
#include "text/display_line.h"
#include "text/message_window.h"
#include "text/printer.h"
#include "text/self_voicing.h"

static_assert(kSkipMenuCommand == kMenuSkip && kAutoMenuCommand == kMenuAuto,
              "the system menu posts the window menu's skip and auto-mode commands");

namespace {

void BeforeStatement() {
  // A script that never waits never pumps: a signal is still heard between its statements.
  EndRunOnSignal();
  if (AnyTrapArmed()) CheckTraps();
  if (!interpreter.defineMode && !textHooks.pageHasText && interpreter.savePointFlag) {
    NoteSavePoint(scriptCursor);
  } else if (SavePointPending()) {
    CompleteSavePoint();
  }
  if (ReadFlagsEnabled()) NoteStatementRead(scriptCursor);
}

// With --trace, the statement is written after the checks that may jump elsewhere (a trap) have been made.
void BeforeStatementTraced() {
  BeforeStatement();
  TraceStatement();
}

void EraseWindowForSceneChange() { EraseMessageWindow(); }

bool IsFullScreenNow() { return menuBar.fullScreen; }

// A wait for the player may end in a save: the snapshot is completed before the wait changes anything. The page
// the player is shown joins the history, and self-voicing says what was printed since the last wait.
void BeginWaitForPlayer() {
  CompleteSavePoint();
  RecordShownPage();
  SpeakUnspokenText();
  NoteNewPlayerWait();
}

// A load asked for from inside a wait, carried out before the next statement.
void LoadRequestedGame(int32_t slot) { LoadSlot(slot); }

// The wait that a right-click subroutine interrupted is shown again by printing its wait character.
void ResumeInterruptedWait(bool page) { PrintText(page ? "\\" : "@"); }

// The system menu's end, once confirmed, is a confirmed close.
void EndGameFromSystemMenu() { EndRunAsClosed(kExitGameEnded); }

}  // namespace

void InstallEngineHooks() {
  engineHooks.beforeStatement = TraceOpen() ? BeforeStatementTraced : BeforeStatement;
  engineHooks.runTextStatement = RunTextStatement;
  engineHooks.resetForStart = ResetSubsystemsForStart;
  engineHooks.runUnknownCommand = PlayVoiceShortcut;
  engineHooks.resumeInterruptedWait = ResumeInterruptedWait;
  engineHooks.takeSavePoint = TakeSavePointSnapshot;
  engineHooks.loadGame = LoadRequestedGame;
  engineHooks.restoreState = RestorePlayerState;
  engineHooks.pageShown = RecordShownPage;
  engineHooks.traceStatement = TraceStatement;
  engineHooks.traceLine = TraceLine;
  engineHooks.afterTracedCommand = StopAfterTracedCommand;
  engineHooks.saveFilesKeptAcrossRuns = SaveFilesKeptAcrossRuns;
  engineHooks.pumpMessages = PumpWindowMessages;
  engineHooks.beginPlayerWait = BeginWaitForPlayer;
  engineHooks.offerPlayerWait = FeedPlayerWait;
  engineHooks.logDisplayedText = LogDisplayedText;
  engineHooks.showMessageBox = ShowHostMessageBox;
  engineHooks.isFullScreen = IsFullScreenNow;
  engineHooks.waitForClick = WaitForClick;
  engineHooks.waitMilliseconds = WaitMilliseconds;
  engineHooks.takeInputLine = TakeInputLine;
  engineHooks.eventsAnswerDialogs = EventRunnerActive;
  engineHooks.runModalDialog = RunModalDialog;
  engineHooks.systemMenu = SystemMenu;
  systemMenuHooks.endGame = EndGameFromSystemMenu;
  windowLayerHooks.draw = DrawWindowLayer;
  windowLayerHooks.erase = EraseWindowForSceneChange;
  windowLayerHooks.font = CurrentWindowFont;
  windowLayerHooks.reloadFrame = ReloadFramePicture;
  InstallPluginHooks();
  pluginHostHooks.fontListIndex = FindFontInList;
}
