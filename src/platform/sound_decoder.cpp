// Dispatch of the decoder operations to the codec libraries.
#include "platform/sound_decoder.h"

#include <utility>

namespace {

// Gives all codecs one interface by calling through a table of four functions each. Opening
// creates a SoundDecoder, stores its codec, which later selects the table row, and lets Finish
// check the result. The caller owns the returned pointer until CloseSoundDecoder.
struct CodecEntries {
  bool (*open)(SoundDecoder&, const std::string&);
  int (*read)(SoundDecoder&, int16_t*, int);
  bool (*rewind)(SoundDecoder&);
  void (*close)(SoundDecoder&);
};

// Indexed by SoundCodec.
const CodecEntries kCodecs[] = {
    {OpenOggDecoder, ReadOggFrames, RewindOggDecoder, CloseOggDecoder},
    {OpenMp3Decoder, ReadMp3Frames, RewindMp3Decoder, CloseMp3Decoder},
    {OpenSndfileDecoder, ReadSndfileFrames, RewindSndfileDecoder, CloseSndfileDecoder},
    {OpenMovieSoundDecoder, ReadMovieSoundFrames, RewindMovieSoundDecoder, CloseMovieSoundDecoder},
};

const CodecEntries& EntriesOf(const SoundDecoder& d) { return kCodecs[static_cast<int>(d.codec)]; }

// Channel counts above this are refused: nothing the engine plays has more.
constexpr int kMaxChannels = 8;

// Takes ownership of d: it is returned only if opened with a format in range, and otherwise
// deleted, after the codec's close if the open had succeeded.
SoundDecoder* Finish(SoundDecoder* d, bool opened) {
  if (opened && d->format.channels >= 1 && d->format.channels <= kMaxChannels && d->format.rate >= 1000 &&
      d->format.rate <= 384000) {
    return d;
  }
  if (opened) EntriesOf(*d).close(*d);
  delete d;
  return nullptr;
}

}  // namespace

SoundDecoder* OpenSoundDecoder(SoundCodec codec, const std::string& path) {
  // To the libsndfile entry an empty path means the bytes in memory, which are not filled here.
  if (path.empty()) return nullptr;
  auto* d = new SoundDecoder;
  d->codec = codec;
  return Finish(d, EntriesOf(*d).open(*d, path));
}

SoundDecoder* OpenSoundDecoderFromMemory(std::string bytes) {
  auto* d = new SoundDecoder;
  d->codec = SoundCodec::Sndfile;
  d->memory = std::move(bytes);
  return Finish(d, OpenSndfileDecoder(*d, std::string()));
}

int ReadSoundFrames(SoundDecoder* d, int16_t* out, int frames) {
  // After a decode error, reads give 0 until a rewind clears the flag.
  if (!d || frames <= 0 || d->failed) return 0;
  int n = EntriesOf(*d).read(*d, out, frames);
  return n > 0 ? n : 0;
}

bool RewindSoundDecoder(SoundDecoder* d) {
  if (!d) return false;
  d->failed = false;
  return EntriesOf(*d).rewind(*d);
}

void CloseSoundDecoder(SoundDecoder* d) {
  if (!d) return;
  EntriesOf(*d).close(*d);
  delete d;
}
