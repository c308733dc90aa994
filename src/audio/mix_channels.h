// The engine's own mixer: 52 channels, each one complete sound in memory, plus the streamed slots (music, wave,
// and a movie's sound track).
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "audio/sound_stream.h"

inline constexpr int kMixChannelCount = 52;
inline constexpr int kLoopIntroChannel = 50;
inline constexpr int kLoopPartChannel = 51;
// Longer sounds are refused by the channel loader: each one is held decoded in memory.
inline constexpr int64_t kMaxChannelFrames = int64_t{30} * 60 * 44100;
// The file of such a sound is read whole: thirty minutes of 48 kHz 24-bit stereo fit.
inline constexpr int64_t kMaxChannelFileBytes = int64_t{1} << 30;

struct MixChannels {
  bool initialised = false;
  bool deviceOpen = false;  // false in headless runs: the pump mixes on the virtual clock instead
  int32_t attenuation[kMixChannelCount] = {};
  bool endEvent[kMixChannelCount] = {};       // set when the buffer stops at its end; reset by a test or a start
  bool loaded[kMixChannelCount] = {};
  bool looping[kMixChannelCount] = {};
  bool playing[kMixChannelCount] = {};
  bool bufferRunning[kMixChannelCount] = {};  // the buffer itself is being mixed
  bool bufferLooping[kMixChannelCount] = {};
  std::vector<int16_t> buffers[kMixChannelCount];  // 44,100 Hz interleaved stereo
  size_t position[kMixChannelCount] = {};          // in frames
  int32_t gain[kMixChannelCount] = {};             // Q15, from attenuation
  int followOn[kMixChannelCount];                  // started where this one-shot channel ends, or -1
  int startOffset[kMixChannelCount] = {};          // frames of the current block before a follow-on starts
  bool followOnHeld = false;                       // no follow-on starts while set
  MixChannels() { std::fill(std::begin(followOn), std::end(followOn), -1); }
  SoundStream music;
  SoundStream wave;
  SoundStream movie;
  SoundStream cd;  // the CD player's track
  // Guards every field above against the device thread and the sound thread.
  std::mutex lock;
};

extern MixChannels mixChannels;

// Opens the output (no device in headless runs); true once initialised.
bool InitMixer();
// Decodes the file completely into channel ch; false when it cannot be read or parsed.
bool LoadChannel(int ch, const std::string& path);
void StartChannel(int ch, bool loop);
void StopChannel(int ch);
void SetChannelVolume(int ch, int32_t attenuation);
// False for a looping, stopped or finished channel; a finished one-shot channel is released by the test.
bool IsChannelPlaying(int ch);
void StopLoopingChannels();
// The channel's buffer is being mixed (a follow-on counts from the frame where it took over).
bool IsBufferRunning(int ch);
// Releases every one-shot channel from 0 to lastChannel whose end has been signalled.
void ReleaseFinishedChannels(int lastChannel);
void ShutdownMixer();

// Mixes `frames` stereo frames of every running channel and stream into out.
void MixSound(int16_t* out, int frames);
// No channel buffer, no stream and no MIDI sequence is running: mixing would only produce silence.
bool NothingToMix();
// Frames of silence passed over instead of mixed (the recording still gets them).
void PassSilence(int64_t frames);
// Channel `next` (a higher number, loaded, not running) starts looping at the frame where `ch` ends.
void ArmFollowOn(int ch, int next);
// While held (ducking is on), an armed channel does not start: the introduction simply ends.
void HoldFollowOn(bool held);
// Channel ch no longer starts another where it ends.
void CancelFollowOn(int ch);
// The sound thread's hand-over of the loop-music pair once the introduction has ended: true when the loop part
// was started. The caller holds the loop-music lock.
bool HandOverLoopMusic();

// The streamed slots.
enum class StreamSlot : uint8_t { Music, Wave, Movie, Cd };
// Opens the file on the slot's stream and starts it; false when no decoder reads it or there is no output.
bool OpenSlotStream(StreamSlot slot, const std::string& path);
void CloseSlotStream(StreamSlot slot);
void SetSlotStreamVolume(StreamSlot slot, int32_t attenuation);
// The stream's gain itself (Q15), for a volume that is not an attenuation.
void SetSlotStreamGain(StreamSlot slot, int32_t gain);
bool SlotStreamRunning(StreamSlot slot);
bool SlotStreamFinished(StreamSlot slot);
void RestartSlotStream(StreamSlot slot);
