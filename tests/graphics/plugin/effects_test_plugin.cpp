// An effect plug-in for the tests: records what the engine passed into "effect_call.txt" in the game folder.
#include <cstdint>
#include <cstdio>

struct Rect {
  int32_t left, top, right, bottom;
};

extern "C" void Effect(void* window, void* front, void* screen, uint8_t* frontPixels, uint8_t* screenPixels,
                       const Rect* rect, const char* parameters, int32_t duration) {
  std::FILE* f = std::fopen("effect_call.txt", "w");
  if (f == nullptr) return;
  std::fprintf(f, "%s|%d|%d,%d,%d,%d|%d|%d|%d,%d\n", parameters, duration, rect->left, rect->top, rect->right,
               rect->bottom, window == front ? 1 : 0, front != screen ? 1 : 0, frontPixels[0], screenPixels[0]);
  std::fclose(f);
  frontPixels[0] = 77;  // the engine shows the rectangle from the screen afterwards
}
