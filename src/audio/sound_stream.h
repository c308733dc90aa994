// A sound decoded while it plays: the music slot and the wave slot stream their files into the mixer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/pcm_convert.h"

struct SoundDecoder;

struct SoundStream {
  SoundDecoder* decoder = nullptr;
  Resampler resampler;
  std::vector<int16_t> pending;  // converted frames not mixed yet
  size_t pendingPos = 0;         // in samples
  int32_t gain = 32768;
  bool running = false;          // being mixed
  bool finished = false;         // played to its end (the completion a query sees)
  bool flushed = false;          // the resampler's last frames have been taken
};

// Opens the file with the decoder its first bytes call for; false when no decoder reads it.
bool OpenStreamDecoder(const std::string& path, SoundDecoder*& decoder);
// Installs an opened decoder into the stream (mixer lock held) and starts it from the first frame.
void StartStream(SoundStream& s, SoundDecoder* decoder);
// Back to the first frame and running again (mixer lock held).
void RestartStream(SoundStream& s);
// Takes the decoder out of the stream (mixer lock held); the caller closes it outside the lock.
SoundDecoder* DetachStream(SoundStream& s);
// Adds `frames` frames of the stream at its gain into acc (stereo, 32-bit); mixer lock held.
void MixStreamInto(SoundStream& s, int32_t* acc, int frames);
