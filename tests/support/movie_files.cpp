// Uncompressed AVI files: a header list, one stream list for the video (and one for the sound), the movie list of
// frame and sound chunks interleaved frame by frame, and the index.
#include "support/movie_files.h"

#include <algorithm>

namespace {

// RIFF numbers are little-endian: 0x1234 becomes the bytes 34 12.
std::string U16(uint32_t v) { return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)}; }
std::string U32(uint32_t v) { return U16(v & 0xffff) + U16(v >> 16); }

// The size field counts the payload alone, not the tag, the field itself or the pad byte that
// keeps the next chunk on an even offset. A payload of 3 bytes is stored with size 3 and takes 12
// bytes.
std::string Chunk(const std::string& tag, const std::string& payload) {
  std::string c = tag + U32(static_cast<uint32_t>(payload.size())) + payload;
  if (payload.size() % 2) c += '\0';
  return c;
}

// The list type belongs to the payload, so it adds 4 to the stored size.
std::string List(const std::string& type, const std::string& payload) { return Chunk("LIST", type + payload); }

// Rows of 24-bit pixels are padded to a multiple of four bytes: width 8 gives 24, width 5 gives 16
// instead of 15.
int Stride(int width) { return (width * 3 + 3) & ~3; }

std::string FrameBytes(const AviSpec& spec, const AviFrame& frame) {
  const int stride = Stride(spec.width);
  std::string bytes(static_cast<size_t>(stride) * spec.height, '\0');
  for (int row = 0; row < spec.height; ++row) {
    // Rows are stored bottom first.
    const int y = spec.height - 1 - row;
    // With an odd height the middle row takes the bottom colour: at height 5, only y 0 and 1 are
    // top. The bytes below are stored blue, green, red.
    const uint32_t rgb = y < spec.height / 2 ? frame.top : frame.bottom;
    for (int x = 0; x < spec.width; ++x) {
      char* p = &bytes[static_cast<size_t>(row) * stride + x * 3];
      p[0] = static_cast<char>(rgb & 0xff);
      p[1] = static_cast<char>((rgb >> 8) & 0xff);
      p[2] = static_cast<char>((rgb >> 16) & 0xff);
    }
  }
  return bytes;
}

// Rate divided by scale is the number of samples per second: 10 / 1 for video at 10 frames a
// second, 176400 / 4 = 44,100 for sound. The fields are positional, so their order and widths must
// stay.
std::string StreamHeader(const std::string& type, uint32_t scale, uint32_t rate, uint32_t length, uint32_t buffer,
                         uint32_t sampleSize, int width, int height) {
  return type + U32(0) + U32(0) + U16(0) + U16(0) + U32(0) + U32(scale) + U32(rate) + U32(0) + U32(length) +
         U32(buffer) + U32(0xffffffff) + U32(sampleSize) + U16(0) + U16(0) + U16(width) + U16(height);
}

}  // namespace

std::string AviBytes(const AviSpec& spec) {
  const bool sound = spec.soundMs > 0;
  const uint32_t frameBytes = static_cast<uint32_t>(Stride(spec.width) * spec.height);
  const uint32_t frameCount = static_cast<uint32_t>(spec.frames.size());
  // The product is taken in 64 bits because it would overflow an int from 48,696 ms on. 300 ms
  // gives 13,230 sample frames.
  const uint32_t soundFrames = static_cast<uint32_t>(int64_t{spec.soundMs} * 44100 / 1000);
  // framesPerSecond must lie between 1 and 44,100: each picture's share of sound then has at least
  // one sample frame, which the closing sound loop needs to come to an end.
  const uint32_t soundPerFrame = 44100 / spec.framesPerSecond;

  std::string mainHeader = U32(1000000 / spec.framesPerSecond) + U32(frameBytes * spec.framesPerSecond + 176400) +
                           U32(0) + U32(0x10) + U32(frameCount) + U32(0) + U32(sound ? 2 : 1) + U32(frameBytes) +
                           U32(spec.width) + U32(spec.height) + std::string(16, '\0');
  // A positive height declares the rows bottom-up, matching the order FrameBytes writes.
  std::string bitmapInfo = U32(40) + U32(spec.width) + U32(spec.height) + U16(1) + U16(24) + U32(0) + U32(frameBytes) +
                           U32(0) + U32(0) + U32(0) + U32(0);
  std::string headers =
      Chunk("avih", mainHeader) +
      List("strl", Chunk("strh", StreamHeader("vids", 1, spec.framesPerSecond, frameCount, frameBytes, 0, spec.width,
                                              spec.height)) +
                       Chunk("strf", bitmapInfo));
  if (sound) {
    std::string waveFormat = U16(1) + U16(2) + U32(44100) + U32(176400) + U16(4) + U16(16);
    headers += List("strl", Chunk("strh", StreamHeader("auds", 4, 176400, soundFrames, soundPerFrame * 4, 4, 0, 0)) +
                                Chunk("strf", waveFormat));
  }

  // The chunks in order, with the index entries that point at them (offsets from the "movi" type).
  std::string movie, index;
  auto add = [&](const std::string& tag, const std::string& payload) {
    // Taken before the chunk is appended, and 4 at first because the "movi" type comes before the
    // chunks. An 8x6 frame has 144 bytes, 152 with its chunk header, so the next chunk lies at
    // 156.
    const uint32_t offset = static_cast<uint32_t>(4 + movie.size());
    index += tag + U32(0x10) + U32(offset) + U32(static_cast<uint32_t>(payload.size()));
    movie += Chunk(tag, payload);
  };
  uint32_t soundDone = 0;
  auto addSound = [&](uint32_t frames) {
    // The last share is cut to what is left, so the track has exactly the length its header gives.
    frames = std::min(frames, soundFrames - soundDone);
    if (frames == 0) return;
    std::string samples;
    for (uint32_t i = 0; i < frames * 2; ++i) samples += U16(static_cast<uint16_t>(spec.soundValue));
    add("01wb", samples);
    soundDone += frames;
  };
  for (const AviFrame& frame : spec.frames) {
    add("00db", FrameBytes(spec, frame));
    // Sound that outlasts the pictures follows them: 500 ms with three frames at 10 a second puts
    // 13,230 sample frames between pictures and 8,820 after them, in two chunks.
    if (sound) addSound(soundPerFrame);
  }
  while (sound && soundDone < soundFrames) addSound(soundPerFrame);
  std::string body = "AVI " + List("hdrl", headers) + List("movi", movie) + Chunk("idx1", index);
  return "RIFF" + U32(static_cast<uint32_t>(body.size())) + body;
}

std::string RedGreenBlueAvi() {
  AviSpec spec;
  spec.frames = {Solid(0xff0000), Solid(0x00ff00), Solid(0x0000ff)};
  spec.soundMs = 300;
  return AviBytes(spec);
}

std::string PcmWaveBytes(int frames, int16_t value) {
  std::string samples;
  // Two samples for each frame, one per channel.
  for (int i = 0; i < 2 * frames; ++i) samples += U16(static_cast<uint16_t>(value));
  std::string format = U16(1) + U16(2) + U32(44100) + U32(176400) + U16(4) + U16(16);
  std::string body = "WAVE" + Chunk("fmt ", format) + Chunk("data", samples);
  return "RIFF" + U32(static_cast<uint32_t>(body.size())) + body;
}

int64_t BmpPixel(const std::string& bmp, int x, int y) {
  // Bytes past the end read as 0, so a truncated file cannot cause a read outside the string.
  auto at = [&](size_t i) -> uint32_t { return i < bmp.size() ? static_cast<unsigned char>(bmp[i]) : 0; };
  auto u32 = [&](size_t i) { return at(i) | (at(i + 1) << 8) | (at(i + 2) << 16) | (at(i + 3) << 24); };
  if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M' || (at(28) | (at(29) << 8)) != 24) return -1;
  const int32_t width = static_cast<int32_t>(u32(18)), height = static_cast<int32_t>(u32(22));
  // A top-down picture has a negative height and ends here too, as every y is then too large.
  if (x < 0 || y < 0 || x >= width || y >= height) return -1;
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  // Counts rows from the bottom: in an 8x6 picture with its data at 54, pixel (0, 0) is at 54 + 5
  // * 24 = 174.
  const size_t p = u32(10) + static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * 3;
  if (p + 3 > bmp.size()) return -1;
  return (int64_t{at(p + 2)} << 16) | (at(p + 1) << 8) | at(p);
}
