// The music slot and the loop-music pair: playing, stopping, volume and the blocking fades.
#include <cstdint>
#include <cstdio>
#include <string>

#include "audio/mix_channels.h"
#include "audio/movie_playback.h"
#include "audio/sound_files.h"
#include "audio/sound_system.h"
#include "audio/sound_thread.h"
#include "script/input.h"
#include "script/engine_hooks.h"
#include "platform/clock.h"
#include "script/interpreter.h"

namespace {

bool ShuttingDown() { return soundSystem.shuttingDown; }

bool SkippingNow() { return input.skipMode || IsSkipKeyDown(); }

// The timing of a fade: a step of `step` units every `stepTime` ms, both doubled whenever a step overruns.
struct FadeTiming {
  int32_t step = 1;
  int64_t stepTime = 10;  // a negative fade time gives a negative slot, which doubles on every step
};

FadeTiming StartFade(int32_t& ms, int32_t endpoint) {
  if (SkippingNow()) ms /= 8;
  FadeTiming t;
  t.stepTime = (endpoint == 100 || ms == 0) ? 10 : ms / (100 - endpoint);
  return t;
}

// One message handled, then the rest of the step's slot slept; false when the engine is shutting down.
bool WaitFadeStep(uint32_t stepStart, FadeTiming& t) {
  PumpMessages(2);
  if (ShuttingDown()) return false;
  int64_t remaining = static_cast<int64_t>(stepStart) + t.stepTime - static_cast<int64_t>(ClockMs());
  if (remaining < 1) {
    t.step *= 2;
    t.stepTime *= 2;
    SleepMs(1);
  } else {
    SleepMs(static_cast<uint32_t>(remaining));
  }
  return !ShuttingDown();
}

void ReleaseMusicGraph() {
  soundSystem.musicGraphActive = false;
  soundSystem.musicLoop = 0;
  CloseSlotStream(StreamSlot::Music);
  ReleaseSlotFile(soundSystem.musicFile);
  soundSystem.musicName.clear();
}

class FadeRunning {
public:
  FadeRunning() { soundSystem.musicFadeRunning = true; }
  ~FadeRunning() { soundSystem.musicFadeRunning = false; }
};

// Called with the loop-music lock held.
void FadeOutLoopMusic(int32_t ms) {
  const int32_t start = soundSystem.musicAttenuation;
  FadeTiming t = StartFade(ms, start);
  // The pair is going: an introduction that ends during the fade must not start the loop part at full volume.
  CancelFollowOn(kLoopIntroChannel);
  // The loop part may have taken over in the mixer before the hand-over recorded it: fade the part that is heard.
  const bool loopPartHeard = soundSystem.loopMusicState == 2 || IsBufferRunning(kLoopPartChannel);
  const int channel = loopPartHeard ? kLoopPartChannel : kLoopIntroChannel;
  for (int32_t a = start; a < 100; a += t.step) {
    uint32_t stepStart = ClockMs();
    SetChannelVolume(channel, a);
    if (!WaitFadeStep(stepStart, t)) return;
  }
  SetChannelVolume(channel, start);
  StopChannel(kLoopPartChannel);
  StopChannel(kLoopIntroChannel);
}

}  // namespace

void SetMusicVolume(int32_t a) {
  if (!soundSystem.mp3VoiceMode) soundSystem.musicAttenuation = a;
  SetChannelVolume(kLoopIntroChannel, a);
  SetChannelVolume(kLoopPartChannel, a);
  if (soundSystem.musicGraphActive) SetSlotStreamVolume(StreamSlot::Music, a);
  if (movieState.movieGraphActive) SetSlotStreamVolume(StreamSlot::Movie, a);
}

void PlayMusic(std::string_view name, int32_t loop) {
  std::string wanted(name);  // name may be the slot's own name, which StopMusic clears
  StopMusic();
  soundSystem.musicLoop = 0;
  if (wanted.empty()) return;
  soundSystem.musicName = wanted;
  SlotFile file;
  if (!ResolveSoundFile(wanted, PathForm::Absolute, soundSettings.ignoreMissingFiles, file)) return;
  soundSystem.musicFile = file;
  const bool fadeIn = soundSystem.fadeInMs != 0;
  const int32_t target = soundSystem.musicAttenuation;
  const int32_t playVolume = soundSystem.mp3VoiceMode ? soundSystem.voiceAttenuation : target;
  // Set before the stream starts, so a fade-in begins at silence.
  SetSlotStreamVolume(StreamSlot::Music, fadeIn ? 100 : playVolume);
  if (!OpenSlotStream(StreamSlot::Music, file.path)) {
    if (mixChannels.initialised) std::fprintf(stderr, "quorin: cannot decode the music file %s\n", file.path.c_str());
    ReleaseSlotFile(soundSystem.musicFile);
    soundSystem.musicLoop = loop;
    return;
  }
  soundSystem.musicGraphActive = true;
  if (fadeIn) {
    SetMusicVolume(100);
    FadeInMusic(target, soundSystem.fadeInMs);
  } else {
    SetMusicVolume(playVolume);
  }
  soundSystem.musicLoop = loop;
}

void StopMusic() {
  if (soundSystem.musicName.empty() || !soundSystem.musicGraphActive) return;
  if (soundSystem.fadeOutMs != 0 && !soundSystem.mp3VoiceMode) {
    FadeOutMusic(soundSystem.fadeOutMs);
    return;
  }
  ReleaseMusicGraph();
}

void FadeOutMusic(int32_t ms) {
  const int32_t start = soundSystem.musicAttenuation;
  FadeTiming t = StartFade(ms, start);
  FadeRunning running;
  for (int32_t a = start; a < 100; a += t.step) {
    uint32_t stepStart = ClockMs();
    SetMusicVolume(a);
    if (!WaitFadeStep(stepStart, t)) return;
  }
  SetMusicVolume(start);
  ReleaseMusicGraph();
}

void FadeInMusic(int32_t target, int32_t ms) {
  FadeTiming t = StartFade(ms, target);
  FadeRunning running;
  for (int32_t a = 100; a > target; a -= t.step) {
    uint32_t stepStart = ClockMs();
    SetMusicVolume(a);
    if (!WaitFadeStep(stepStart, t)) return;
  }
  SetMusicVolume(target);
}

bool IsMusicFinished() { return soundSystem.musicGraphActive && SlotStreamFinished(StreamSlot::Music); }

void PlayLoopMusic(std::string_view intro, std::string_view loopPart) {
  StopLoopMusic();
  ScopedLoopMusicLock lock;
  if (intro.empty()) return;
  const bool quiet = soundSettings.ignoreMissingFiles;
  soundSystem.introName.assign(intro);
  if (!ResolveSoundFile(intro, PathForm::Absolute, quiet, soundSystem.introFile)) return;
  soundSystem.loopName.assign(loopPart);
  if (!ResolveSoundFile(loopPart, PathForm::Absolute, quiet, soundSystem.loopFile)) return;
  LoadChannel(kLoopIntroChannel, soundSystem.introFile.path);
  LoadChannel(kLoopPartChannel, soundSystem.loopFile.path);
  SetChannelVolume(kLoopIntroChannel, soundSystem.musicAttenuation);
  SetChannelVolume(kLoopPartChannel, soundSystem.musicAttenuation);
  StartChannel(kLoopIntroChannel, false);
  HoldFollowOn(soundSystem.duckingEnabled != 0);
  ArmFollowOn(kLoopIntroChannel, kLoopPartChannel);
  soundSystem.loopMusicState = 1;
}

void StopLoopMusic() {
  if (soundSystem.introName.empty()) return;
  ScopedLoopMusicLock lock;
  if (soundSystem.fadeOutMs != 0) FadeOutLoopMusic(soundSystem.fadeOutMs);
  else {
    StopChannel(kLoopPartChannel);
    StopChannel(kLoopIntroChannel);
  }
  // Also after a fade, so the hand-over cannot start the loop part of a pair that has gone.
  soundSystem.loopMusicState = 0;
  ReleaseSlotFile(soundSystem.introFile);
  ReleaseSlotFile(soundSystem.loopFile);
  soundSystem.introName.clear();
}
