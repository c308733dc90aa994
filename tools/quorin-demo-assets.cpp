// quorin-demo-assets: draws the pictures and plays the sounds of the bundled demo game into a game folder.
// Everything is made here from shapes, gradients and tones, so the demo owes nothing to anyone.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/dib_image.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "graphics/glyphs.h"

namespace {

// Makes each asset in memory and writes it below the folder given on the command line. main
// creates the subfolders first, then fills one Canvas after another with the drawing helpers and
// saves it as an opaque or an alpha BMP. The sounds follow, built as floating-point samples and
// written as WAV files. Stars, Skyline and the footsteps share one generator with a fixed seed, so
// adding, removing or reordering such calls changes the random details of what comes after.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Channels run from 0 to 255 but stay fractional, so repeated blending does not round; they are
// clamped and cut to bytes on saving.
struct Rgb {
  double r, g, b;
};

// A picture being drawn: top-down rows of colours, and an optional coverage for alpha pictures.
struct Canvas {
  int width, height;
  std::vector<Rgb> pixels;
  std::vector<uint8_t> cover;  // 255 = opaque picture, 0 = transparent
  // Coverage starts at 0 whatever the fill colour, so in an alpha picture only what Blend has
  // touched becomes visible.
  Canvas(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill), cover(static_cast<size_t>(w) * h, 0) {}
  // Has no bounds check, unlike Blend; the caller must keep x and y inside the canvas.
  Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  // Clips to the canvas, so the shape helpers may run over its edges. Opacity of zero or less does
  // nothing and more than 1 counts as 1; 100 blended towards 200 at 0.25 gives 125.
  void Blend(int x, int y, Rgb c, double a) {
    if (x < 0 || y < 0 || x >= width || y >= height || a <= 0) return;
    a = std::min(a, 1.0);
    Rgb& p = At(x, y);
    p = {p.r + (c.r - p.r) * a, p.g + (c.g - p.g) * a, p.b + (c.b - p.b) * a};
    uint8_t& cv = cover[static_cast<size_t>(y) * width + x];
    // Coverage keeps the larger value instead of adding up: two strokes at 0.5 leave 127, and a
    // faint stroke over an opaque one leaves it opaque.
    cv = static_cast<uint8_t>(std::max<double>(cv, a * 255));
  }
};

uint32_t randomState = 12345;
double Random() {
  randomState = randomState * 1103515245u + 12345u;
  // The lowest bits of such a generator repeat in short cycles, so bits 8 to 23 are used. Dividing
  // by 65535 makes both 0 and 1 possible results.
  return static_cast<double>((randomState >> 8) & 0xFFFF) / 65535.0;
}

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Dividing by height - 1 puts the exact bottom colour on the last row, so the canvas needs at
// least two rows. Writing through At leaves the coverage unchanged.
void VerticalGradient(Canvas& c, Rgb top, Rgb bottom) {
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) c.At(x, y) = Mix(top, bottom, static_cast<double>(y) / (c.height - 1));
}

// The right and bottom edges are exclusive: x0 = 10 and x1 = 14 fill four columns.
void FillRect(Canvas& c, int x0, int y0, int x1, int y1, Rgb colour, double a = 1.0) {
  for (int y = std::max(0, y0); y < std::min(c.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(c.width, x1); ++x) c.Blend(x, y, colour, a);
}

void Disc(Canvas& c, double cx, double cy, double radius, Rgb colour, double a = 1.0) {
  for (int y = static_cast<int>(cy - radius - 1); y <= cy + radius + 1; ++y)
    for (int x = static_cast<int>(cx - radius - 1); x <= cx + radius + 1; ++x) {
      double d = std::hypot(x - cx, y - cy);
      // The edge fades over one pixel around the radius: for radius 8, a distance of 7.5 gives
      // full opacity, 8 gives half and 8.5 gives none.
      c.Blend(x, y, colour, a * std::clamp(radius - d + 0.5, 0.0, 1.0));
    }
}

void Ellipse(Canvas& c, double cx, double cy, double rx, double ry, Rgb colour) {
  for (int y = static_cast<int>(cy - ry - 1); y <= cy + ry + 1; ++y)
    for (int x = static_cast<int>(cx - rx - 1); x <= cx + rx + 1; ++x) {
      double d = std::hypot((x - cx) / rx, (y - cy) / ry);
      // d is 1 on the outline whatever the direction; scaling by the smaller radius turns it
      // roughly into pixels for the soft edge. Both radii must be above zero.
      c.Blend(x, y, colour, std::clamp((1.0 - d) * std::min(rx, ry) + 0.5, 0.0, 1.0));
    }
}

void Stars(Canvas& c, int count, int maxY, double brightness) {
  for (int i = 0; i < count; ++i) {
    // maxY bounds the centres only, so a disc can reach up to its radius below it. Radii run from
    // 0.6 to 2.
    double x = Random() * c.width, y = Random() * maxY, size = 0.6 + Random() * 1.4;
    Disc(c, x, y, size, {255, 255, 235}, brightness * (0.4 + 0.6 * Random()));
  }
}

void Skyline(Canvas& c, int baseY, Rgb colour, bool lights) {
  int x = 0;
  while (x < c.width) {
    int w = 30 + static_cast<int>(Random() * 50), h = 40 + static_cast<int>(Random() * 90);
    // Walls run down to the canvas edge, not just to baseY, so ground that should hide them must
    // be drawn afterwards.
    FillRect(c, x, baseY - h, x + w, c.height, colour);
    if (lights) {
      // The margins keep each 5 by 6 window inside its wall and above baseY. Every window draws a
      // random number, lit or not, so switching lights also changes the buildings that follow.
      for (int wy = baseY - h + 8; wy < baseY - 6; wy += 14)
        for (int wx = x + 5; wx < x + w - 6; wx += 11)
          if (Random() < 0.45) FillRect(c, wx, wy, wx + 5, wy + 6, {255, 220, 140}, 0.9);
    }
    x += w + 2;
  }
}

void SaveOpaque(const Canvas& c, const std::string& path) {
  DibImage image;
  image.Create(c.width, c.height, 24);
  for (int y = 0; y < c.height; ++y) {
    uint8_t* row = image.Row(y);
    for (int x = 0; x < c.width; ++x) {
      const Rgb& p = c.pixels[static_cast<size_t>(y) * c.width + x];
      // Bytes go in the order blue, green, red. The clamp comes first because converting an
      // out-of-range double to a byte is undefined.
      row[x * 3 + 0] = static_cast<uint8_t>(std::clamp(p.b, 0.0, 255.0));
      row[x * 3 + 1] = static_cast<uint8_t>(std::clamp(p.g, 0.0, 255.0));
      row[x * 3 + 2] = static_cast<uint8_t>(std::clamp(p.r, 0.0, 255.0));
    }
  }
  image.SaveBmp(path);
}

// Alpha pictures hold the colours on the left and the mask on the right (0 shows the picture, 255 hides it).
void SaveAlpha(const Canvas& c, const std::string& path, int cells = 1) {
  // Each cell gets its own colour half and mask half side by side, so the canvas width must be a
  // multiple of cells.
  int cellWidth = c.width / cells;
  DibImage image;
  image.Create(c.width * 2, c.height, 24);
  for (int y = 0; y < c.height; ++y) {
    uint8_t* row = image.Row(y);
    for (int cell = 0; cell < cells; ++cell) {
      for (int x = 0; x < cellWidth; ++x) {
        size_t at = static_cast<size_t>(y) * c.width + cell * cellWidth + x;
        const Rgb& p = c.pixels[at];
        // With three cells of 48, cell 1 starts at column 48 of the canvas; its colours go to
        // column 96 and its mask to 144.
        int colourX = cell * cellWidth * 2 + x;
        int maskX = colourX + cellWidth;
        row[colourX * 3 + 0] = static_cast<uint8_t>(std::clamp(p.b, 0.0, 255.0));
        row[colourX * 3 + 1] = static_cast<uint8_t>(std::clamp(p.g, 0.0, 255.0));
        row[colourX * 3 + 2] = static_cast<uint8_t>(std::clamp(p.r, 0.0, 255.0));
        // The mask is the inverse of the coverage: 255 drawn becomes 0, untouched 0 becomes 255.
        uint8_t m = static_cast<uint8_t>(255 - c.cover[at]);
        row[maskX * 3 + 0] = row[maskX * 3 + 1] = row[maskX * 3 + 2] = m;
      }
    }
  }
  image.SaveBmp(path);
}

void DrawTitleText(Canvas& c, const char* utf8, int x, int y, int size, Rgb colour) {
  std::string sjis = Utf8ToSjis(utf8);
  std::string face = Utf8ToSjis("IPAMincho");
  // Steps two bytes per character, so the text must consist of double-byte characters only; a
  // single-byte one would shift every pair after it.
  for (size_t i = 0; i + 1 < sjis.size(); i += 2) {
    const uint8_t* cov = GlyphCoverage(face, size, size, true, false, sjis.data() + i);
    for (int gy = 0; gy < size; ++gy)
      for (int gx = 0; gx < size; ++gx) {
        double a = cov[gy * size + gx] / 255.0;
        c.Blend(x + gx + 2, y + gy + 2, {20, 10, 40}, a * 0.7);  // a soft shadow first
      }
    for (int gy = 0; gy < size; ++gy)
      for (int gx = 0; gx < size; ++gx) c.Blend(x + gx, y + gy, colour, cov[gy * size + gx] / 255.0);
    // The gap of four exceeds the shadow's offset of two, so a shadow does not reach the next
    // glyph's cell.
    x += size + 4;
  }
}

// Shapes are painted back to front, which is why the fringe follows the face. Only the horizontal
// centre adapts to the canvas; heights and sizes are fixed for the 240 by 360 one that main uses.
void Girl(Canvas& c, bool happy) {
  double cx = c.width / 2.0;
  Rgb hair{60, 40, 70}, skin{250, 224, 205}, dress{90, 120, 200}, ribbon{230, 90, 120};
  Ellipse(c, cx, 250, 70, 150, dress);           // body
  FillRect(c, static_cast<int>(cx - 72), 250, static_cast<int>(cx + 72), c.height, dress);
  Ellipse(c, cx, 92, 64, 74, hair);              // hair behind the face
  FillRect(c, static_cast<int>(cx - 64), 90, static_cast<int>(cx + 64), 190, hair);
  Ellipse(c, cx, 104, 48, 56, skin);             // face
  Ellipse(c, cx, 56, 58, 30, hair);              // fringe
  Disc(c, cx + 44, 48, 12, ribbon);
  double eyeY = happy ? 108 : 110;
  for (double ex : {cx - 18, cx + 18}) {
    if (happy) {
      // Closed eyes as upward arcs: the lift is 4 at k = 0 and 0 at k = 8 or -8, beyond which the
      // root would be of a negative number.
      for (int k = -8; k <= 8; ++k) Disc(c, ex + k, eyeY - std::sqrt(64 - k * k) * 0.5, 1.6, {40, 30, 50});
    } else {
      Ellipse(c, ex, eyeY, 6, 9, {50, 40, 80});
      Disc(c, ex + 2, eyeY - 3, 2, {255, 255, 255});
    }
  }
  // The mouth sags in the middle, by 4 pixels when happy and 2 otherwise, and returns to row 132
  // at both ends.
  for (int k = -10; k <= 10; ++k) Disc(c, cx + k, 132 + (happy ? 4 : 2) * (1 - k * k / 100.0), 1.5, {200, 80, 90});
  Disc(c, cx - 30, 126, 7, {250, 170, 170}, 0.5);
  Disc(c, cx + 30, 126, 7, {250, 170, 170}, 0.5);
}

// --- Sounds: 16-bit mono PCM ------------------------------------------------------------------------------

constexpr int kRate = 22050;

void SaveWav(const std::vector<double>& samples, const std::string& path) {
  std::string data;
  auto put16 = [&](uint16_t v) { data += static_cast<char>(v & 0xFF), data += static_cast<char>(v >> 8); };
  // Low half first, as put16 writes the low byte first: WAV numbers are little-endian.
  auto put32 = [&](uint32_t v) { put16(static_cast<uint16_t>(v & 0xFFFF)), put16(static_cast<uint16_t>(v >> 16)); };
  uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  data += "RIFF";
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
  put32(36 + bytes);
  data += "WAVEfmt ";
  // In order: length of this chunk, PCM, one channel, sample rate, bytes per second, bytes per
  // sample frame, bits per sample.
  put32(16), put16(1), put16(1), put32(kRate), put32(kRate * 2), put16(2), put16(16);
  data += "data";
  put32(bytes);
  // Overlapping tones can sum past 1, so samples are clamped, then scaled to stay within 16 bits.
  // The step through int16_t matters: converting a negative double straight to an unsigned type is
  // undefined.
  for (double s : samples) put16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(s, -1.0, 1.0) * 30000)));
  WriteFileAtomically(path, data);
}

// Twelve semitones double the frequency: 0 gives 440, 12 gives 880 and -24 gives 110.
double NoteFrequency(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A soft bell-like tone added into the buffer.
void AddTone(std::vector<double>& out, double start, double length, double frequency, double volume) {
  size_t from = static_cast<size_t>(start * kRate), n = static_cast<size_t>(length * kRate);
  // A tone that would run past the buffer's end is cut off there; the buffer never grows.
  for (size_t i = 0; i < n && from + i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // Rises to full level in 1/40 second, which avoids a click, and decays to about 5 percent (e
    // to the power -3) by the end of the tone.
    double envelope = std::min(1.0, t * 40) * std::exp(-t * 3.0 / length);
    double v = std::sin(2 * M_PI * frequency * t) + 0.3 * std::sin(4 * M_PI * frequency * t);
    out[from + i] += volume * envelope * v;
  }
}

std::vector<double> Melody(const std::vector<int>& notes, double beat, const std::vector<int>& bass) {
  // The extra half second lets the last note ring out: it sounds 1.8 beats, so at 0.5 seconds a
  // beat it overruns by 0.4.
  std::vector<double> out(static_cast<size_t>(notes.size() * beat * kRate) + kRate / 2, 0.0);
  // 99 marks a rest. Other notes outlast their beat and overlap the next, which works because
  // AddTone adds.
  for (size_t i = 0; i < notes.size(); ++i)
    if (notes[i] != 99) AddTone(out, i * beat, beat * 1.8, NoteFrequency(notes[i]), 0.28);
  // One bass note spans four beats, two octaves below its written number, so four of them
  // accompany sixteen notes.
  for (size_t i = 0; i < bass.size(); ++i) AddTone(out, i * beat * 4, beat * 4, NoteFrequency(bass[i] - 24), 0.22);
  return out;
}

bool MakeDirectories(const std::string& root) {
  // mkdir makes one level at a time, so the empty entry creates the root before its subfolders;
  // the root's own parent must exist. Existing folders are accepted, so the tool can run again
  // over the same game.
  for (const char* sub : {"", "/bg", "/chara", "/sp", "/bgm", "/se", "/voice"}) {
    std::string path = root + sub;
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: quorin-demo-assets GAME_FOLDER\n");
    return 2;
  }
  std::string root = argv[1];
  if (!MakeDirectories(root)) {
    std::fprintf(stderr, "quorin-demo-assets: cannot create %s\n", root.c_str());
    return 1;
  }

  {  // title: a deep night gradient with stars
    Canvas c(kWidth, kHeight, {});
    VerticalGradient(c, {12, 16, 60}, {70, 40, 110});
    Stars(c, 220, 400, 1.0);
    Skyline(c, 470, {20, 18, 40}, true);
    SaveOpaque(c, root + "/bg/title.bmp");
  }
  {  // the rooftop at sunset
    Canvas c(kWidth, kHeight, {});
    VerticalGradient(c, {250, 150, 80}, {120, 60, 110});
    // Drawn back to front: the buildings can cover the sun, the roof floor hides their walls from
    // row 400 down, and the railing comes last.
    Disc(c, 470, 250, 46, {255, 215, 150});
    Skyline(c, 400, {70, 40, 70}, false);
    FillRect(c, 0, 400, kWidth, kHeight, {110, 100, 110});
    for (int x = 0; x < kWidth; x += 24) FillRect(c, x, 320, x + 4, 400, {60, 60, 70});
    FillRect(c, 0, 320, kWidth, 326, {60, 60, 70});
    SaveOpaque(c, root + "/bg/sunset.bmp");
  }
  {  // the slope at night with its street lamps
    Canvas c(kWidth, kHeight, {});
    VerticalGradient(c, {18, 24, 70}, {40, 50, 100});
    Stars(c, 120, 260, 0.8);
    for (int y = 0; y < kHeight; ++y) {
      // The road widens from 160 pixels on the top row to 479 on the bottom one, where 479 * 2 / 3
      // is 319 and edge is 161.
      int edge = 480 - y * 2 / 3;
      FillRect(c, 0, y, std::max(0, kWidth - edge), y + 1, {55, 55, 70});
    }
    for (int i = 0; i < 4; ++i) {
      // Each lamp stands 130 pixels right of and 80 above the one before, following the slope from
      // (150, 300) to (540, 60).
      int x = 150 + i * 130, top = 300 - i * 80;
      FillRect(c, x, top, x + 5, top + 120, {90, 90, 100});
      Disc(c, x + 2, top, 28, {255, 230, 150}, 0.25);
      Disc(c, x + 2, top, 8, {255, 240, 190});
    }
    SaveOpaque(c, root + "/bg/slope.bmp");
  }
  {  // a room with a window full of stars
    Canvas c(kWidth, kHeight, {});
    VerticalGradient(c, {190, 150, 110}, {150, 110, 80});
    // Stars scatters over a canvas's whole width, so the window's sky gets a canvas of its own and
    // is copied in; at (190, 70) it fits well inside the room, as At requires.
    Canvas sky(260, 200, {});
    VerticalGradient(sky, {20, 25, 80}, {50, 60, 120});
    Stars(sky, 70, 200, 1.0);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 260; ++x) c.At(190 + x, 70 + y) = sky.At(x, y);
    // The frame follows the copy because it overlaps the edges and middle of the sky.
    FillRect(c, 186, 66, 454, 72, {90, 60, 40});
    FillRect(c, 186, 268, 454, 276, {90, 60, 40});
    FillRect(c, 316, 66, 322, 276, {90, 60, 40});
    FillRect(c, 0, 380, kWidth, kHeight, {120, 80, 60});
    SaveOpaque(c, root + "/bg/room.bmp");
  }
  {  // the hilltop park: stars and the town's lights below
    Canvas c(kWidth, kHeight, {});
    VerticalGradient(c, {6, 8, 36}, {30, 30, 80});
    Stars(c, 400, 360, 1.0);
    Skyline(c, 440, {14, 14, 30}, true);
    FillRect(c, 0, 440, kWidth, kHeight, {20, 30, 25});
    SaveOpaque(c, root + "/bg/night.bmp");
  }
  for (bool happy : {false, true}) {
    Canvas c(240, 360, {0, 0, 0});
    Girl(c, happy);
    SaveAlpha(c, root + (happy ? "/chara/aoi_happy.bmp" : "/chara/aoi_smile.bmp"));
  }
  {  // the title logo, drawn with the engine's own glyphs
    Canvas c(400, 90, {0, 0, 0});
    // Five glyphs of 64 with gaps of 4, starting at 8, end at column 344, within the 400 of the
    // canvas.
    DrawTitleText(c, "星降る坂道", 8, 10, 64, {255, 240, 200});
    SaveAlpha(c, root + "/sp/logo.bmp");
  }
  {  // a twinkling star in three cells
    Canvas c(3 * 48, 48, {0, 0, 0});
    for (int cell = 0; cell < 3; ++cell) {
      double r = 6 + cell * 4;
      double cx = cell * 48 + 24;
      Disc(c, cx, 24, r * 0.5, {255, 255, 220});
      for (int k = -static_cast<int>(r * 2); k <= r * 2; ++k) {
        // The arms fade evenly from full opacity at the centre to none at twice r, which is 12, 20
        // and 28 pixels over the three cells.
        double a = 1.0 - std::abs(k) / (r * 2);
        c.Blend(static_cast<int>(cx + k), 24, {255, 255, 220}, a);
        c.Blend(static_cast<int>(cx), 24 + k, {255, 255, 220}, a);
      }
    }
    SaveAlpha(c, root + "/sp/twinkle.bmp", 3);
  }
  {  // a meteor: a bright head with a fading tail up to the right
    Canvas c(160, 70, {0, 0, 0});
    // Each disc lies one pixel right and 0.4 up from the last, while radius and opacity shrink: at
    // i = 70 the opacity is 0.5 and the centre is (82, 30).
    for (int i = 0; i < 140; ++i) Disc(c, 12 + i, 58 - i * 0.4, 2.5 * (1 - i / 160.0), {220, 235, 255}, 1 - i / 140.0);
    Disc(c, 12, 58, 5, {255, 255, 255});
    SaveAlpha(c, root + "/sp/meteor.bmp");
  }

  // Music: three short loops in A minor / C major; sound effects: a chime and footsteps.
  SaveWav(Melody({3, 7, 10, 15, 14, 10, 7, 10, 3, 7, 12, 10, 8, 7, 5, 3}, 0.45, {3, 8, 10, 3}), root + "/bgm/title.wav");
  SaveWav(Melody({0, 4, 7, 4, 5, 9, 12, 9, 7, 4, 2, 4, 0, 99, 99, 99}, 0.5, {0, 5, 7, 0}), root + "/bgm/evening.wav");
  SaveWav(Melody({12, 99, 7, 99, 9, 99, 4, 99, 5, 7, 9, 12, 14, 99, 12, 99}, 0.4, {-3, 5, 7, 0}), root + "/bgm/night.wav");
  {
    std::vector<double> chime(kRate * 2, 0.0);
    AddTone(chime, 0.0, 1.6, NoteFrequency(15), 0.5);
    // Starting at 0.12 and lasting 1.6 seconds, this tone ends before the two-second buffer does.
    AddTone(chime, 0.12, 1.6, NoteFrequency(22), 0.35);
    SaveWav(chime, root + "/se/chime.wav");
  }
  {  // 葵's voice: a bright, rising "ほんと？" sung in three gliding syllables
    std::vector<double> voice(kRate, 0.0);
    // Each row is start, length and base frequency. The last ends at 0.84 seconds, and it must
    // stay within the one-second buffer because the writes below are not bounds-checked.
    const double syllables[3][3] = {{0.00, 0.22, 660}, {0.24, 0.20, 740}, {0.46, 0.38, 880}};
    for (const auto& s : syllables) {
      size_t from = static_cast<size_t>(s[0] * kRate), n = static_cast<size_t>(s[1] * kRate);
      double phase = 0;
      for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        // Phase is summed sample by sample so that the wave stays continuous while its pitch
        // glides up by a quarter, for instance from 880 to 1100 Hz.
        phase += 2 * M_PI * s[2] * (1 + 0.25 * t * t) / kRate;
        // Half a sine wave starts and ends each syllable at silence.
        double envelope = std::sin(M_PI * t);
        voice[from + i] += 0.35 * envelope * (std::sin(phase) + 0.4 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase));
      }
    }
    SaveWav(voice, root + "/voice/aoi_hontou.wav");
  }
  {
    // Holds four bursts of decaying noise, a quarter second apart and about 50 milliseconds long.
    // They do not overlap, so plain assignment is enough, and the last ends well before the buffer
    // does.
    std::vector<double> steps(kRate, 0.0);
    for (int s = 0; s < 4; ++s)
      for (int i = 0; i < kRate / 20; ++i)
        steps[s * kRate / 4 + i] = (Random() * 2 - 1) * std::exp(-i / 300.0) * 0.6;
    SaveWav(steps, root + "/se/step.wav");
  }
  return 0;
}
