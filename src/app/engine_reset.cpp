// Cross-subsystem resets. Subsystems add their own reset call at its place in these lists.
#include "app/engine_reset.h"

#include "graphics/composition.h"
#include "app/host_state.h"
#include "app/menu_actions.h"
#include "archive/archive_set.h"
#include "audio/sound_system.h"
#include "graphics/effects.h"
#include "graphics/image_loader.h"
#include "graphics/scene.h"
#include "interaction/buttons.h"
#include "interaction/choices.h"
#include "text/click_cursor.h"
#include "script/input.h"
#include "interaction/key_reports.h"
#include "interaction/traps.h"
#include "interaction/wait_settings.h"
#include "persist/define_switches.h"
#include "script/play_logs.h"
#include "script/right_click.h"
#include "text/lookback.h"
#include "text/message_window.h"
#include "text/printer.h"

void ResetSubsystemsForPass() {
  textHooks = TextHooks{};
  ResetMessageWindowForPass();
  ResetPrinterForPass();
  traps = TrapState{};
  ResetWaitSettings();
  ResetKeyReports();
  ResetChoicesForPass();
  playLogs.fileLogOn = false;
  playLogs.labelLogOn = false;
  soundSettings.ignoreMissingVoices = false;  // nodv
  soundSettings.playWhileSkipping = false;    // mode_wave_demo
  composition.menuHidesLowSprites = false;    // mode_saya
  ResetDefineSwitches();
  ResetHostSwitches();
  ResetImageLoadSettings();
  ResetSoundForPass();
  ResetLookbackSettings();
  ResetRightClickAction();
}

void ResetSubsystemsForStart() {
  if (archiveSet.archiveMode) MountArchives();
  textHooks.pageHasText = false;
  // A reset from inside a pretextgosub hook must not leave the first line after *start without its hook.
  textHooks.textStarted = false;
  textHooks.lastTagHook = -1;
  ResetMessageWindowForStart();
  ResetPrinterForStart();
  ResetTextLog();
  ClearPendingTrapLabels();
  ResetSoundForStart();
  ResetClickCursors();
  ResetButtons();
  ResetScene();
  ClearScreenSurfaces();
  EnsureEffectSurfaces();
}

void StartGameFromDefine() {
  messageWindow.fontName = messageWindow.defaultFontName;
  messageWindow.pageFontName = messageWindow.fontName;
  ApplyMenuAtGameStart();
}
