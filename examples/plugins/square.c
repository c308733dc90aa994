/* An example layer plug-in: a coloured square drawn into the scene, moving a step to the right on every timer
 * call and coming back in from the left edge.
 *
 *     setlayer 0, 100, "square.dll/20,40,16,#ff8000"   ; left, top, side, colour; a timer call every 100 ms
 *     game
 *     *start
 *     lsp 1, "*0"                                       ; a sprite tagged *0 shows layer 0 (it has no position)
 *     print 1
 *     layermessage 0, "step 8"                          ; pixels a timer call; getret: the timer calls so far
 *     wait 1000                                         ; the square moves while the engine waits
 */
#include <stdio.h>
#include <string.h>

#include "quorin/plugin.h"

static struct {
  int x, y, side, step, ticks;
  unsigned char blue, green, red;
} square = {0, 0, 16, 4, 0, 255, 255, 255};

QUOR_PLUGIN_ENTRY void Initialize(char* arguments) {
  unsigned int colour = 0xffffff;
  sscanf(arguments, "%d,%d,%d,#%6x", &square.x, &square.y, &square.side, &colour);
  square.red = (unsigned char)(colour >> 16);
  square.green = (unsigned char)(colour >> 8);
  square.blue = (unsigned char)colour;
}

QUOR_PLUGIN_ENTRY void Finalize(void) {}

QUOR_PLUGIN_ENTRY int Timer(void) {
  int32_t width = 0, height = 0;
  QuorGetWindowSize(&width, &height);
  square.x += square.step;
  if (square.x >= width) square.x = 0;
  ++square.ticks;
  return 1; /* the square moved: the screen is composed again */
}

/* Fills the part of the square that lies inside the rectangle being composed. */
QUOR_PLUGIN_ENTRY void Draw(unsigned char* pixels, const QuorRect* rect) {
  int32_t width = 0, height = 0;
  QuorGetWindowSize(&width, &height);
  int32_t stride = (width * 3 + 3) & ~3;
  int left = square.x > rect->left ? square.x : rect->left;
  int top = square.y > rect->top ? square.y : rect->top;
  int right = square.x + square.side - 1 < rect->right ? square.x + square.side - 1 : rect->right;
  int bottom = square.y + square.side - 1 < rect->bottom ? square.y + square.side - 1 : rect->bottom;
  if (right >= width) right = width - 1;
  if (bottom >= height) bottom = height - 1;
  for (int y = top; y <= bottom; ++y) {
    unsigned char* p = pixels + (size_t)(height - 1 - y) * (size_t)stride + 3 * (size_t)left;
    for (int x = left; x <= right; ++x, p += 3) {
      p[0] = square.blue;
      p[1] = square.green;
      p[2] = square.red;
    }
  }
}

/* "step N" sets the pixels a timer call, "move X Y" the position; the answer is the number of timer calls so far
 * and the position as "x,y". */
QUOR_PLUGIN_ENTRY int Message(char* message, int32_t* resultNumber, char* resultString) {
  int a = 0, b = 0;
  if (sscanf(message, "step %d", &a) == 1) square.step = a;
  if (sscanf(message, "move %d %d", &a, &b) == 2) square.x = a, square.y = b;
  *resultNumber = square.ticks;
  snprintf(resultString, QUOR_RESULT_STRING_SIZE, "%d,%d", square.x, square.y);
  return 1;
}
