// The handles given to plug-ins: opaque tokens for the instance and the window, and the buffers' contexts.
#include "plugin/handles.h"

#include "graphics/composition.h"
#include "graphics/effects.h"

// The handle types are opaque to plug-ins; the engine's tokens are plain objects whose address is the handle.
struct QuorInstance {
  char unused;
};
struct QuorWindow {
  char unused;
};

namespace {

struct PluginHandles {
  QuorInstance instance{};
  QuorWindow window{};
  QuorDrawingContext display{};
  QuorDrawingContext scene{};
};
PluginHandles handles;

QuorDrawingContext* Describe(QuorDrawingContext& context, Surface& surface) {
  DibImage& image = surface.image;
  bool usable = surface.HasPicture() && image.BitCount() == 24;
  context.pixels = usable ? image.bits : nullptr;
  context.width = usable ? image.width : 0;
  context.height = usable ? image.height : 0;
  context.stride = usable ? image.Stride() : 0;
  return &context;
}

}  // namespace

QuorInstance* InstanceHandle() { return &handles.instance; }
QuorWindow* WindowHandle() { return &handles.window; }

QuorDrawingContext* DisplayContext() {
  EnsureEffectSurfaces();
  return Describe(handles.display, frontBuffer);
}

QuorDrawingContext* SceneContext() { return Describe(handles.scene, screenBuffer); }

Surface* SurfaceOfContext(const QuorDrawingContext* context) {
  if (context == &handles.display) {
    EnsureEffectSurfaces();
    return &frontBuffer;
  }
  return context == &handles.scene ? &screenBuffer : nullptr;
}
