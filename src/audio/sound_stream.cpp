// Streaming playback: decode a block, convert it to the mixer's format, mix it, repeat.
#include "audio/sound_stream.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/files.h"
#include "platform/sound_decoder.h"

namespace {
// MixStreamInto reads at most this many frames per decoder call, and its stack buffer allows
// kMaxChannels samples for each: 2048 * 8 = 16384 samples, or 32 KB.
constexpr int kBlockFrames = 2048;
constexpr int kMaxChannels = 8;
}  // namespace

bool OpenStreamDecoder(const std::string& path, SoundDecoder*& decoder) {
  char magic[4] = {};
  if (FILE* f = OpenRegularFile(path)) {
    size_t n = std::fread(magic, 1, 4, f);
    std::fclose(f);
    if (n < 4) return false;
  } else {
    return false;
  }
  // Ogg and the container formats by their signatures; anything else can only be MP3, which has none.
  const std::string_view signature(magic, 4);
  if (signature == "OggS") {
    decoder = OpenSoundDecoder(SoundCodec::Ogg, path);
  } else if (signature == "RIFF" || signature == "RIFX" || signature == "RF64" || signature == "FORM" ||
             signature == "fLaC" || signature == "riff" || signature == "caff" || signature == ".snd") {
    decoder = OpenSoundDecoder(SoundCodec::Sndfile, path);
  } else {
    decoder = OpenSoundDecoder(SoundCodec::Mp3, path);
  }
  return decoder != nullptr;
}

// An earlier decoder is overwritten, not closed, so DetachStream has to take it out first. The
// gain is left alone, so a volume set before a start or restart still holds.
void StartStream(SoundStream& s, SoundDecoder* decoder) {
  s.decoder = decoder;
  StartResampler(s.resampler, decoder->format.rate);
  s.pending.clear();
  s.pendingPos = 0;
  s.running = true;
  s.finished = false;
  s.flushed = false;
}

// When the rewind fails the stream keeps its state, so one that has finished stays finished.
void RestartStream(SoundStream& s) {
  if (!s.decoder || !RewindSoundDecoder(s.decoder)) return;
  StartStream(s, s.decoder);
}

SoundDecoder* DetachStream(SoundStream& s) {
  SoundDecoder* d = s.decoder;
  s.decoder = nullptr;
  s.running = false;
  s.finished = false;
  s.pending.clear();
  s.pendingPos = 0;
  return d;
}

void MixStreamInto(SoundStream& s, int32_t* acc, int frames) {
  if (!s.running || !s.decoder) return;
  int16_t block[kBlockFrames * kMaxChannels];
  const int32_t g = s.gain;
  int done = 0;
  while (done < frames) {
    // An exhausted buffer is refilled and the loop goes round again, so a block that converts to
    // no frames simply leads to another read.
    if (s.pendingPos >= s.pending.size()) {
      s.pending.clear();
      s.pendingPos = 0;
      int got = ReadSoundFrames(s.decoder, block, kBlockFrames);
      // The first empty read takes the resampler's tail instead of ending the stream. Once that
      // tail is mixed, the next empty read finds flushed set and finishes.
      if (got <= 0 && !s.flushed) {
        s.flushed = true;
        FlushResampler(s.resampler, s.pending);
        continue;
      }
      if (got <= 0) {
        s.running = false;
        s.finished = true;
        return;
      }
      ConvertFrames(s.resampler, block, got, s.decoder->format.channels, s.pending);
      continue;
    }
    size_t available = (s.pending.size() - s.pendingPos) / 2;
    size_t run = std::min<size_t>(available, static_cast<size_t>(frames - done));
    const int16_t* p = s.pending.data() + s.pendingPos;
    int32_t* a = acc + 2 * done;
    // The gain is a fraction of 32768: 32768 leaves a sample of 1000 as it is, 16384 makes it 500.
    // The sum is not clipped here.
    for (size_t i = 0; i < 2 * run; ++i) a[i] += (p[i] * g) >> 15;
    s.pendingPos += 2 * run;
    done += static_cast<int>(run);
  }
}
