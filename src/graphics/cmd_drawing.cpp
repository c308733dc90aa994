// Commands: direct drawing into the shown picture, the copies between window, frontBuffer and background, the
// window size, the mouse cursor, convgif and panoramatest.
#include <cstdio>
#include <string>

#include "archive/resources.h"
#include "graphics/cursor_file.h"
#include "graphics/direct_drawing.h"
#include "graphics/effects.h"
#include "graphics/image_loader.h"
#include "graphics/scene.h"
#include "platform/files.h"
#include "platform/gif_decoder.h"
#include "platform/window_cursor.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/loader.h"
#include "script/variables.h"

namespace {

// n comma-separated numbers.
template <int N>
void ReadNumbers(int32_t (&out)[N]) {
  for (int i = 0; i < N; ++i) {
    if (i > 0) ExpectComma();
    out[i] = ReadNumber();
  }
}

void CmdDrawclear() { FillFront(0); }

void CmdDrawfill() {
  int32_t v[3];
  ReadNumbers(v);
  auto channel = [](int32_t c) { return static_cast<uint32_t>(c < 0 ? 0 : c > 255 ? 255 : c); };
  FillFront(channel(v[0]) << 16 | channel(v[1]) << 8 | channel(v[2]));
}

void CmdDrawbg() { DrawBackgroundOnFront(); }

void CmdDrawbg2() {
  int32_t v[5];
  ReadNumbers(v);
  DrawBackgroundTransformedOnFront(v[0], v[1], v[2], v[3], v[4]);
}

void CmdDrawsp() {
  int32_t v[5];
  ReadNumbers(v);
  DrawSpriteOnFront(v[0], v[1], v[2], v[3], v[4]);
}

void CmdDrawsp2() {
  int32_t v[8];
  ReadNumbers(v);
  DrawSpriteTransformedOnFront(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

void CmdDrawsp3() {
  int32_t v[9];
  ReadNumbers(v);
  DrawSpriteAffineOnFront(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
}

void CmdDraw() { ShowFront(); }
void CmdOfscpy() { CopyWindowToFront(); }
void CmdBgcpy() { CopyWindowToBackground(); }
void CmdPanoramatest() { ShowPanorama(); }

void CmdGetwindowsize() {
  int32_t width = ReadVariableOperand('%', "構文エラー", "getspsizeの第一引数は数字変数です。");
  ExpectComma();
  int32_t height = ReadVariableOperand('%', "構文エラー", "getspsizeの第ニ引数は数字変数です。");
  variables.numeric[width] = screenWidth;
  variables.numeric[height] = screenHeight;
  ApplyLimits();
}

// Cursor files hold at most a few pictures of 256 x 256; an animated one a few hundred of them.
constexpr int64_t kCursorFileLimit = 64 * 1024 * 1024;

// The cursor file's bytes through the resource lookup; an extracted copy is deleted at once.
bool ReadCursorResource(std::string_view name, std::string& bytes) {
  OpenedResource opened = OpenResource(name);
  if (opened.path.empty()) return false;
  bool read = ReadWholeFile(opened.path, bytes, kCursorFileLimit);
  if (opened.temporary) std::remove(opened.path.c_str());
  return read;
}

// mousecursor off | file: a bare word beginning with o must be "off"; anything else is the file's name.
void CmdMousecursor() {
  SkipBlanks();
  if (LowerAscii(CursorByte()) == 'o') {
    TokenBuffer word;
    ReadToken(word);
    if (word.view() != "off") ReportError("エラー", "mousecursorのパラメータは、offかファイル名です。");
    UseStandardCursor();
    return;
  }
  StringBuffer name;
  ReadString(name);
  std::string bytes;
  if (!ReadCursorResource(name.view(), bytes)) ReportError("エラー", "カーソルファイルが見つかりません。");
  // A file that holds no cursor the engine reads leaves the pointer as it is.
  CursorPicture cursor;
  if (ReadCursorFile(bytes, cursor)) {
    UseGameCursor(cursor.rgba.data(), cursor.width, cursor.height, cursor.hotX, cursor.hotY);
  }
}

BgrCanvas CanvasInSurface(void* owner, int32_t width, int32_t height) {
  Surface& surface = *static_cast<Surface*>(owner);
  surface.Create(width, height, 24);
  if (!surface.HasPicture()) return {};
  return {surface.image.bits, surface.image.Stride()};
}

// What the desktop's picture decoder reads: GIF, JPEG and BMP, told apart by their first bytes.
bool DecodePicture(const std::string& bytes, Surface& picture) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.compare(0, 4, "GIF8") == 0) return DecodeGifBgr(data, bytes.size(), CanvasInSurface, &picture);
  if (bytes.compare(0, 2, "BM") == 0) {
    picture.Release();
    picture.image.LoadMemory(data, bytes.size());
    picture.dc = true;
    return picture.HasPicture();
  }
  return DecodeJpeg(picture, data, bytes.size());
}

void CmdConvgif() {
  StringBuffer name;
  ReadString(name);
  std::string bytes;
  Surface picture;
  if (!ReadResourceBytes(name.view(), bytes, kMaxPictureFileBytes) || !DecodePicture(bytes, picture)) {
    ReportError("エラー", "JPEGがロード出来ません。OLEが使えません");
  }
  Surface& bg = scene.bgSurface;
  if (!bg.HasPicture()) bg.Create(screenWidth, screenHeight);
  bg.Blit(0, 0, picture.CellWidth(), picture.image.height, picture, 0, 0);
}

const CommandEntry kCommands[] = {
    {"bgcopy", CmdBgcpy},
    {"bgcpy", CmdBgcpy},
    {"convgif", CmdConvgif},
    {"draw", CmdDraw},
    {"drawbg", CmdDrawbg},
    {"drawbg2", CmdDrawbg2},
    {"drawclear", CmdDrawclear},
    {"drawfill", CmdDrawfill},
    {"drawsp", CmdDrawsp},
    {"drawsp2", CmdDrawsp2},
    {"drawsp3", CmdDrawsp3},
    {"getwindowsize", CmdGetwindowsize},
    {"mousecursor", CmdMousecursor},
    {"ofscopy", CmdOfscpy},
    {"ofscpy", CmdOfscpy},
    {"panoramatest", CmdPanoramatest},
};

}  // namespace

QUORIN_COMMAND_FAMILY(drawingCommands, kCommands);
