/* Quorin plug-in interface: what a plug-in library may call in the engine, and the entries the engine calls in it.
 *
 * A plug-in is a shared object (".so") in the game folder, built for the same architecture as the engine. The
 * script names it by file name; a name ending in ".dll" is looked for as ".so" first, then as written. Names are
 * looked up inside the game folder only: a name that is absolute or that holds a ".." component is refused, as is
 * a file that resolves (through symbolic links) to somewhere outside the folder. The library search path
 * (LD_LIBRARY_PATH, the system's libraries) is never searched. A library is loaded once and stays loaded until
 * the engine exits.
 *
 * Build a plug-in as a position-independent shared object that leaves the engine's functions undefined; they are
 * resolved against the engine's executable when the library is loaded:
 *
 *     cc -shared -fPIC -I<prefix>/include -o myplugin.so myplugin.c
 *
 * Threads: every function below may be called only on the engine's thread, from inside a call the engine made into
 * the plug-in (an entry below). A call from any other thread, or after the engine has finished its run (once the
 * layers' Finalize entries have been called), does nothing and returns 0 or NULL (QuorDoEvents: non-zero).
 *
 * Errors: an exported function never unwinds into the plug-in. When the engine meets an error inside one (the
 * player closed the window during QuorDoEvents, the time limit of a test run was reached, a script error was
 * raised by a menu action), the function returns as if it had nothing to do (QuorDoEvents returns non-zero), every
 * further call does nothing, and the error ends the run as soon as the plug-in returns to the engine.
 *
 * Text is Shift-JIS, NUL-terminated.
 */
#ifndef QUORIN_PLUGIN_H
#define QUORIN_PLUGIN_H

#include <stdint.h>

#if defined(__GNUC__)
#define QUOR_API __attribute__((visibility("default")))
#else
#define QUOR_API
#endif

#ifdef __cplusplus
#define QUOR_EXTERN_C extern "C"
#else
#define QUOR_EXTERN_C
#endif

/* Marks an entry that the engine looks up in a plug-in by its name. */
#define QUOR_PLUGIN_ENTRY QUOR_EXTERN_C QUOR_API

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Sizes ---------------------------------------------------------------------------------------------- */

/* The result string a command or layer plug-in fills: at most QUOR_RESULT_STRING_SIZE - 1 bytes and a NUL. The
 * engine reads at most that many bytes back and terminates the string itself, so a longer or unterminated string is
 * cut (never in the middle of a double-byte character), but writing past QUOR_RESULT_STRING_SIZE bytes is a fault of
 * the plug-in. */
#define QUOR_RESULT_STRING_SIZE 256
/* The buffer given to QuorGetFontType: the engine writes at most QUOR_FONT_NAME_SIZE - 1 bytes and a NUL. */
#define QUOR_FONT_NAME_SIZE 32
/* The buffer given to QRAGetFile for the archive path: at most QUOR_ARCHIVE_PATH_SIZE - 1 bytes and a NUL. */
#define QUOR_ARCHIVE_PATH_SIZE 260
/* Layers are numbered 0 to QUOR_LAYER_COUNT - 1. */
#define QUOR_LAYER_COUNT 32

/* ---- Handles -------------------------------------------------------------------------------------------- */

/* The engine's instance and its main window. Both are opaque and never NULL; nothing in this interface takes
 * them back, and a plug-in cannot draw into the window through them (it draws into the display buffer and calls
 * QuorRefreshWindow). */
typedef struct QuorInstance QuorInstance;
typedef struct QuorWindow QuorWindow;

/* A drawing context: a picture in memory, 24 bits a pixel in the order blue, green, red, stored bottom-up (the
 * first row in memory is the bottom row of the picture), each row padded to a multiple of 4 bytes. The pixel at
 * (x, y), counted from the top-left corner, starts at pixels + (height - 1 - y) * stride + 3 * x.
 *
 * QuorGetDestDC and QuorGetSrcDC return the engine's own two contexts; their fields describe the buffer as it is
 * at that moment, and a plug-in must not change them. Ask again in every call: a new screen size gives new
 * buffers. A plug-in may also describe a picture of its own in a QuorDrawingContext (pixels, width, height and a
 * stride of at least 3 * width, rounded up to a multiple of 4) and pass it to BltBGTo and BltSpriteTo, which then
 * write into that memory, clipped to its width and height. */
typedef struct QuorDrawingContext {
  unsigned char* pixels;
  int32_t width;
  int32_t height;
  int32_t stride; /* bytes a row */
} QuorDrawingContext;

/* The rectangle a layer's Draw entry is asked to draw: edges inclusive, in screen pixels from the top-left. */
typedef struct QuorRect {
  int32_t left, top, right, bottom;
} QuorRect;

/* A picture copied out by AllocDIB. bits points to width x height pixels stored bottom-up with rows padded to a
 * multiple of 4 bytes: 24 bits a pixel (blue, green, red) when colours is 0; otherwise an indexed picture of 1, 4
 * or 8 bits a pixel for 2, 16 or 256 colours (the colour table itself is not copied). */
typedef struct QuorDib {
  int32_t width;
  int32_t height;
  int32_t colours;
  unsigned char* bits;
} QuorDib;

/* ---- Functions the engine exports ------------------------------------------------------------------------ */

/* The main window. */
QUOR_API QuorWindow* QuorGetWindow(void);
/* Writes the screen's width and height (NULL pointers are skipped). */
QUOR_API void QuorGetWindowSize(int32_t* width, int32_t* height);
/* The display buffer: the screen-sized picture copied into the window. */
QUOR_API QuorDrawingContext* QuorGetDestDC(void);
/* The scene buffer: the screen-sized picture into which the background, standing pictures and sprites are
 * composed. */
QUOR_API QuorDrawingContext* QuorGetSrcDC(void);
/* Shows the whole display buffer in the window at once. */
QUOR_API void QuorRefreshWindow(void);
/* Sleeps 2 ms and handles at most one pending window message. Returns non-zero when the engine is shutting down
 * (the window was closed, the run must end); a long-running plug-in must then stop and return. */
QUOR_API int QuorDoEvents(void);
/* Copies the current text font's face name into out (a buffer of QUOR_FONT_NAME_SIZE bytes; a longer name is
 * cut) and, when that face is in the engine's font list (the window menu's), writes its position in the list to
 * index; otherwise index is left unchanged. Either pointer may be NULL. */
QUOR_API void QuorGetFontType(char* out, int32_t* index);
/* Copies the whole background picture to (0, 0) of the context. */
QUOR_API void BltBGTo(QuorDrawingContext* context);
/* Copies sprite n's whole picture, all its cells side by side, to (0, 0) of the context. */
QUOR_API void BltSpriteTo(QuorDrawingContext* context, int32_t sprite);
/* A sprite's cell width (the picture's width over its cell count, halved again for pictures with an alpha half),
 * height and cell count; all 0 for a sprite number outside 0 to 999. NULL pointers are skipped. */
QUOR_API void GetSpriteData(int32_t sprite, int32_t* cellWidth, int32_t* height, int32_t* cellCount);
/* Sets sprite n's current cell and opacity to the values given and draws that cell into the scene buffer with its
 * top-left corner at (x, y). A cell past the last draws the last, one below 0 the first. */
QUOR_API void RenderSprite(int32_t sprite, int32_t cell, int32_t x, int32_t y, int32_t opacity);
/* As the script's drawsp: the cell is limited to the sprite's cells and the opacity to 0 to 255, both kept in the
 * sprite, and the cell is drawn into the display buffer with its top-left corner at (x, y). */
QUOR_API void DrawSP(int32_t sprite, int32_t cell, int32_t opacity, int32_t x, int32_t y);
/* As the script's drawsp2: the same limits; the cell is drawn into the display buffer centred at (x, y), scaled
 * by scaleX and scaleY percent and turned by rotation degrees; the sprite's opacity is restored afterwards. */
QUOR_API void DrawSP2(int32_t sprite, int32_t cell, int32_t opacity, int32_t x, int32_t y, int32_t scaleX,
                      int32_t scaleY, int32_t rotation);
/* Copies the background picture into the display buffer. */
QUOR_API void DrawBG(void);
/* As the script's drawbg2: the background drawn into the display buffer centred at (x, y), scaled and turned. */
QUOR_API void DrawBG2(int32_t x, int32_t y, int32_t scaleX, int32_t scaleY, int32_t rotation);
/* Fills the display buffer with black. */
QUOR_API void DrawClear(void);
/* Fills the display buffer with a colour; each value is limited to 0 to 255. */
QUOR_API void DrawFill(int32_t red, int32_t green, int32_t blue);
/* Loads an image tag (as the script writes it) into a temporary picture and copies it out into *out, the pixels
 * into newly allocated memory that FreeDIB releases. A tag that does not yield a picture gives four zeros. */
QUOR_API void AllocDIB(QuorDib* out, const char* tag);
/* Releases the pixels that AllocDIB stored in the record; the record is left as it is. Records that AllocDIB did
 * not fill, or that were released already, are left alone. */
QUOR_API void FreeDIB(QuorDib* dib);
/* Finds an archive member by name. Returns 1 and writes the archive's path (a buffer of QUOR_ARCHIVE_PATH_SIZE
 * bytes), the member's offset in it and its length; 0 when it is not found (or its path would not fit). */
QUOR_API int QRAGetFile(const char* name, char* archivePath, int32_t* offset, int32_t* length);

/* ---- Entries the engine calls ---------------------------------------------------------------------------- */

/* Command plug-in, run by `exec_dll "library/arguments"`: arguments is the text after the first '/' (empty
 * without one), a copy the plug-in may change. resultNumber and resultString (QUOR_RESULT_STRING_SIZE bytes,
 * holding the previous result string) are what the script reads with `getret`. Returning 1 asks the engine to
 * show the display buffer in the window again. */
#define QUOR_ENTRY_COMMAND "QuorPlugInMain"
typedef int (*QuorPlugInMainEntry)(QuorInstance* instance, QuorWindow* window, char* arguments,
                                   int32_t* resultNumber, char* resultString);

/* Layer plug-in, attached by `setlayer n, interval, "library/arguments"`; every entry is optional.
 *  Initialize  when the game starts (the define block ends), with the argument text (a copy).
 *  Finalize    once when the engine shuts down.
 *  Timer       during the engine's waits, at most once every `interval` ms (never with interval 0) while a visible
 *              sprite shows the layer (its image tag is "*n"); non-zero asks for the whole screen to be composed
 *              again.
 *  Draw        when the screen is composed, once for each visible sprite tagged "*n": pixels is the scene buffer
 *              (the layout of QuorDrawingContext, with the screen's size from QuorGetWindowSize and a stride of
 *              3 * width rounded up to a multiple of 4), rect the part being composed, which the layer should
 *              keep to. The sprite's own position plays no part.
 *  Message     from `layermessage n, "text"`: the text (a copy), and the result values as for QuorPlugInMain;
 *              non-zero asks for the whole screen to be composed again. */
#define QUOR_ENTRY_LAYER_INITIALIZE "Initialize"
#define QUOR_ENTRY_LAYER_FINALIZE "Finalize"
#define QUOR_ENTRY_LAYER_TIMER "Timer"
#define QUOR_ENTRY_LAYER_DRAW "Draw"
#define QUOR_ENTRY_LAYER_MESSAGE "Message"
typedef void (*QuorLayerInitializeEntry)(char* arguments);
typedef void (*QuorLayerFinalizeEntry)(void);
typedef int (*QuorLayerTimerEntry)(void);
typedef void (*QuorLayerDrawEntry)(unsigned char* pixels, const QuorRect* rect);
typedef int (*QuorLayerMessageEntry)(char* message, int32_t* resultNumber, char* resultString);

/* Sound press plug-in, registered with `soundpressplgin "library|extension"`: converts a sound file of that
 * extension into a WAV file (a MIDI file for the MIDI slot) at outputPath. The result is not used. */
#define QUOR_ENTRY_SOUND_PRESS "expand"
typedef int (*QuorSoundPressEntry)(const char* inputPath, const char* outputPath);

/* Effect plug-in, effect type 99 with "library/parameters": draws the transition of rect (inclusive) from the
 * display buffer's picture to the scene buffer's itself, in about duration ms, and returns; the engine then shows
 * rect as the scene buffer holds it. window and display are the display buffer's context (this platform's window
 * shows the display buffer), scene the scene buffer's; the pixel pointers are theirs. */
#define QUOR_ENTRY_EFFECT "Effect"
typedef void (*QuorEffectEntry)(QuorDrawingContext* window, QuorDrawingContext* display, QuorDrawingContext* scene,
                                unsigned char* displayPixels, unsigned char* scenePixels, const QuorRect* rect,
                                const char* parameters, int32_t duration);

/* Image plug-ins (`spi "library|extension"`) and archive plug-ins (`arc "archive|library"`) keep the entries of
 * the common picture and archive plug-in interface, every number 32-bit:
 *   GetPicture(input, length, flags, &info, &pixels, progress, data): input is a file name (flags 0) or length bytes
 *     in memory (flags 1); info and pixels receive malloc()ed blocks (a 40-byte BMP information header and its
 *     colour table, and the rows in BMP order) that the engine frees; 0 is success.
 *   GetFileInfo(archive, 0, member, 128, info): 0 and a non-zero position (u32 at byte 8 of info) when found.
 *   GetFile(archive, position, directory, 0, NULL, 0): writes the member into the directory; 0 is success. */
typedef int32_t (*QuorGetPictureEntry)(const char* input, int32_t length, uint32_t flags, void** info, void** pixels,
                                       void* progress, int32_t data);
typedef int32_t (*QuorGetFileInfoEntry)(const char* archive, int32_t length, const char* member, uint32_t flags,
                                        void* info);
typedef int32_t (*QuorGetFileEntry)(const char* archive, int32_t position, const char* directory, uint32_t flags,
                                    void* progress, int32_t data);

#ifdef __cplusplus
}
#endif

#endif /* QUORIN_PLUGIN_H */
