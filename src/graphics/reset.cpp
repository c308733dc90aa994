// The graphics subsystem's resets.
#include "graphics/reset.h"

#include "graphics/composition.h"
#include "graphics/effects.h"
#include "graphics/image_loader.h"
#include "graphics/scene.h"

// The pass reset touches only image-load settings and one composition flag; the start reset
// doesn't include it, so a full restart needs both calls.
void ResetGraphicsForPass() {
  ResetImageLoadSettings();
  composition.menuHidesLowSprites = false;  // mode_saya
}

void ResetGraphicsForStart() {
  ResetScene();
  ClearScreenSurfaces();
  EnsureEffectSurfaces();
}
