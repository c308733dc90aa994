/*
 * Sets up a small game in a new temporary folder and takes the engine through loading, the define
 * block and the reset to the start, all in this process. The folder becomes the current directory,
 * and the script and pictures are written and later loaded by relative name. MakeSceneBusy
 * therefore has to follow a successful StartBenchGame, with the directory unchanged.
 */
#include "support/bench_game.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>

#include "app/command_families.h"
#include "app/engine_hooks.h"
#include "app/engine_reset.h"
#include "graphics/composition.h"
#include "graphics/dib_image.h"
#include "graphics/image_loader.h"
#include "graphics/scene.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/loader.h"
#include "script/variables.h"

bool StartBenchGame(const std::string& script) {
  char folder[] = "/tmp/quorin-bench-game-XXXXXX";
  if (::mkdtemp(folder) == nullptr || ::chdir(folder) != 0) return false;
  WriteFileAtomically("0.txt", script);
  DibImage picture;
  picture.Create(32, 32, 24);
  std::memset(picture.bits, 0x60, static_cast<size_t>(picture.imageSize));
  const std::string bmp = picture.EncodeBmp();
  for (int n = 0; n < 10; ++n) WriteFileAtomically("sprite" + std::to_string(n) + ".bmp", bmp);
  UseVirtualClock(true);
  InstallEngineHooks();
  BuildCommandTable();
  ResetSubsystemsForPass();
  LoadScript();
  CreateScreenSurfaces();
  BuildLabelIndex();
  RunInterpreter(true);
  ResetToStart();
  return true;
}

void MakeSceneBusy() {
  for (int n = 0; n < kSpriteCount; ++n) {
    Sprite& s = scene.sprites[n];
    // The remainder picks one of the ten files written at the start: sprite 123 shows sprite3.bmp.
    s.tag = ":c;sprite" + std::to_string(n % 10) + ".bmp";
    LoadImage(s.surface, s.tag);
    s.x = n % 640, s.y = n % 480, s.visible = 1;
  }
  for (int n = 0; n < kVariableCount; ++n) {
    variables.numeric[n] = n * 7;
    variables.text[n].Assign("variable " + std::to_string(n));
  }
}
