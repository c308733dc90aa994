// The functions the engine exports to plug-ins. Each checks its arguments, and none lets an error unwind into the
// plug-in that called it: the error is held and raised again once the plug-in has returned (see
// platform/dynamic_library.h); meanwhile, and after the run, from other threads too, every export does nothing.
#include <cstring>
#include <exception>
#include <string_view>
#include <thread>

#include "archive/resources.h"
#include "graphics/effects.h"
#include "graphics/scene.h"
#include "platform/dynamic_library.h"
#include "plugin/handles.h"
#include "plugin/plugin_drawing.h"
#include "plugin/plugin_state.h"
#include "plugin/plugin_text.h"
#include "quorin/plugin.h"
#include "script/engine_hooks.h"
#include "script/loader.h"
#include "text/message_window.h"

namespace {

// The engine's one script thread is the thread that starts the process.
const std::thread::id scriptThread = std::this_thread::get_id();

// The thread is asked first: the engine's state may only be read on its own thread.
bool Refused() {
  return std::this_thread::get_id() != scriptThread || plugins.exportsClosed || PluginErrorHeld();
}

// Runs an export's body; what it throws is held while a plug-in called it (and passes on to an engine caller).
template <typename Result, typename Body>
Result Guarded(Result refused, Body body) {
  if (Refused()) return refused;
  if (!InsidePluginCode()) return body();
  try {
    return body();
  } catch (...) {
    HoldPluginError(std::current_exception());
    return refused;
  }
}

template <typename Body>
void Guarded(Body body) {
  Guarded(0, [&] {
    body();
    return 0;
  });
}

bool IsSprite(int32_t n) { return n >= 0 && n < kSpriteCount; }

}  // namespace

extern "C" {

QuorWindow* QuorGetWindow(void) {
  return Guarded(static_cast<QuorWindow*>(nullptr), [] { return WindowHandle(); });
}

void QuorGetWindowSize(int32_t* width, int32_t* height) {
  Guarded([&] {
    if (width != nullptr) *width = screenWidth;
    if (height != nullptr) *height = screenHeight;
  });
}

QuorDrawingContext* QuorGetDestDC(void) {
  return Guarded(static_cast<QuorDrawingContext*>(nullptr), [] { return DisplayContext(); });
}

QuorDrawingContext* QuorGetSrcDC(void) {
  return Guarded(static_cast<QuorDrawingContext*>(nullptr), [] { return SceneContext(); });
}

void QuorRefreshWindow(void) {
  Guarded([] { RepaintWindow(); });
}

int QuorDoEvents(void) {
  if (std::this_thread::get_id() != scriptThread || plugins.shuttingDown) return 1;
  // After an error or the end of the run the answer is the same: stop.
  return Guarded(1, [] {
    PumpMessages(2);
    return PluginErrorHeld() ? 1 : 0;
  });
}

void QuorGetFontType(char* out, int32_t* index) {
  Guarded([&] {
    std::string_view name = messageWindow.fontName.view();
    CopyWholeCharacters(out, QUOR_FONT_NAME_SIZE, name);
    if (index == nullptr || pluginHostHooks.fontListIndex == nullptr) return;
    int32_t position = pluginHostHooks.fontListIndex(name);
    if (position >= 0) *index = position;
  });
}

void BltBGTo(QuorDrawingContext* context) {
  Guarded([&] {
    if (context != nullptr) CopyPictureToContext(scene.bgSurface, *context);
  });
}

void BltSpriteTo(QuorDrawingContext* context, int32_t sprite) {
  Guarded([&] {
    if (context != nullptr && IsSprite(sprite)) CopyPictureToContext(scene.sprites[sprite].surface, *context);
  });
}

void GetSpriteData(int32_t sprite, int32_t* cellWidth, int32_t* height, int32_t* cellCount) {
  Guarded([&] {
    const Surface* s = IsSprite(sprite) ? &scene.sprites[sprite].surface : nullptr;
    if (cellWidth != nullptr) *cellWidth = s != nullptr && s->HasPicture() ? s->CellWidth() : 0;
    if (height != nullptr) *height = s != nullptr && s->HasPicture() ? s->image.height : 0;
    if (cellCount != nullptr) *cellCount = s != nullptr ? s->cellCount : 0;
  });
}

void RenderSprite(int32_t sprite, int32_t cell, int32_t x, int32_t y, int32_t opacity) {
  Guarded([&] {
    if (IsSprite(sprite)) RenderSpriteToScene(sprite, cell, x, y, opacity);
  });
}

void DrawSP(int32_t sprite, int32_t cell, int32_t opacity, int32_t x, int32_t y) {
  Guarded([&] {
    if (IsSprite(sprite)) DrawSpriteToDisplay(sprite, cell, opacity, x, y);
  });
}

void DrawSP2(int32_t sprite, int32_t cell, int32_t opacity, int32_t x, int32_t y, int32_t scaleX, int32_t scaleY,
             int32_t rotation) {
  Guarded([&] {
    if (IsSprite(sprite)) DrawSpriteTransformedToDisplay(sprite, cell, opacity, x, y, scaleX, scaleY, rotation);
  });
}

void DrawBG(void) {
  Guarded([] { DrawBackgroundToDisplay(); });
}

void DrawBG2(int32_t x, int32_t y, int32_t scaleX, int32_t scaleY, int32_t rotation) {
  Guarded([&] { DrawBackgroundTransformedToDisplay(x, y, scaleX, scaleY, rotation); });
}

void DrawClear(void) {
  Guarded([] { FillDisplay(0); });
}

void DrawFill(int32_t red, int32_t green, int32_t blue) {
  Guarded([&] {
    auto level = [](int32_t v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    FillDisplay(level(red) << 16 | level(green) << 8 | level(blue));
  });
}

void AllocDIB(QuorDib* out, const char* tag) {
  if (out == nullptr) return;
  // The record reads as "no picture" whatever happens below.
  *out = QuorDib{};
  Guarded([&] {
    if (tag != nullptr) CopyPictureOut(tag, *out);
  });
}

void FreeDIB(QuorDib* dib) {
  Guarded([&] {
    if (dib != nullptr) ReleasePictureCopy(*dib);
  });
}

int QRAGetFile(const char* name, char* archivePath, int32_t* offset, int32_t* length) {
  return Guarded(0, [&] {
    ArchiveMember member;
    if (name == nullptr || !FindInArchives(name, member)) return 0;
    if (member.archivePath.size() >= QUOR_ARCHIVE_PATH_SIZE) return 0;
    if (archivePath != nullptr) std::memcpy(archivePath, member.archivePath.c_str(), member.archivePath.size() + 1);
    if (offset != nullptr) *offset = member.offset;
    if (length != nullptr) *length = member.decodedLength;
    return 1;
  });
}

}  // extern "C"

// Taking the exports' addresses keeps them in the executable, which exports them to the libraries it loads.
extern const void* const kExportedFunctions[] = {
    reinterpret_cast<const void*>(QuorGetWindow),   reinterpret_cast<const void*>(QuorGetWindowSize),
    reinterpret_cast<const void*>(QuorGetDestDC),   reinterpret_cast<const void*>(QuorGetSrcDC),
    reinterpret_cast<const void*>(QuorRefreshWindow), reinterpret_cast<const void*>(QuorDoEvents),
    reinterpret_cast<const void*>(QuorGetFontType), reinterpret_cast<const void*>(BltBGTo),
    reinterpret_cast<const void*>(BltSpriteTo),     reinterpret_cast<const void*>(GetSpriteData),
    reinterpret_cast<const void*>(RenderSprite),    reinterpret_cast<const void*>(DrawSP),
    reinterpret_cast<const void*>(DrawSP2),         reinterpret_cast<const void*>(DrawBG),
    reinterpret_cast<const void*>(DrawBG2),         reinterpret_cast<const void*>(DrawClear),
    reinterpret_cast<const void*>(DrawFill),        reinterpret_cast<const void*>(AllocDIB),
    reinterpret_cast<const void*>(FreeDIB),         reinterpret_cast<const void*>(QRAGetFile),
};
