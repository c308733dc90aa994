// Surface: the engine's one picture object, a DibImage with the metadata the scene needs to draw it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/dib_image.h"

enum TransparencyMode : int32_t {
  kTransparencyLeftUp = 0,
  kTransparencyAlpha = 1,
  kTransparencyColourKey = 2,
  kTransparencyCopy = 3,
  kTransparencyRightUp = 4,
};

inline constexpr int kSurfaceTagCapacity = 512;
// A cell interval that never elapses.
inline constexpr int32_t kCellNeverAdvances = 16777215;

class Surface {
public:
  char tag[kSurfaceTagCapacity] = {};  // the image tag of the current picture; empty when none
  uint32_t loadTime = 0;
  int32_t cellStep = 1;
  int32_t keyRed = 0, keyGreen = 0, keyBlue = 0;
  int32_t keyIndex = 0;
  // Stands for the platform drawing context: text and rectangles reach the pixels directly. A failed load
  // leaves it set without a picture, which every drawing routine treats as nothing to draw.
  bool dc = false;
  DibImage image;
  int32_t isTextImage = 0;
  int32_t transparencyMode = kTransparencyCopy;
  int32_t opacity = -1;
  int32_t currentCell = 0;
  int32_t cellCount = 1;
  int32_t cellInterval = 0;
  std::vector<int32_t> cellIntervals;  // empty, or one time a cell
  int32_t loopMode = 0;

  Surface() = default;
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  bool HasPicture() const { return image.HasPicture(); }
  std::string_view Tag() const { return tag; }
  void SetTag(std::string_view text);

  void Release();
  void Reset();
  void Create(int32_t width, int32_t height, int32_t bitCount = 24);
  void LoadBmpFile(std::string_view path);
  // Takes over a picture built elsewhere (a decoder's or a combination's result).
  void TakePicture(DibImage&& picture);
  // Exchanges everything with another surface (a picture prepared aside takes a table slot's place at once).
  void Swap(Surface& other);
  int32_t CellWidth() const;
  // Copies a rectangle of the source's pixels, clipped to both pictures. Pictures of other formats than the
  // destination's are converted through the source's colour table.
  void Blit(int32_t x, int32_t y, int32_t width, int32_t height, const Surface& source, int32_t sourceX,
            int32_t sourceY);
  // Fills [left, right) x [top, bottom) with a platform colour 0x00BBGGRR; empties the tag.
  void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour);
  // The same fill for a picture being built: the tag stays.
  void FillPixels(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour);
};

// The script colour 0xRRGGBB as a platform colour 0x00BBGGRR.
inline uint32_t PlatformColour(uint32_t rgb) {
  return ((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff);
}
