/* A plug-in for the tests that reaches every exported function. As a command plug-in (and through a layer's
 * Message) it runs a list of steps separated by ';', each a word and its numbers, and answers with their outputs
 * joined by '|'; its layer entries and its sound press entry write what they were given to "probe_log.txt". */
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "quorin/plugin.h"

/* Turns a text of steps into calls of the engine's exports and writes what they gave back as text
   that a test can compare. The command entry and Message both hand their text to Run, which splits
   it, passes the steps to Step and joins the outputs. The static variables carry state from one
   entry to another: the "answer" step sets what Message and Timer return, Draw leaves its count
   and rectangle for the "drawn" step, and the command entry keeps the window for the "window"
   step. The layer entries also leave lines in a log, which shows their order. */
static QuorWindow* givenWindow;
static int messageAnswer;
static int timerAnswer;
static int drawCount;
static QuorRect lastDraw;

/* The file is opened for appending and closed again on each call, so lines from several runs in
   one folder add up and none waits in a buffer when the run ends. If it cannot be opened, the line
   is dropped. */
static void Log(const char* format, ...) {
  FILE* f = fopen("probe_log.txt", "a");
  if (f == NULL) return;
  va_list args;
  va_start(args, format);
  vfprintf(f, format, args);
  va_end(args);
  fputc('\n', f);
  fclose(f);
}

static QuorDrawingContext* Engine(const char* which) {
  /* Any word other than "dest" selects the source context. */
  return strcmp(which, "dest") == 0 ? QuorGetDestDC() : QuorGetSrcDC();
}

/* Rows are stored bottom up, three bytes a pixel. With height 240 and stride 960, pixel (2, 0) is
   at 239 * 960 + 2 * 3 = 229446. The coordinates are not checked, so they must lie inside the
   picture. */
static unsigned char* PixelAt(const QuorDrawingContext* c, int x, int y) {
  return c->pixels + (size_t)(c->height - 1 - y) * (size_t)c->stride + 3 * (size_t)x;
}

static void Hex(char* out, size_t size, const unsigned char* bgr) {
  /* Memory holds blue, green, red; printing them in reverse gives the usual rrggbb. The buffer
     needs seven bytes with the NUL. */
  snprintf(out, size, "%02x%02x%02x", bgr[2], bgr[1], bgr[0]);
}

/* A picture of the plug-in's own, w x h, with 16 guard bytes after it: copies into it report their two corners
 * and whether the guard survived. */
static void IntoOwnPicture(char* out, size_t size, int w, int h, int sprite) {
  QuorDrawingContext own;
  own.width = w;
  own.height = h;
  /* Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets 16. */
  own.stride = (w * 3 + 3) & ~3;
  size_t bytes = (size_t)own.stride * (size_t)h;
  own.pixels = malloc(bytes + 16);
  /* Pixels the copy leaves alone read as 111111 in the report. */
  memset(own.pixels, 0x11, bytes);
  memset(own.pixels + bytes, 0xab, 16);
  if (sprite < 0) BltBGTo(&own);
  else BltSpriteTo(&own, sprite);
  char first[8], last[8];
  Hex(first, sizeof first, PixelAt(&own, 0, 0));
  Hex(last, sizeof last, PixelAt(&own, w - 1, h - 1));
  int guarded = 1;
  /* One changed guard byte turns the flag to 0 for good. */
  for (int i = 0; i < 16; ++i) guarded &= own.pixels[bytes + i] == 0xab;
  snprintf(out, size, "%s,%s,%s", first, last, guarded ? "guarded" : "overrun");
  free(own.pixels);
}

static void* FromAnotherThread(void* answer) {
  DrawFill(255, 0, 0);
  /* Stays -1 if the engine does not answer this thread, so a refusal of both calls reads
     "refused,-1". */
  int32_t w = -1;
  QuorGetWindowSize(&w, NULL);
  /* The 64 is the size of the buffer that the "thread" step passes in; the two must change
     together. */
  snprintf((char*)answer, 64, "%s,%d", QuorGetWindow() == NULL ? "refused" : "answered", (int)w);
  return NULL;
}

/* Every export with arguments a faulty plug-in might pass. */
static void Nonsense(char* out, size_t size) {
  /* The fives show whether the GetSpriteData call with a negative number wrote to its outputs. */
  int32_t a = 5, b = 5, c = 5;
  QuorGetWindowSize(NULL, NULL);
  QuorGetFontType(NULL, NULL);
  BltBGTo(NULL);
  BltSpriteTo(NULL, 0);
  BltSpriteTo(QuorGetDestDC(), -1);
  BltSpriteTo(QuorGetDestDC(), 1000);
  QuorDrawingContext bad = {NULL, 4, 4, 12};
  BltBGTo(&bad);
  /* Twelve bytes hold exactly one row of four pixels. The "narrow" context claims a stride of 4
     for that same row, where 12 would be needed. */
  unsigned char tiny[12];
  QuorDrawingContext narrow = {tiny, 4, 1, 4}; /* a stride too short for its width */
  BltBGTo(&narrow);
  QuorDrawingContext empty = {tiny, 0, 1, 4};
  BltSpriteTo(&empty, 0);
  GetSpriteData(5000, NULL, NULL, NULL);
  GetSpriteData(-1, &a, &b, &c);
  RenderSprite(-5, 0, 0, 0, 255);
  RenderSprite(1000, 0, 0, 0, 255);
  DrawSP(-1, 0, 255, 0, 0);
  DrawSP(1000, 0, 255, 0, 0);
  DrawSP2(1000, 0, 255, 0, 0, 100, 100, 0);
  DrawSP2(-1, 0, 255, 0, 0, 100, 100, 0);
  AllocDIB(NULL, "x.bmp");
  /* Filled with sevens so that the report shows what AllocDIB does to a record when it gets no
     file name. */
  QuorDib none = {7, 7, 7, (unsigned char*)tiny};
  AllocDIB(&none, NULL);
  FreeDIB(NULL);
  QuorDib foreign = {1, 1, 0, (unsigned char*)tiny}; /* never filled by AllocDIB: must not be freed */
  FreeDIB(&foreign);
  /* The two answers are added, so one number tells whether either lookup claimed to find a file. */
  int found = QRAGetFile(NULL, NULL, NULL, NULL) + QRAGetFile("missing.bmp", NULL, NULL, NULL);
  snprintf(out, size, "%d,%d,%d|%d,%d,%d,%d|%d", (int)a, (int)b, (int)c, (int)none.width, (int)none.height,
           (int)none.colours, none.bits == NULL, found);
}

/* One step; its output goes to out. */
static int Step(char* step, char* out, size_t size) {
  char word[32] = "", text[200] = "";
  int n[8] = {0};
  sscanf(step, "%31s", word);
  /* Skips the leading blanks and the word, leaving the arguments. The same rest is then read
     twice, as up to eight numbers and as one word; each step uses the form it needs. */
  const char* rest = step + strspn(step, " ") + strlen(word);
  int count = sscanf(rest, "%d %d %d %d %d %d %d %d", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &n[7]);
  sscanf(rest, " %199s", text);
  /* Steps that print nothing leave an empty field, which Run still sets off with bars. */
  out[0] = '\0';
  if (strcmp(word, "window") == 0) {
    snprintf(out, size, "%d", givenWindow != NULL && QuorGetWindow() == givenWindow);
  } else if (strcmp(word, "size") == 0) {
    int32_t w = -1, h = -1;
    QuorGetWindowSize(&w, &h);
    snprintf(out, size, "%d,%d", (int)w, (int)h);
  } else if (strcmp(word, "dc") == 0) {
    QuorDrawingContext* c = Engine(text);
    snprintf(out, size, "%d,%d,%d,%d", (int)c->width, (int)c->height, (int)c->stride, c->pixels != NULL);
  } else if (strcmp(word, "pixel") == 0 || strcmp(word, "poke") == 0) {
    char which[8] = "";
    int x = 0, y = 0;
    unsigned int rgb = 0;
    sscanf(rest, " %7s %d %d %x", which, &x, &y, &rgb);
    QuorDrawingContext* c = Engine(which);
    unsigned char* p = PixelAt(c, x, y);
    /* The second letter tells "poke" from "pixel". A colour of ff8000 is stored as 00, 80, ff.
       Both words then report the pixel as it stands in memory. */
    if (word[1] == 'o') p[0] = (unsigned char)rgb, p[1] = (unsigned char)(rgb >> 8), p[2] = (unsigned char)(rgb >> 16);
    Hex(out, size, p);
  } else if (strcmp(word, "refresh") == 0) {
    QuorRefreshWindow();
  } else if (strcmp(word, "events") == 0) {
    /* Polls until the engine answers non-zero or the limit is reached, so a close ends the loop
       early and the count tells how long it took. */
    int calls = 0, answer = 0;
    while (calls < n[0] && answer == 0) answer = QuorDoEvents(), ++calls;
    Log("events:%d,%d", calls, answer);
    snprintf(out, size, "%d,%d", calls, answer);
  } else if (strcmp(word, "font") == 0) {
    char name[QUOR_FONT_NAME_SIZE + 8];
    /* The eight bytes past the official size must keep their filler, and the name must end within
       that size; "kept" is 1 only if both hold. */
    memset(name, 'z', sizeof name);
    int32_t index = -7;
    QuorGetFontType(name, &index);
    size_t written = strlen(name);
    int kept = name[QUOR_FONT_NAME_SIZE] == 'z' && written < QUOR_FONT_NAME_SIZE;
    snprintf(out, size, "%s,%d,%d", name, (int)index, kept);
  } else if (strcmp(word, "bgto") == 0 || strcmp(word, "spto") == 0) {
    /* The sprite number is -1 for the background, which is how IntoOwnPicture tells the two copies
       apart. "spto" has its number first, so the second scan has to skip it. */
    int sprite = word[0] == 's' ? n[0] : -1;
    char which[8] = "";
    int w = 0, h = 0;
    if (sprite < 0) sscanf(rest, " %7s %d %d", which, &w, &h);
    else sscanf(rest, " %*d %7s %d %d", which, &w, &h);
    if (strcmp(which, "own") == 0) IntoOwnPicture(out, size, w, h, sprite);
    else if (sprite < 0) BltBGTo(Engine(which));
    else BltSpriteTo(Engine(which), sprite);
  } else if (strcmp(word, "spdata") == 0) {
    /* Odd start values show which outputs the call really wrote. */
    int32_t cw = -9, h = -9, cc = -9;
    GetSpriteData(n[0], &cw, &h, &cc);
    snprintf(out, size, "%d,%d,%d", (int)cw, (int)h, (int)cc);
  } else if (strcmp(word, "render") == 0) {
    RenderSprite(n[0], n[1], n[2], n[3], n[4]);
  } else if (strcmp(word, "drawsp") == 0) {
    DrawSP(n[0], n[1], n[2], n[3], n[4]);
  } else if (strcmp(word, "drawsp2") == 0) {
    DrawSP2(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
  } else if (strcmp(word, "drawbg") == 0) {
    DrawBG();
  } else if (strcmp(word, "drawbg2") == 0) {
    DrawBG2(n[0], n[1], n[2], n[3], n[4]);
  } else if (strcmp(word, "clear") == 0) {
    DrawClear();
  } else if (strcmp(word, "fill") == 0) {
    DrawFill(n[0], n[1], n[2]);
  } else if (strcmp(word, "alloc") == 0) {
    QuorDib dib = {-1, -1, -1, NULL};
    AllocDIB(&dib, text);
    char first[8] = "none";
    /* The top row is the last in memory. */
    size_t top = (size_t)(dib.height - 1) * (size_t)((dib.width * (dib.colours == 0 ? 3 : 1) + 3) & ~3);
    /* Zero colours means three bytes a pixel, printed as a colour. Otherwise a pixel is one
       palette index, printed as "i" and the number. */
    if (dib.bits != NULL && dib.colours == 0) Hex(first, sizeof first, dib.bits + top);
    else if (dib.bits != NULL) snprintf(first, sizeof first, "i%d", dib.bits[top]);
    snprintf(out, size, "%d,%d,%d,%s", (int)dib.width, (int)dib.height, (int)dib.colours, first);
    FreeDIB(&dib);
    FreeDIB(&dib); /* the record is unchanged: a second release must be harmless */
  } else if (strcmp(word, "qra") == 0) {
    char path[QUOR_ARCHIVE_PATH_SIZE] = "";
    int32_t offset = -1, length = -1;
    int found = QRAGetFile(text, path, &offset, &length);
    snprintf(out, size, "%d,%s,%d,%d", found, path, (int)offset, (int)length);
  } else if (strcmp(word, "nonsense") == 0) {
    Nonsense(out, size);
  } else if (strcmp(word, "thread") == 0) {
    pthread_t thread;
    char answer[64] = "";
    pthread_create(&thread, NULL, FromAnotherThread, answer);
    /* The join must come before the answer is read: the other thread writes into this function's
       local buffer. */
    pthread_join(thread, NULL);
    snprintf(out, size, "%s", answer);
  } else if (strcmp(word, "answer") == 0) {
    messageAnswer = n[0];
    timerAnswer = n[1];
  } else if (strcmp(word, "drawn") == 0) {
    snprintf(out, size, "%d:%d,%d,%d,%d", drawCount, (int)lastDraw.left, (int)lastDraw.top, (int)lastDraw.right,
             (int)lastDraw.bottom);
  } else if (strcmp(word, "args") == 0) {
    snprintf(out, size, "[%s]", rest + strspn(rest, " "));
  } else {
    snprintf(out, size, "?%s", word);
  }
  /* The first number of the step, or 0 if it has none. Run passes on the value of the last step as
     the number result. */
  return count > 0 ? n[0] : 0;
}

/* The steps of the text; "long N" (alone) fills the result string with N letters instead, "tail" with 254
 * letters and a double-byte character across the last two bytes, "full" with 256 letters and no NUL. */
static int Run(char* text, int32_t* resultNumber, char* resultString) {
  int length = 0;
  /* These whole-text forms are tested before the splitting, as they fill the caller's buffer
     directly and bypass the limit of the joined text. */
  if (sscanf(text, "long %d", &length) == 1) {
    /* The letters repeat after z, so a cut or shifted result can be told from a complete one. The
       buffer must hold one byte more than the length, for the NUL. */
    for (int i = 0; i < length; ++i) resultString[i] = (char)('a' + i % 26);
    resultString[length] = '\0';
    *resultNumber = length;
    return 0;
  }
  if (strcmp(text, "tail") == 0 || strcmp(text, "full") == 0) {
    memset(resultString, 'a', 256);
    /* The pair takes up bytes 254 and 255, so keeping 255 bytes of the text would halve the
       character. */
    if (text[0] == 't') resultString[254] = (char)0x82, resultString[255] = (char)0xa0;
    return 0;
  }
  /* strtok would find no step in an empty text, so the word "empty" shows that the call arrived at
     all. */
  if (text[0] == '\0') {
    snprintf(resultString, QUOR_RESULT_STRING_SIZE, "empty");
    return 0;
  }
  char joined[QUOR_RESULT_STRING_SIZE] = "";
  size_t used = 0;
  int result = 0, returned = 0, steps = 0;
  /* strtok cuts the text in place and remembers its position between calls, so Step must not use
     it. Two semicolons in a row do not make an empty step. */
  for (char* step = strtok(text, ";"); step != NULL; step = strtok(NULL, ";")) {
    char out[200];
    /* "return N" sets only the value handed back to the engine. It adds no field and no bar, and
       leaves the number result as it was. */
    if (sscanf(step, " return %d", &returned) == 1) continue;
    result = Step(step, out, sizeof out);
    /* The bar goes in front of every step but the first, even when outputs are empty: "answer
       0;fill 0 0 255;size" gives "||320,240". */
    if (steps++ > 0 && used < sizeof joined - 1) joined[used++] = '|', joined[used] = '\0';
    if (used < sizeof joined) used += (size_t)snprintf(joined + used, sizeof joined - used, "%s", out);
    /* snprintf reports the length it wanted, not what it wrote. Without this cap a long output
       would push the position past the buffer. */
    if (used > sizeof joined - 1) used = sizeof joined - 1;
  }
  /* The whole array is copied, so the caller's buffer must have QUOR_RESULT_STRING_SIZE bytes
     however short the text is. */
  memcpy(resultString, joined, sizeof joined);
  *resultNumber = result;
  return returned;
}

QUOR_PLUGIN_ENTRY int QuorPlugInMain(QuorInstance* instance, QuorWindow* window, char* arguments,
                                     int32_t* resultNumber, char* resultString) {
  /* Without an instance the window is forgotten, which makes the "window" step answer 0. */
  givenWindow = instance != NULL ? window : NULL;
  return Run(arguments, resultNumber, resultString);
}

QUOR_PLUGIN_ENTRY void Initialize(char* arguments) { Log("init:%s", arguments); }

/* The logged number is the engine's answer to a poll during Finalize; the layer tests expect 1,
   the sign of a shutdown. */
QUOR_PLUGIN_ENTRY void Finalize(void) { Log("finalize:%d", QuorDoEvents()); }

QUOR_PLUGIN_ENTRY int Timer(void) {
  Log("timer");
  return timerAnswer;
}

QUOR_PLUGIN_ENTRY void Draw(unsigned char* pixels, const QuorRect* rect) {
  ++drawCount;
  /* The rectangle is copied by value, because the "drawn" step reads it after this call has
     returned. */
  lastDraw = *rect;
  QuorDrawingContext* scene = QuorGetSrcDC();
  /* Writes a line only on a mismatch, so a correct Draw leaves no trace in the log. */
  if (scene->pixels != pixels) Log("draw: not the scene buffer");
}

QUOR_PLUGIN_ENTRY int Message(char* message, int32_t* resultNumber, char* resultString) {
  /* Runs first, so an "answer" step in this very message already decides the reply. Run's own
     return value is not used, and "return N" therefore has no effect here. */
  Run(message, resultNumber, resultString);
  return messageAnswer;
}

QUOR_PLUGIN_ENTRY int expand(const char* inputPath, const char* outputPath) {
  /* Only the input path is logged. The data is then copied unchanged in blocks of up to 4096
     bytes. */
  Log("expand:%s", inputPath);
  FILE* in = fopen(inputPath, "rb");
  FILE* out = fopen(outputPath, "wb");
  char buffer[4096];
  size_t n;
  while (in != NULL && out != NULL && (n = fread(buffer, 1, sizeof buffer, in)) > 0) fwrite(buffer, 1, n, out);
  if (in != NULL) fclose(in);
  if (out != NULL) fclose(out);
  return 0;
}
