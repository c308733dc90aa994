// Commands: text drawn outside the page (text sprites, the window drawn into the shown picture) and the gradient
// over a sprite or the window's frame picture.
#include <algorithm>
#include <vector>

#include "graphics/dirty_rect.h"
#include "graphics/effects.h"
#include "graphics/scene.h"
#include "graphics/sprite_gradation.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "text/message_window.h"
#include "text/text_sprite.h"

namespace {

bool MoreArguments() {
  SkipBlanks();
  if (CursorByte() != ',') return false;
  ExpectComma();
  return true;
}

// strsp n, text, x, y, columns, rows, font width, font height, pitch x, pitch y, bold, shadow [, #rrggbb ...]
void ShowTextSprite(bool visible) {
  EraseMessageWindow();
  const int32_t n = ReadNumber();
  ExpectComma();
  StringBuffer text;
  ReadString(text);
  int32_t v[10];
  for (int32_t& value : v) {
    ExpectComma();
    value = ReadNumber();
  }
  TextSpriteRequest request;
  request.text = text.view();
  request.columns = v[2], request.rows = v[3];
  request.fontWidth = v[4], request.fontHeight = v[5];
  request.pitchX = v[6], request.pitchY = v[7];
  request.bold = v[8] != 0, request.shadow = v[9] != 0;
  while (MoreArguments()) request.colours.push_back(ReadLiteralColor("構文エラー", "色は#rrggbbで指定してください。"));
  // Numbers outside the table name no sprite: nothing changes.
  if (n < 0 || n >= kSpriteCount) return;
  Sprite& sp = scene.sprites[n];
  if (!sp.tag.empty() && sp.visible) DirtySprite(n);
  sp.x = v[0], sp.y = v[1];
  RenderTextSprite(sp.surface, request);
  sp.tag = "bklg";
  sp.visible = visible ? 1 : 0;
  if (visible) DirtySprite(n);
}

void CmdStrsp() { ShowTextSprite(true); }
void CmdStrsph() { ShowTextSprite(false); }

// sp_rgb_gradation n, r1, g1, b1, r2, g2, b2, key r, key g, key b, mask; n = -1 is the window's frame picture.
void CmdSpRgbGradation() {
  int32_t v[11];
  for (int i = 0; i < 11; ++i) {
    if (i > 0) ExpectComma();
    v[i] = ReadNumber();
  }
  const int32_t n = v[0];
  if (n < -1 || n >= kSpriteCount) ReportErrorF("エラー", "定義されていないスプライト%dを使おうとしました。", n);
  auto rgb = [&](int first) {
    uint32_t colour = 0;
    for (int c = 0; c < 3; ++c) colour = colour << 8 | static_cast<uint32_t>(std::clamp(v[first + c], 0, 255));
    return colour;
  };
  const uint8_t mask = static_cast<uint8_t>(std::clamp(v[10], 0, 255));
  if (n == -1) {
    if (!framePicture.HasPicture()) return;
    ApplyRgbGradation(framePicture, rgb(1), rgb(4), rgb(7), mask);
    const MessageWindow& w = messageWindow;
    AddDirtyRect(w.frameLeft, w.frameTop, w.frameRight, w.frameBottom);
    return;
  }
  ApplyRgbGradation(scene.sprites[n].surface, rgb(1), rgb(4), rgb(7), mask);
  DirtySprite(n);
}

void CmdDrawtext() {
  EnsureEffectSurfaces();
  DrawMessageWindowOnto(frontBuffer, nullptr);
}

const CommandEntry kCommands[] = {
    {"drawtext", CmdDrawtext},
    {"sp_rgb_gradation", CmdSpRgbGradation},
    {"strsp", CmdStrsp},
    {"strsph", CmdStrsph},
};

}  // namespace

QUORIN_COMMAND_FAMILY(textDrawingCommands, kCommands);
