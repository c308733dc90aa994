// quorin-icon FOLDER: draws the application icon (a falling star over a hill at night) at the sizes a desktop
// asks for, as FOLDER/hicolor/NxN/apps/quorin.png.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/png_writer.h"

namespace {

struct Colour {
  double r, g, b;
};

Colour Mix(Colour a, Colour b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Whether (x, y), in units of the icon's side, lies inside a five-pointed star.
bool InStar(double x, double y, double cx, double cy, double outer, double inner) {
  constexpr double kPi = 3.14159265358979323846;
  double angle = std::atan2(y - cy, x - cx) + kPi / 2;  // a point straight up
  double distance = std::hypot(x - cx, y - cy);
  double sector = 2 * kPi / 5;
  double a = std::fmod(std::fmod(angle, sector) + sector, sector);
  // The edge between a point (at 0) and the notch (at half a sector), as a straight line in polar form.
  double half = sector / 2;
  double t = a <= half ? a : sector - a;
  double px = outer, py = 0;
  double qx = inner * std::cos(half), qy = inner * std::sin(half);
  double ux = std::cos(t), uy = std::sin(t);
  // Where the ray at angle t meets the line from (px, py) to (qx, qy).
  double dx = qx - px, dy = qy - py;
  double denominator = ux * dy - uy * dx;
  double edge = denominator == 0 ? outer : (px * dy - py * dx) / denominator;
  return distance <= edge;
}

Colour PixelAt(double x, double y) {
  const Colour skyTop{0.08, 0.09, 0.25}, skyLow{0.33, 0.22, 0.45}, hill{0.06, 0.06, 0.14};
  const Colour gold{1.0, 0.84, 0.35}, white{1.0, 0.98, 0.9};
  Colour c = Mix(skyTop, skyLow, y);
  // A few small stars.
  const double dots[][2] = {{0.18, 0.2}, {0.32, 0.12}, {0.84, 0.62}, {0.12, 0.5}, {0.45, 0.3}};
  for (const auto& d : dots) {
    if (std::hypot(x - d[0], y - d[1]) < 0.012) c = white;
  }
  // The falling star's tail, fading away from the star.
  const double sx = 0.64, sy = 0.34, ex = 0.22, ey = 0.72;
  double vx = ex - sx, vy = ey - sy;
  double along = ((x - sx) * vx + (y - sy) * vy) / (vx * vx + vy * vy);
  if (along > 0 && along < 1) {
    double across = std::fabs((x - sx) * vy - (y - sy) * vx) / std::hypot(vx, vy);
    double width = 0.085 * (1 - along);
    if (across < width) c = Mix(c, gold, (1 - along) * (1 - across / width));
  }
  if (InStar(x, y, sx, sy, 0.2, 0.085)) c = gold;
  // The hill the story's slope climbs.
  double ridge = 0.8 - 0.09 * std::sin((x + 0.1) * 3.0);
  if (y > ridge) c = hill;
  return c;
}

bool WriteIcon(const std::string& path, int size) {
  constexpr int kSamples = 4;  // per axis, for smooth edges
  std::vector<uint8_t> rgb(static_cast<size_t>(size) * size * 3);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      Colour sum{0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          Colour c = PixelAt((px + (sx + 0.5) / kSamples) / size, (py + (sy + 0.5) / kSamples) / size);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
      }
      uint8_t* p = &rgb[(static_cast<size_t>(py) * size + px) * 3];
      const double n = kSamples * kSamples;
      p[0] = static_cast<uint8_t>(std::lround(sum.r / n * 255));
      p[1] = static_cast<uint8_t>(std::lround(sum.g / n * 255));
      p[2] = static_cast<uint8_t>(std::lround(sum.b / n * 255));
    }
  }
  std::string png;
  if (!EncodePng(size, size, rgb.data(), static_cast<size_t>(size) * 3, png)) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && ok;
}

void MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0755);
  }
  ::mkdir(path.c_str(), 0755);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorin-icon FOLDER\n");
    return 2;
  }
  for (int size : {32, 48, 64, 128, 256}) {
    std::string dir = std::string(argv[1]) + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    MakeFolders(dir);
    if (!WriteIcon(dir + "/quorin.png", size)) {
      std::fprintf(stderr, "quorin-icon: cannot write %s/quorin.png\n", dir.c_str());
      return 1;
    }
  }
  return 0;
}
