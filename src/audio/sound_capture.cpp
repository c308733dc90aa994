// The wave file of the mixer's output.
#include "audio/sound_capture.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "audio/mix_channels.h"
#include "audio/pcm_convert.h"

namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint16_t kChannels = 2;
constexpr uint16_t kBytesPerFrame = 4;

// A null file means that no capture runs. The mixer lock guards both fields.
struct SoundCapture {
  std::FILE* file = nullptr;
  uint64_t dataBytes = 0;
};
SoundCapture capture;

void PutLe16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// Low half first, so 0x12345678 is stored as 78 56 34 12.
void PutLe32(unsigned char* p, uint32_t v) {
  PutLe16(p, static_cast<uint16_t>(v));
  PutLe16(p + 2, static_cast<uint16_t>(v >> 16));
}

// The canonical 44-byte header of a PCM wave file with this many data bytes.
void WriteHeader(std::FILE* f, uint64_t dataBytes) {
  // Held down so that 36 + data still fits the 32-bit length field; a longer capture keeps its
  // samples but states this largest length.
  const uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(dataBytes, std::numeric_limits<uint32_t>::max() - 36));
  unsigned char h[kHeaderBytes] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  // The RIFF length leaves out its own first 8 bytes: 44 - 8 = 36 bytes of header, plus the data.
  PutLe32(h + 4, 36 + data);
  PutLe32(h + 16, 16);
  PutLe16(h + 20, 1);
  PutLe16(h + 22, kChannels);
  PutLe32(h + 24, kMixRate);
  PutLe32(h + 28, kMixRate * kBytesPerFrame);
  PutLe16(h + 32, kBytesPerFrame);
  PutLe16(h + 34, 16);
  h[36] = 'd';
  h[37] = 'a';
  h[38] = 't';
  h[39] = 'a';
  PutLe32(h + 40, data);
  std::fwrite(h, 1, sizeof h, f);
}

}  // namespace

bool StartSoundCapture(const std::string& path) {
  // Must come before the lock is taken below, since EndSoundCapture takes the same non-recursive
  // mutex.
  EndSoundCapture();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // Holds the place of the 44 bytes until EndSoundCapture knows the length; samples follow
  // directly after it.
  WriteHeader(f, 0);
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  capture.file = f;
  capture.dataBytes = 0;
  return true;
}

// Counts the whole frames that fwrite reports as written, so after a short write the header does
// not claim the rest.
void CaptureMixedSound(const int16_t* frames, int count) {
  if (!capture.file || count <= 0) return;
  // The file holds little-endian samples, as the machine does.
  capture.dataBytes += std::fwrite(frames, kBytesPerFrame, static_cast<size_t>(count), capture.file) * kBytesPerFrame;
}

constexpr int16_t kSilentFrames[2 * 4096] = {};

void CaptureSilence(int64_t count) {
  if (!capture.file) return;
  while (count > 0) {
    // Long silences go out in pieces of the zero buffer's size: 10,000 frames become 4096, 4096
    // and 1808.
    const int n = static_cast<int>(std::min<int64_t>(count, 4096));
    capture.dataBytes += std::fwrite(kSilentFrames, kBytesPerFrame, static_cast<size_t>(n), capture.file) * kBytesPerFrame;
    count -= n;
  }
}

void EndSoundCapture() {
  SoundCapture ended;
  {
    std::lock_guard<std::mutex> guard(mixChannels.lock);
    // The file is taken out of the shared record under the lock, so the mixer can no longer append
    // while the header is rewritten and the file closed outside it.
    ended = capture;
    capture = SoundCapture{};
  }
  if (!ended.file) return;
  // If seeking fails, the header keeps its zero length and the file is still closed.
  if (std::fseek(ended.file, 0, SEEK_SET) == 0) WriteHeader(ended.file, ended.dataBytes);
  std::fclose(ended.file);
}
