// The bodies of the host shell's hooks: empty (or the engine's safe default) until their subsystem lands.
#include "app/subsystem_hooks.h"

#include "app/environment.h"
#include "app/event_runner.h"
#include "audio/cd_player.h"
#include "audio/cd_volume.h"
#include "audio/mix_channels.h"
#include "audio/movie_playback.h"
#include "audio/sound_system.h"
#include "persist/define_switches.h"
#include "persist/kept_files.h"
#include "text/click_cursor.h"
#include "platform/codepage.h"
#include "plugin/layers.h"
#include "script/variables.h"

void InitialiseVolumeMixer() { FindCdVolumeControls(); }

void ReadSaveDirectoryFromEnvironment() { RestoreSaveDirectoryFromEnvironment(); }
// A new pass starts silent: the stop of a reset also ends the loops, and the wave, every channel and a movie that
// still runs go too, so nothing started in the pass before goes on playing into the new define block.
void StopAllMediaPlayback() {
  StopAllSound(true);
  StopWave();
  for (int ch = 0; ch < kMixChannelCount; ++ch) StopChannel(ch);
  ReleaseAllMovies();
  // The pass's defaults have forgotten the CD track already, so the device is stopped directly.
  StopCdDevice();
  CloseCd();
}
void ResetSaveLoadCaptions() { ResetSaveMenuWords(); }
void LoadGlobalVariables() { ReadGlobalVariablesFile(); }
void ChooseDefaultFontIfNone() {}
void LoadPlayLogs() { ReadPlayLogFiles(); }
void LoadDefaultLookbackArrows() {}
void LoadEnvironmentSettings() { ApplyEnvironment(); }

void RunPluginStartHooks() { InitializeLayers(); }

void KeepScriptCursor() {}
// The sound channels and looping slots are polled by the sound system's own 30 ms tick; the window's timer
// delivers the end of a CD track (its completion notice) and the end of a movie.
void PollPlaybackOnTimer() {
  HandleCdCompletion();
  PollMovieOnTimer();
}
// The printer's page wait shows the page cursor until it ends.
bool PageWaitInProgress() { return clickCursors.waitCursorKind == 2; }
void ClearPageWaitState() { clickCursors.waitCursorKind = 0; }
void RunPluginEndHooks() { FinalizeLayers(); }

void ResumeCdTrack() { ResumeCdAfterSwitchingOn(); }
void StopCdAudio() { StopCdForSwitchingOff(); }

bool AskStringInput(std::string_view, std::string& sjisAnswer) {
  // Until the input dialog exists, scripted runs still answer through the event file's `input` lines.
  std::string utf8;
  if (!TakeInputLine(utf8)) return false;
  sjisAnswer = Utf8ToSjis(utf8);
  return true;
}

void SaveFilesKeptAcrossRuns() { SaveGlobals(GatherEnvironment()); }
