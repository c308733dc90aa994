// The sound slots: wave slot, mixing channels, the stop-all path, the 30 ms tick and resets.
#include "audio/sound_system.h"

#include "audio/cd_player.h"
#include "audio/midi_player.h"
#include "audio/mix_channels.h"
#include "audio/movie_playback.h"
#include "audio/sound_capture.h"
#include "audio/sound_files.h"
#include "audio/sound_thread.h"
#include "script/cursor.h"
#include "script/interpreter.h"

SoundSystem soundSystem;
SoundSettings soundSettings;

namespace {

bool ValidScriptChannel(int ch) { return ch >= 0 && ch < kMixChannelCount; }

// Loads the named sound into a channel; false when the command ends without sound.
bool LoadNamedSound(int ch, std::string_view name, bool quiet) {
  SlotFile file;
  if (!ResolveSoundFile(name, PathForm::Relative, quiet, file)) return false;
  if (!ConvertWithPlugin(SlotKind::Channel, name, quiet, file)) return false;
  bool loaded = LoadChannel(ch, file.path);
  // The whole sound is in memory now (or could not be read): the file is no longer needed.
  ReleaseSlotFile(file);
  return loaded;
}

}  // namespace

int32_t ChannelCategoryAttenuation(int ch) {
  return ch == 0 ? soundSystem.voiceAttenuation : soundSystem.seAttenuation;
}

void ApplyChannelAttenuation(int ch, int32_t attenuation) { SetChannelVolume(ch, attenuation); }

void PlayWave(std::string_view name, int32_t loop) {
  StopWave();
  if (name.empty() || SoundSuppressed()) return;
  SlotFile file;
  if (!ResolveSoundFile(name, PathForm::Relative, soundSettings.ignoreMissingFiles, file)) return;
  if (!ConvertWithPlugin(SlotKind::Wave, name, soundSettings.ignoreMissingFiles, file)) return;
  soundSystem.waveLoop = loop;
  soundSystem.waveName.assign(name);
  soundSystem.waveFile = file;
  OpenSlotStream(StreamSlot::Wave, file.path);
}

void StopWave() {
  soundSystem.waveLoop = 0;
  CloseSlotStream(StreamSlot::Wave);
  ReleaseSlotFile(soundSystem.waveFile);
  soundSystem.waveName.clear();
}

bool IsWavePlaying() { return SlotStreamRunning(StreamSlot::Wave); }

bool IsVoiceFinished() {
  if (!soundSystem.mp3VoiceMode) return !IsWavePlaying() && !IsChannelPlaying(0);
  // A music slot that holds nothing (the voice was stopped, or could not be read) has no voice left to wait for.
  if (!soundSystem.musicGraphActive) return true;
  if (!IsMusicFinished()) return false;
  StopMusic();
  return true;
}

void PlayChannel(int ch, std::string_view name, int32_t loop) {
  if (!ValidScriptChannel(ch)) return;
  StopChannel(ch);
  if (name.empty() || SoundSuppressed()) return;
  bool quiet = soundSettings.ignoreMissingFiles || soundSettings.ignoreMissingVoices;
  if (!LoadNamedSound(ch, name, quiet)) return;
  StartChannel(ch, loop != 0);
}

void LoadChannelSound(int ch, std::string_view name) {
  if (!ValidScriptChannel(ch)) return;
  StopChannel(ch);
  if (name.empty() || SoundSuppressed()) return;
  LoadNamedSound(ch, name, soundSettings.ignoreMissingFiles);
}

void PlaySystemSound(std::string_view name, int32_t loop) {
  if (mixChannels.initialised) PlayChannel(10, name, loop);
  else PlayWave(name, loop);
}

void StopAllSound(bool includeEffects) {
  const bool waveWasLooping = soundSystem.waveLoop != 0;
  StopLoopMusic();
  soundSystem.musicLoop = soundSystem.waveLoop = soundSystem.midiLoop = soundSystem.cdLoop = 0;
  if (soundSystem.cdTrack != -1) StopCd();
  StopMidi();
  if (includeEffects) {
    if (waveWasLooping) StopWave();
    StopLoopingChannels();
  }
  StopMusic();
  StopMovieDevice();
}

void SoundTick() {
  ReleaseFinishedChannels(48);
  CdLoopTick();
  MidiLoopTick();
  // Music that ends while it is being faded out is on its way out: starting it again would nest a second
  // fade (its fade-in) inside the first.
  if (soundSystem.musicLoop && soundSystem.musicGraphActive && !soundSystem.musicFadeRunning &&
      SlotStreamFinished(StreamSlot::Music)) {
    int32_t fadeOut = soundSystem.fadeOutMs;
    soundSystem.fadeOutMs = 0;
    std::string name = soundSystem.musicName;
    PlayMusic(name, 1);
    soundSystem.fadeOutMs = fadeOut;
  }
  if (soundSystem.waveLoop && soundSystem.waveFile.path.size() && !SlotStreamRunning(StreamSlot::Wave)) {
    RestartSlotStream(StreamSlot::Wave);
  }
}

void SoundOnClick() {
  if (!soundSystem.waveIsVoice) return;
  StopWave();
  soundSystem.waveIsVoice = false;
}

void SetSoundEnabled(bool on) { soundSettings.soundEnabled = on; }

void ResetSoundForPass() {
  soundSettings.soundEnabled = true;
  soundSettings.ignoreMissingVoices = false;  // nodv
  soundSettings.playWhileSkipping = false;    // mode_wave_demo
  soundSystem.cdFadeOutMs = 1000;
  soundSystem.fadeInMs = 0;
  soundSystem.fadeOutMs = 0;
  soundSystem.cdTrack = -1;
  soundSystem.voiceAttenuation = soundSystem.seAttenuation = 0;
  soundSystem.musicAttenuation = 0;
  soundSystem.musicBaseAttenuation = 0;
  soundSystem.duckingEnabled = 0;
  soundSystem.hideMusicSlider = false;
  for (OwnedString& entry : soundSystem.soundPressPlugins) entry = OwnedString();
  soundSystem.soundPressCount = 0;
  ResetCdForPass();
  InitMixer();
}

void ResetSoundForStart() {
  soundSystem.musicRestore = 0;
  int32_t fadeOut = soundSystem.fadeOutMs, cdFadeOut = soundSystem.cdFadeOutMs;
  soundSystem.fadeOutMs = soundSystem.cdFadeOutMs = 0;
  StopAllSound(true);
  soundSystem.fadeOutMs = fadeOut;
  soundSystem.cdFadeOutMs = cdFadeOut;
  CloseCd();
  soundSystem.cdTrack = -1;
  soundSystem.musicName.clear();
  soundSystem.waveName.clear();
  soundSystem.midiName.clear();
  StartSoundThread();  // the first start of a run; later starts find it running
}

void ShutdownSound() {
  soundSystem.shuttingDown = true;
  soundSystem.fadeOutMs = soundSystem.cdFadeOutMs = 0;
  StopAllSound(true);
  StopWave();
  ReleaseAllMovies();
  CloseCd();
  ShutdownMixer();
  ShutdownMidi();
  EndSoundCapture();
}
