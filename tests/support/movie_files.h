// Movie fixtures made in the test: uncompressed AVI files written byte by byte (24-bit frames, PCM sound), and
// reading back the pictures the engine saved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One frame: the top half of the picture in one colour, the bottom half in another (0xRRGGBB).
struct AviFrame {
  uint32_t top = 0;
  uint32_t bottom = 0;
};
inline AviFrame Solid(uint32_t rgb) { return {rgb, rgb}; }

struct AviSpec {
  int width = 8;
  int height = 6;
  int framesPerSecond = 10;
  std::vector<AviFrame> frames;
  int soundMs = 0;        // a sound track of this length (44,100 Hz 16-bit stereo), 0 for none
  int16_t soundValue = 1000;
};

std::string AviBytes(const AviSpec& spec);
// Three frames at 10 a second (300 ms): red, green, blue, with 300 ms of sound.
std::string RedGreenBlueAvi();

// A plain wave file (44,100 Hz 16-bit stereo) of `frames` frames of one value: a sound file without video.
std::string PcmWaveBytes(int frames, int16_t value);

// The colour (0xRRGGBB) of a pixel of a BMP file the engine wrote (24-bit, bottom-up); -1 when it is not one.
int64_t BmpPixel(const std::string& bmpBytes, int x, int y);
