// Streaming decoders of sound files into interleaved signed 16-bit PCM: Ogg Vorbis, MP3 and the wave formats
// libsndfile reads (any wave codec, from a file or from bytes in memory), and the sound track of a movie.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class SoundCodec : uint8_t { Ogg, Mp3, Sndfile, Movie };

struct DecodedFormat {
  int channels = 0;
  int rate = 0;
  int64_t frames = -1;  // -1 when the decoder cannot tell in advance
};

// One open decoder; the handle belongs to the codec's library.
struct SoundDecoder {
  SoundCodec codec = SoundCodec::Sndfile;
  void* handle = nullptr;
  DecodedFormat format;
  std::string memory;     // the bytes of an in-memory source
  int64_t memoryPos = 0;
  bool failed = false;    // a decode error ended the stream early
  int fd = -1;            // a descriptor the codec's library reads but does not close
  std::vector<float> scratch;
};

// Opens a file for decoding; nullptr when it cannot be opened or is not of that codec.
SoundDecoder* OpenSoundDecoder(SoundCodec codec, const std::string& path);
// Opens a complete sound file held in memory (libsndfile reads it); nullptr when it is not readable.
SoundDecoder* OpenSoundDecoderFromMemory(std::string bytes);
// Decodes up to `frames` frames (format.channels samples each) into out; returns the frames written, 0 at the end.
int ReadSoundFrames(SoundDecoder* decoder, int16_t* out, int frames);
// Back to the first frame; false when the source cannot seek.
bool RewindSoundDecoder(SoundDecoder* decoder);
void CloseSoundDecoder(SoundDecoder* decoder);

// The codec entries, one file per library.
bool OpenOggDecoder(SoundDecoder& d, const std::string& path);
int ReadOggFrames(SoundDecoder& d, int16_t* out, int frames);
bool RewindOggDecoder(SoundDecoder& d);
void CloseOggDecoder(SoundDecoder& d);

bool OpenMp3Decoder(SoundDecoder& d, const std::string& path);
int ReadMp3Frames(SoundDecoder& d, int16_t* out, int frames);
bool RewindMp3Decoder(SoundDecoder& d);
void CloseMp3Decoder(SoundDecoder& d);

bool OpenSndfileDecoder(SoundDecoder& d, const std::string& path);  // empty path: d.memory
int ReadSndfileFrames(SoundDecoder& d, int16_t* out, int frames);
bool RewindSndfileDecoder(SoundDecoder& d);
void CloseSndfileDecoder(SoundDecoder& d);

// A movie's sound track, given out as 44,100 Hz stereo whatever the file holds.
bool OpenMovieSoundDecoder(SoundDecoder& d, const std::string& path);
int ReadMovieSoundFrames(SoundDecoder& d, int16_t* out, int frames);
bool RewindMovieSoundDecoder(SoundDecoder& d);
void CloseMovieSoundDecoder(SoundDecoder& d);
