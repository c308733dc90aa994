// Screenshots of the displayed picture: frontBuffer written as a BMP file (PNG is not written yet).
#include "graphics/screenshot.h"

#include "graphics/effects.h"
#include "platform/files.h"

bool SaveScreenshot(const std::string& path) {
  if (!frontBuffer.HasPicture() || path.size() < 4) return false;
  std::string ending = path.substr(path.size() - 4);
  for (char& c : ending) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (ending != ".bmp") return false;
  return WriteFileAtomically(path, frontBuffer.image.EncodeBmp());
}
