// Wave files of any codec (and the other formats libsndfile reads), from a file or from bytes in memory.
#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "platform/sound_decoder.h"

namespace {

// Decodes through libsndfile, from a path or from the bytes in SoundDecoder::memory. For memory,
// the library calls the Memory functions with the decoder as user pointer, and memoryPos serves as
// their file position. Either way the open fills in the format, and reads go through the float
// scratch buffer to 16-bit samples.
SNDFILE* FileOf(SoundDecoder& d) { return static_cast<SNDFILE*>(d.handle); }

sf_count_t MemoryLength(void* user) { return static_cast<sf_count_t>(static_cast<SoundDecoder*>(user)->memory.size()); }

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
  auto* d = static_cast<SoundDecoder*>(user);
  sf_count_t size = static_cast<sf_count_t>(d->memory.size());
  sf_count_t base = whence == SEEK_CUR ? d->memoryPos : whence == SEEK_END ? size : 0;
  sf_count_t pos = base + offset;
  // The end itself is a valid position, where the next read gives 0; a refused seek leaves
  // memoryPos alone.
  if (pos < 0 || pos > size) return -1;
  d->memoryPos = pos;
  return pos;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
  auto* d = static_cast<SoundDecoder*>(user);
  sf_count_t size = static_cast<sf_count_t>(d->memory.size());
  sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - d->memoryPos));
  std::copy_n(d->memory.data() + d->memoryPos, n, static_cast<char*>(out));
  d->memoryPos += n;
  return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemoryTell(void* user) { return static_cast<SoundDecoder*>(user)->memoryPos; }

}  // namespace

bool OpenSndfileDecoder(SoundDecoder& d, const std::string& path) {
  SF_INFO info{};
  SNDFILE* f = nullptr;
  if (path.empty()) {
    static SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    d.memoryPos = 0;
    // The library keeps &d for its callbacks, so the decoder must stay at this address until it is
    // closed.
    f = sf_open_virtual(&io, SFM_READ, &info, &d);
  } else {
    // The library closes the descriptor with the file, also when the open fails.
    int fd = OpenRegularFd(path);
    f = fd < 0 ? nullptr : sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
  }
  if (!f) return false;
  d.handle = f;
  d.format.channels = info.channels;
  d.format.rate = info.samplerate;
  d.format.frames = info.frames;
  return true;
}

// Read as floats, because the library's own float-to-short path truncates floating-point data toward zero.
int ReadSndfileFrames(SoundDecoder& d, int16_t* out, int frames) {
  const size_t samples = static_cast<size_t>(frames) * d.format.channels;
  // The scratch buffer only grows, so repeated reads of the same size allocate once.
  if (d.scratch.size() < samples) d.scratch.resize(samples);
  sf_count_t n = sf_readf_float(FileOf(d), d.scratch.data(), frames);
  for (size_t i = 0; i < static_cast<size_t>(n) * d.format.channels; ++i) {
    float v = d.scratch[i] * 32768.0f;
    // 0.5 becomes 16384; full scale 1.0 would be 32768, one more than int16_t holds, and is held
    // at 32767.
    out[i] = static_cast<int16_t>(v >= 32767.0f ? 32767 : v <= -32768.0f ? -32768 : std::lrint(v));
  }
  // A short read is normal at the end of the data, so the library's error state decides whether
  // the stream failed; the frames already decoded are still returned.
  if (n < frames && sf_error(FileOf(d)) != SF_ERR_NO_ERROR) d.failed = true;
  return static_cast<int>(n);
}

bool RewindSndfileDecoder(SoundDecoder& d) { return sf_seek(FileOf(d), 0, SEEK_SET) == 0; }

void CloseSndfileDecoder(SoundDecoder& d) {
  if (!d.handle) return;
  sf_close(FileOf(d));
  d.handle = nullptr;
}
