// The CD slot and its device: the track files, play, stop, the blocking fade and looping.
#include "audio/cd_player.h"

#include <algorithm>
#include <cstdio>

#include "audio/cd_volume.h"
#include "audio/mix_channels.h"
#include "audio/sound_system.h"
#include "audio/sound_thread.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "script/error.h"

CdSettings cdSettings;
CdDevice cdDevice;

namespace {

constexpr int kOpenRetries = 50;
constexpr uint32_t kOpenRetryMs = 10;
constexpr uint32_t kFadeSettleMs = 1000;
// The tick restarts a looping track once it has seen it stopped on more ticks than this.
constexpr int32_t kLoopRestartTicks = 10;
// The track number that matches no track, so that a restart never takes the same-track shortcut.
constexpr int32_t kNoSuchTrack = 9999;
constexpr const char* kTrackExtensions[] = {"ogg", "mp3", "wav", "flac"};

// The disc: the first file of each track number; false when the folder has none.
bool ReadTrackFiles() {
  cdDevice.cdTrackCount = 0;
  for (std::string& file : cdDevice.trackFiles) file.clear();
  // Found once, so that each name only has the folder's own files to be matched against.
  const std::string folder = ResolvePath("cd");
  if (folder.empty()) return false;
  for (int track = 1; track <= kCdTrackLimit; ++track) {
    for (const char* extension : kTrackExtensions) {
      char name[32];
      std::snprintf(name, sizeof name, "/track%02d.%s", track, extension);
      std::string path = ResolvePath(folder + name);
      if (path.empty() || FileSizeOf(path) < 0) continue;
      cdDevice.trackFiles[track] = path;
      cdDevice.cdTrackCount = track;
      break;
    }
  }
  return cdDevice.cdTrackCount > 0;
}

// Plays the track again from its start, without a fade and past the same-track shortcut.
void RestartTrack() {
  const int32_t fade = soundSystem.cdFadeOutMs;
  soundSystem.cdFadeOutMs = 0;
  const int32_t track = soundSystem.cdTrack;
  soundSystem.cdTrack = kNoSuchTrack;
  PlayCdTrack(track, 1);
  soundSystem.cdFadeOutMs = fade;
}

}  // namespace

void OpenCd() {
  cdDevice.cdOpenFailed = false;
  if (!cdSettings.cdEnabled) return;
  if (cdDevice.cdOpen) CloseCd();
  // The device is the mixer's output; the number of tracks is read from the folder.
  if (!InitMixer() || !ReadTrackFiles()) {
    cdDevice.cdOpenFailed = true;
    return;
  }
  cdDevice.cdOpen = true;
}

void CloseCd() {
  if (!cdSettings.cdEnabled || !cdDevice.cdOpen) return;
  if (cdDevice.cdPlaying) StopCdDevice();
  cdDevice.cdOpen = false;
}

void PlayCdDevice(int32_t track) {
  if (!cdSettings.cdEnabled) return;
  if (!cdDevice.cdOpen) {
    OpenCd();
    for (int attempt = 0; cdDevice.cdOpenFailed && attempt < kOpenRetries; ++attempt) {
      SleepKeepingSound(kOpenRetryMs);
      OpenCd();
    }
    if (cdDevice.cdOpenFailed) return;
  }
  if (cdDevice.cdPlaying) StopCdDevice();
  // A disc with a single track holds no music.
  if (cdDevice.cdTrackCount == 1) return;
  const int32_t t = std::min(track, cdDevice.cdTrackCount);
  cdDevice.cdPlaying = true;
  const std::string file = t >= 1 ? cdDevice.trackFiles[t] : std::string();
  if (file.empty()) ReportErrorF("CD-DA再生エラー", "cd/track%02d.ogg（.mp3 .wav .flac）がありません。", t);
  if (!OpenSlotStream(StreamSlot::Cd, file)) ReportErrorF("CD-DA再生エラー", "%sを再生できません。", file.c_str());
  cdDevice.completionAwaited = true;
}

void StopCdDevice() {
  if (!cdSettings.cdEnabled || !cdDevice.cdOpen || !cdDevice.cdPlaying) return;
  cdDevice.cdPlaying = false;
  cdDevice.completionAwaited = false;
  CloseSlotStream(StreamSlot::Cd);
}

bool IsCdPlaying() {
  if (!cdSettings.cdEnabled || !cdDevice.cdOpen) return false;
  return SlotStreamRunning(StreamSlot::Cd);
}

void CdFadeOut(int32_t ms) {
  const int32_t step = ms / 100;
  soundSystem.cdTrack = -1;
  if (!cdSettings.cdEnabled) {
    StopCdDevice();
    return;
  }
  const int64_t v = GetCdVolume();
  for (int k = 99; k >= 1; --k) {
    const uint32_t t0 = ClockMs();
    SetCdVolume(v * k / 100);
    const int64_t left = static_cast<int64_t>(t0) + step - static_cast<int64_t>(ClockMs());
    SleepKeepingSound(static_cast<uint32_t>(std::max<int64_t>(1, left)));
  }
  StopCdDevice();
  SleepKeepingSound(kFadeSettleMs);
  SetCdVolume(v);
}

void PlayCdTrack(int32_t track, int32_t loop) {
  if (track == 0) {
    StopCd();
    return;
  }
  if (track == soundSystem.cdTrack && IsCdPlaying()) return;
  StopCd();
  soundSystem.cdTrack = track;
  soundSystem.cdLoop = loop;
  PlayCdDevice(track);
}

void StopCd() {
  if (soundSystem.cdTrack == -1) return;
  if (soundSystem.cdFadeOutMs > 0 && !soundSettings.cdFadeOff) CdFadeOut(soundSystem.cdFadeOutMs);
  else StopCdDevice();
  soundSystem.cdTrack = -1;
}

void HandleCdCompletion() {
  if (!cdDevice.completionAwaited || !SlotStreamFinished(StreamSlot::Cd)) return;
  cdDevice.completionAwaited = false;
  if (soundSystem.cdLoop && soundSystem.cdTrack != -1) RestartTrack();
}

void CdLoopTick() {
  if (!soundSystem.cdLoop || soundSystem.cdTrack == -1 || IsCdPlaying()) return;
  // Without an open device nothing has stopped: a restart would only repeat the failed opening, whose retries
  // block the engine for half a second each time.
  if (!cdDevice.cdOpen) return;
  if (++cdDevice.loopRestartCounter <= kLoopRestartTicks) return;
  cdDevice.loopRestartCounter = 0;
  RestartTrack();
}

void ResumeCdAfterSwitchingOn() {
  if (soundSystem.cdTrack > 0) PlayCdTrack(soundSystem.cdTrack, soundSystem.cdLoop);
}

void StopCdForSwitchingOff() {
  StopCdDevice();
  CloseCd();
}

void ResetCdForPass() { cdSettings.cdEnabled = 1; }
