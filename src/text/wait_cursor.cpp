// The click-wait cursor: drawn over the screen during a wait, animated cell by cell, and the area under it put back.
#include "text/wait_cursor.h"

#include <string>

#include "archive/resources.h"
#include "graphics/composition.h"
#include "graphics/effects.h"
#include "graphics/image_loader.h"
#include "graphics/pixel_routines.h"
#include "graphics/scene.h"
#include "text/click_cursor.h"
#include "text/wait_cursor.h"
#include "platform/clock.h"
#include "script/loader.h"

namespace {

struct WaitCursorDrawing {
  Surface pictures[2];
  OwnedString loadedTag[2];
  Surface saved;  // the screen under the cursor while it is shown
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t shown = -1;  // the cursor drawn now, or -1
};
WaitCursorDrawing drawing;

// The file a tag names: what follows its last ';' (a tag may start with options such as ":l/3,160,2;").
std::string TagFile(std::string_view tag) {
  size_t semicolon = tag.find_last_of(';');
  return std::string(semicolon == std::string_view::npos ? tag : tag.substr(semicolon + 1));
}

// A game need not ship cursor pictures: a missing one is simply not shown.
bool EnsurePicture(int32_t n) {
  const OwnedString& tag = clickCursors.cursor[n].imageTag;
  if (drawing.loadedTag[n].view() == tag.view() && drawing.pictures[n].HasPicture()) return true;
  std::string file = TagFile(tag.view());
  if (file.empty() || !ResourceExists(file)) return false;
  LoadImage(drawing.pictures[n], tag.view());
  drawing.loadedTag[n] = tag;
  return drawing.pictures[n].HasPicture();
}

void ShowArea() {
  ShowScreenRect(drawing.x, drawing.y, drawing.x + drawing.width - 1, drawing.y + drawing.height - 1);
}

void RestoreArea() {
  screenBuffer.Blit(drawing.x, drawing.y, drawing.width, drawing.height, drawing.saved, 0, 0);
}

}  // namespace

void LoadClickCursorPicture(int32_t n) {
  if (n == 0 || n == 1) drawing.loadedTag[n].Assign({});  // loaded when a wait first shows it
}

void ShowWaitCursor() {
  int32_t n = clickCursors.waitCursorKind - 1;
  if (n < 0 || n > 1 || !EnsurePicture(n) || !screenBuffer.HasPicture()) return;
  Surface& picture = drawing.pictures[n];
  // A cursor wholly off the screen is not drawn, and its area never meets the limits of int.
  const int64_t x = clickCursors.x, y = clickCursors.y;
  if (x >= screenWidth || y >= screenHeight || x + picture.CellWidth() < 0 || y + picture.image.height < 0) return;
  picture.currentCell = 0;
  picture.cellStep = 1;
  picture.loadTime = ClockMs();
  drawing.x = clickCursors.x;
  drawing.y = clickCursors.y;
  drawing.width = picture.CellWidth() + 1;
  drawing.height = picture.image.height + 1;
  drawing.saved.Create(drawing.width, drawing.height);
  drawing.saved.Blit(0, 0, drawing.width, drawing.height, screenBuffer, drawing.x, drawing.y);
  DrawSprite(picture, screenBuffer, nullptr, drawing.x, drawing.y);
  ShowArea();
  drawing.shown = n;
}

void StepWaitCursor() {
  if (drawing.shown < 0) return;
  Surface& picture = drawing.pictures[drawing.shown];
  if (!AdvanceCell(picture, ClockMs())) return;
  RestoreArea();
  DrawSprite(picture, screenBuffer, nullptr, drawing.x, drawing.y);
  ShowArea();
}

void HideWaitCursor() {
  if (drawing.shown < 0) return;
  RestoreArea();
  ShowArea();
  drawing.shown = -1;
}
