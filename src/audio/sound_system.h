// The sound slots (music, loop music, CD, MIDI, wave, mixing channels), their volumes, fades and ducking.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/owned_string.h"

inline constexpr int kSoundPressCapacity = 50;

// A slot's file that was extracted from an archive or converted, deleted when the slot stops.
struct SlotFile {
  std::string path;
  bool temporary = false;
};

struct SoundSystem {
  std::string musicName;
  int32_t musicLoop = 0;
  int32_t musicRestore = 0;
  bool musicOnPlayerLibrary = false;  // there is no player library: always false
  std::atomic<bool> musicGraphActive{false};  // the music slot's stream is open
  std::atomic<bool> mp3VoiceMode{false};
  std::string waveName;
  int32_t waveLoop = 0;
  bool waveIsVoice = false;
  std::string midiName;
  int32_t midiLoop = 0;
  int32_t cdTrack = -1;
  int32_t cdLoop = 0;
  std::string introName, loopName;
  std::atomic<int32_t> loopMusicState{0};  // 0 idle, 1 introduction on channel 50, 2 loop part on channel 51
  int32_t voiceAttenuation = 0;
  int32_t seAttenuation = 0;
  std::atomic<int32_t> musicAttenuation{0};  // also written by the sound thread's ducking
  std::atomic<int32_t> musicBaseAttenuation{0};
  int32_t fadeOutMs = 0;
  int32_t fadeInMs = 0;
  int32_t cdFadeOutMs = 1000;
  std::atomic<int32_t> duckingEnabled{0};
  bool hideMusicSlider = false;
  OwnedString soundPressPlugins[kSoundPressCapacity];
  int32_t soundPressCount = 0;
  SlotFile musicFile, waveFile, midiFile, introFile, loopFile;
  std::atomic<bool> musicFadeRunning{false};
  std::atomic<bool> shuttingDown{false};
};

// Settings the sound commands consult; their own commands and the window menu set them.
struct SoundSettings {
  bool soundEnabled = true;        // the window menu's Volume On/Off
  bool ignoreMissingFiles = false; // noloaderror
  bool ignoreMissingVoices = false;  // nodv
  bool playWhileSkipping = false;    // `mode_wave_demo`: sound effects still play in skip mode
  bool cdFadeOff = false;          // config.txt "cdfadeoff"
};

extern SoundSystem soundSystem;
extern SoundSettings soundSettings;

// The converter of a sound press plug-in: input path, output path.
using SoundPressExpand = int (*)(const char* inputPath, const char* outputPath);
// Finds the "expand" entry of a plug-in library through the plug-in library cache; nullptr when unavailable.
// Set by the plug-in subsystem; while unset, every conversion is unavailable.
extern SoundPressExpand (*findSoundPressExpand)(std::string_view libraryName);

void PlayMusic(std::string_view name, int32_t loop);
void StopMusic();
void FadeOutMusic(int32_t ms);
void FadeInMusic(int32_t target, int32_t ms);
void SetMusicVolume(int32_t attenuation);
void PlayLoopMusic(std::string_view intro, std::string_view loopPart);
void StopLoopMusic();
void PlayCdTrack(int32_t track, int32_t loop);
void StopCd();
void PlayMidi(std::string_view name, int32_t loop);
void StopMidi();
void PlayWave(std::string_view name, int32_t loop);
void StopWave();
void PlayChannel(int ch, std::string_view name, int32_t loop);
// The script's dwaveload: the sound loaded into channel ch without starting it.
void LoadChannelSound(int ch, std::string_view name);
void PlaySystemSound(std::string_view name, int32_t loop = 0);
void StopAllSound(bool includeEffects);
// The 30 ms maintenance: finished channels released, looping slots restarted.
void SoundTick();
// A left click the player made (not ending auto or skip mode): a voice on the wave slot stops.
void SoundOnClick();
// The window menu's Volume On / Off.
void SetSoundEnabled(bool on);

// The category attenuation StartChannel applies: the voice volume for channel 0, the effect volume for 1 to 49.
int32_t ChannelCategoryAttenuation(int ch);
// Applies a voice or effect attenuation to channel c.
void ApplyChannelAttenuation(int ch, int32_t attenuation);

// Queries of the voice waits: the wave slot is playing; the music slot's stream has played to its end.
bool IsWavePlaying();
bool IsMusicFinished();
// The voice wait of automatic mode: when voices go through the music slot, its stream has ended (the music is
// then stopped) or it holds nothing; else the wave slot is idle and channel 0 is not playing.
bool IsVoiceFinished();

// Start-up pass defaults; the game reset (ResetToStart); the end of the run.
void ResetSoundForPass();
void ResetSoundForStart();
void ShutdownSound();
