// Hook bodies for the subsystems the waits call. Each does nothing (or the headless behaviour) until its
// subsystem provides the operation named in the comment.
#include "interaction/wait_hooks.h"

#include "audio/sound_system.h"
#include "graphics/scene.h"
#include "script/engine_hooks.h"
#include "interaction/sprite_wait.h"
#include "script/engine_hooks.h"
#include "script/input.h"
#include "platform/window.h"
#include "script/right_click.h"
#include "interaction/lookback_viewer.h"
#include "text/printer.h"

void AdvanceWaitAnimations() { AdvanceAnimations(); }
void WaitForSpriteAnimation(int32_t sprite) { WaitForSpriteCells(sprite); }

void PlayWaitSound(std::string_view fileName) { PlaySystemSound(fileName); }
bool VoiceHasFinished() { return IsVoiceFinished(); }
int32_t DisplayLineUnits() { return printer.lineCharCount; }

void RunRightClickAction() {
  if (engineHooks.systemMenu != nullptr) engineHooks.systemMenu(-1);
}
void OpenLookbackFromWheel() { ShowLookback(); }
void SaveGlobalsDuringWait() {
  if (engineHooks.saveFilesKeptAcrossRuns != nullptr) engineHooks.saveFilesKeptAcrossRuns();
}


void MovePointer(int32_t x, int32_t y) {
  input.pointerX = x;
  input.pointerY = y;
  WarpPointerToGamePixel(x, y);
  PostWindowMessage({MessageKind::MouseMove, x, y, 0, 0});
}
