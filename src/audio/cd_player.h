// The CD slot's device. No drive is used: the game folder's cd/trackNN files are the tracks of the disc, and the
// player streams one track at a time into the mixer.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kCdTrackLimit = 99;

// The two CD settings the player controls.
struct CdSettings {
  int32_t cdEnabled = 1;  // the window menu's CD-DA playback on / off
  std::string cdDrive;    // kept for the settings; the tracks always come from the game folder
};

struct CdDevice {
  bool cdOpen = false;
  bool cdPlaying = false;       // a play was issued and no stop since
  bool cdOpenFailed = false;
  int32_t cdTrackCount = 0;     // the highest track number that has a file
  std::string trackFiles[kCdTrackLimit + 1];  // by track number; empty where the folder has no file
  bool completionAwaited = false;  // the play's end has not been reported yet, nor has it been stopped
  int32_t loopRestartCounter = 0;  // ticks seen with a looping track not playing
};

extern CdSettings cdSettings;
extern CdDevice cdDevice;

void OpenCd();
void CloseCd();
void PlayCdDevice(int32_t track);
void StopCdDevice();
bool IsCdPlaying();
// Lowers the CD volume to silence over about ms, stops, waits a second and puts the volume back; blocks.
void CdFadeOut(int32_t ms);

// The window timer's share: a track that played to its end starts again when it loops.
void HandleCdCompletion();
// The 30 ms tick's share: a looping track that has stopped without its completion being seen starts again.
void CdLoopTick();
// The window menu's CD-DA on (after cdEnabled was set again) and off (before it is cleared).
void ResumeCdAfterSwitchingOn();
void StopCdForSwitchingOff();
// Start-up pass default.
void ResetCdForPass();
