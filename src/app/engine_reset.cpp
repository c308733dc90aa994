// The engine's two resets, subsystem by subsystem from the core up: the start of a start-up pass (the engine
// defaults the define block starts from) and the start of play (ResetToStart, through the core's hook).
#include "app/engine_reset.h"

#include "app/debug_window.h"
#include "app/host_state.h"
#include "app/menu_actions.h"
#include "archive/archive_set.h"
#include "audio/sound_system.h"
#include "graphics/reset.h"
#include "interaction/reset.h"
#include "persist/page_history.h"
#include "persist/reset.h"
#include "script/reset.h"
#include "sysmenu/reset.h"
#include "text/message_window.h"
#include "text/reset.h"

void ResetSubsystemsForPass() {
  ResetScriptForPass();
  ResetGraphicsForPass();
  ResetSoundForPass();
  ResetTextForPass();
  ResetInteractionForPass();
  ResetPersistForPass();
  ResetSysmenuForPass();
  ResetHostSwitches();
  ResetDebugWindowForPass();
}

void ResetSubsystemsForStart() {
  if (archiveSet.archiveMode) MountArchives();
  NotePlayStarted();
  ResetTextForStart();
  ResetInteractionForStart();
  ResetSoundForStart();
  ResetGraphicsForStart();
}

void StartGameFromDefine() {
  messageWindow.fontName = messageWindow.defaultFontName;
  messageWindow.pageFontName = messageWindow.fontName;
  ApplyMenuAtGameStart();
}
