// Sound fixtures made in the test: wave files byte by byte, Ogg Vorbis through the encoder library, and an
// in-process headless sound system on the virtual clock inside a game folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/game_fixture.h"

struct WaveSpec {
  uint16_t formatTag = 1;
  uint16_t channels = 2;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  std::string data;           // the data chunk's bytes
  std::string beforeFormat;   // whole chunks placed between "WAVE" and "fmt "
  std::string formatExtra;    // bytes appended to the 16-byte format record
  bool withData = true;
  int64_t declaredDataLength = -1;  // -1: the real length
};

std::string WaveBytes(const WaveSpec& spec);
std::string Le16(uint16_t v);
std::string Le32(uint32_t v);
// Interleaved 16-bit samples as little-endian bytes.
std::string Pcm16(const std::vector<int16_t>& samples);
// A whole RIFF chunk.
std::string Chunk(const std::string& tag, const std::string& payload);
// Ogg Vorbis of the samples (interleaved, `channels` per frame), quality 0.4.
std::string EncodeOgg(int channels, int rate, const std::vector<int16_t>& samples);
// A 16-bit stereo 44.1 kHz wave of `frames` frames of a constant value.
std::string ConstantWave(int frames, int16_t value);

// Standard MIDI Files written byte by byte.
std::string Be16(uint16_t v);
std::string Be32(uint32_t v);
// A variable-length quantity.
std::string MidiNumber(uint32_t v);
// A track chunk of these events (each a delta time followed by the event's bytes), ending with an end-of-track
// event `endDelta` ticks after the last one (none when endDelta is negative).
struct MidiEvent {
  uint32_t delta;
  std::string bytes;
};
std::string MidiTrack(const std::vector<MidiEvent>& events, int64_t endDelta = 0);
// A file of these track chunks at `ticksPerQuarter` (120 beats a minute unless a track sets another tempo).
std::string MidiFile(const std::vector<std::string>& tracks, uint16_t format = 1, uint16_t ticksPerQuarter = 480);
// One piano note of noteMs milliseconds from the start, in a sequence that ends at lengthMs.
std::string PianoNoteMidi(int noteMs, int lengthMs);

// A game folder's CD track: cd/trackNN.ext, `ms` long, every sample `value` (a wave file unless ext is "flac").
void WriteCdTrack(const GameFolder& folder, int track, int ms, int16_t value, const std::string& ext = "wav");

// A recording of the mixer's output as a wave file, read back as interleaved 16-bit samples.
std::vector<int16_t> ReadCapturedSound(const std::string& path);
// The largest magnitude of any sample from fromMs to toMs (milliseconds from the recording's first frame).
int PeakBetween(const std::vector<int16_t>& sound, int fromMs, int toMs);
// The level that holds throughout: the smallest of the peaks of each millisecond from fromMs to toMs.
int SteadyLevelBetween(const std::vector<int16_t>& sound, int fromMs, int toMs);
// The first millisecond whose samples are not all silent, from fromMs on; -1 when there is none.
int FirstSoundMs(const std::vector<int16_t>& sound, int fromMs = 0);
// The first millisecond whose samples are all silent, from fromMs on; -1 when there is none.
int FirstSilenceMs(const std::vector<int16_t>& sound, int fromMs = 0);

// The gain of an attenuation as the volume scale defines it: -25 × a hundredths of a decibel, in Q15.
int32_t ExpectedGain(int attenuation);

// A game folder that is the current directory, with the sound system headless on the virtual clock; everything
// is stopped again at the end. Script errors are thrown as ScriptError.
class SoundTestEnvironment {
public:
  SoundTestEnvironment();
  ~SoundTestEnvironment();
  GameFolder folder;
  // Lets virtual time pass as the message pump does.
  void Advance(uint32_t ms);
  // Records the mixer's output from now on; TakeRecording ends the recording and reads it back.
  void StartRecording();
  std::vector<int16_t> TakeRecording();

private:
  std::string previousDir;
};
