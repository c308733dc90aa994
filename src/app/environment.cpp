// The environment file's fields and the settings they stand for.
#include "app/environment.h"

#include <string>

#include "app/menu_bar.h"
#include "app/menu_commands.h"
#include "audio/cd_player.h"
#include "audio/sound_system.h"
#include "interaction/wait_settings.h"
#include "persist/save_location.h"
#include "script/engine_hooks.h"
#include "script/input.h"
#include "text/message_window.h"
#include "text/printer.h"

namespace {

// At most this many messages are handled to carry out the commands the file posted.
constexpr int kAppliedCommandSteps = 100;

void PostCommand(int32_t command) { PostWindowMessage({MessageKind::Command, 0, 0, 0, command}); }

}  // namespace

EnvironmentSettings GatherEnvironment() {
  EnvironmentSettings e;
  e.fullScreen = menuBar.fullScreen ? 1 : 0;
  e.sound = soundSettings.soundEnabled ? 1 : 0;
  e.textSpeed = messageWindow.menuSpeed;
  e.pageMode = printer.pageWaitOnly ? 1 : 0;
  e.font = menuBar.menuFontName;
  e.cd = cdSettings.cdEnabled ? 1 : 0;
  e.cdDrive = cdSettings.cdDrive;  // no drive is used: the name is kept for the next time the file is written
  e.voiceAttenuation = soundSystem.voiceAttenuation;
  e.effectAttenuation = soundSystem.seAttenuation;
  e.musicAttenuation = soundSystem.musicBaseAttenuation;
  e.kidokuStops = waitSettings.kidokuStops ? 1 : 0;
  e.ducking = soundSystem.duckingEnabled;
  e.saveDirectory = saveLocation.saveDirectory;
  e.automodeTime = waitSettings.automodeTime;
  return e;
}

void ApplyEnvironment() {
  keptFilesRead.environment = true;
  EnvironmentSettings e;
  if (!ReadEnvironmentFile(e)) return;
  // A file cut short keeps the settings of the fields it no longer holds.
  const int32_t n = e.fieldsRead;
  if (n >= 7) cdSettings.cdDrive = e.cdDrive;
  if (n >= 8) soundSystem.voiceAttenuation = e.voiceAttenuation;
  if (n >= 9) soundSystem.seAttenuation = e.effectAttenuation;
  if (n >= 10) {
    soundSystem.musicBaseAttenuation = e.musicAttenuation;
    soundSystem.musicAttenuation = e.musicAttenuation;
  }
  if (n >= 11) waitSettings.kidokuStops = e.kidokuStops != 0;
  if (n >= 12) soundSystem.duckingEnabled = e.ducking;
  // The define block's own savedir is the newer choice.
  if (n >= 13 && !saveLocation.saveDirectorySetByScript) SetSaveDirectory(e.saveDirectory);
  if (n >= 14 && e.automodeTime != 0) {
    waitSettings.automodeTime = e.automodeTime == kAutomodeTimeZero ? 0 : e.automodeTime;
  }
  if (n >= 5) {
    messageWindow.fontName.Assign(e.font);
    messageWindow.pageFontName = messageWindow.fontName;
  }
  if (n >= 1 && e.fullScreen != 0) PostCommand(kMenuFull);
  if (n >= 2 && e.sound == 0) PostCommand(kMenuWaveOff);
  if (n >= 6 && e.cd == 0) PostCommand(kMenuCdOff);
  if (n >= 11 && !waitSettings.kidokuStops) PostCommand(kMenuKidokuOff);
  if (n >= 4 && e.pageMode != 0) PostCommand(kMenuClickPage);
  const int32_t speeds[] = {kMenuTextSlow, kMenuTextMiddle, kMenuTextFast};
  if (n >= 3 && e.textSpeed >= 0 && e.textSpeed <= 2) PostCommand(speeds[e.textSpeed]);
  if (n >= 5) {
    if (messageWindow.defaultFontName.view() == e.font) {
      PostCommand(kMenuFontDefault);
    } else if (int32_t index = FindFontInList(e.font); index >= 0) {
      PostCommand(index);
    }
  }
  // Handled at once, without pauses between them: a game folder with a settings file starts as quickly, and its
  // event times fall as they do, as one without.
  for (int i = 0; i < kAppliedCommandSteps && PumpMessages(0); ++i) {
  }
}
