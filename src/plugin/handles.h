// What plug-ins hold of the engine: the instance and window handles and the drawing contexts of the two buffers.
#pragma once

#include "graphics/surface.h"
#include "quorin/plugin.h"

QuorInstance* InstanceHandle();
QuorWindow* WindowHandle();

// The display buffer (frontBuffer) and the scene buffer (screenBuffer), described as they are now.
QuorDrawingContext* DisplayContext();
QuorDrawingContext* SceneContext();
// The buffer behind one of the two contexts above, or null for a context that a plug-in described itself.
Surface* SurfaceOfContext(const QuorDrawingContext* context);
