// Commands: scene, composition, effect and drawing commands.
#include <cstring>

#include "graphics/image_loader.h"
#include "graphics/screenshot_picture.h"
#include "script/commands.h"
#include "script/cursor.h"

namespace {

// transmode leftup|copy|alpha: the mode of tags without a mode part. Other words leave it as it is.
void CmdTransmode() {
  struct Word {
    const char* name;
    int32_t mode;
  };
  static constexpr Word kWords[] = {
      {"leftup", kTransparencyLeftUp}, {"copy", kTransparencyCopy}, {"alpha", kTransparencyAlpha}};
  TokenBuffer word;
  ReadToken(word);
  for (const Word& w : kWords) {
    if (word.view() == w.name) imageLoadSettings.defaultTransparencyMode = w.mode;
  }
}

void CmdJpegmode() { imageLoadSettings.jpegMode = true; }

void CmdGetscreenshot() {
  int32_t width = ReadNumber();
  ExpectComma();
  int32_t height = ReadNumber();
  TakeScreenshotPicture(width, height);
}

const CommandEntry kCommands[] = {
    {"getscreenshot", CmdGetscreenshot},
    {"jpegmode", CmdJpegmode},
    {"transmode", CmdTransmode},
};

}  // namespace

QUORIN_COMMAND_FAMILY(graphicsCommands, kCommands);
