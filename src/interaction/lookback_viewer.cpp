// The lookback viewer: pages back and forth through the text log with the wheel, the arrow keys and two buttons.
#include "interaction/lookback_viewer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "audio/sound_system.h"
#include "graphics/composition.h"
#include "graphics/effects.h"
#include "graphics/image_loader.h"
#include "graphics/pixel_routines.h"
#include "graphics/scene.h"
#include "graphics/window_layer.h"
#include "interaction/choices.h"
#include "script/input.h"
#include "script/engine_hooks.h"
#include "interaction/waits.h"
#include "platform/clock.h"
#include "script/interpreter.h"
#include "script/loader.h"
#include "script/saturate.h"
#include "text/lookback.h"
#include "text/lookback_layout.h"
#include "text/message_window.h"
#include "text/printer.h"
#include "text/self_voicing.h"

namespace {

// Shows the logged text pages one at a time in a modal loop, page 1 being the newest and higher
// numbers older. ShowLookback borrows the current page, draws page 1, then on each pass handles at
// most one message and asks HandleInput for a target page. TurnPage redraws when that target
// differs and exists, while 0 or a wait that must end breaks the loop. ViewerRun carries the page
// and the hovered button between passes. Every exit from the loop goes through ReturnPage and
// LeaveLookback, which restore the page and redraw the scene.
constexpr uint32_t kViewerSleepMs = 5;
constexpr uint32_t kKeyRepeatMs = 125;
const char* const kDefaultButtonFiles[kLookbackButtonCount] = {"uoncur.bmp", "uoffcur.bmp", "doncur.bmp",
                                                               "doffcur.bmp"};

enum class Hover { None, Up, Down };

struct ViewerRun {
  int32_t page = 1;
  Hover hovered = Hover::None;
};

int32_t PageCount() { return static_cast<int32_t>(textLog.pages.size()); }
bool OlderPageExists(const ViewerRun& run) { return run.page < PageCount(); }
bool NewerPageExists(const ViewerRun& run) { return run.page > 1; }
bool ValidSprite(int32_t n) { return n >= 0 && n < kSpriteCount; }

const Surface& ButtonPicture(Hover which, bool active) {
  if (which == Hover::Up) return lookback.buttons[active ? kUpActive : kUpInactive];
  return lookback.buttons[active ? kDownActive : kDownInactive];
}

// An edge moved by some pixels; the window and the sprites may lie anywhere in the number range.
int32_t Moved(int32_t edge, int32_t by) { return SaturateToInt32(int64_t{edge} + by); }

// The picture button's rectangle: left, top, right, bottom (right and bottom on the window's edge).
DirtyRect PictureButtonRect(Hover which) {
  const MessageWindow& w = messageWindow;
  const Surface& s = ButtonPicture(which, false);
  int32_t width = s.HasPicture() ? s.CellWidth() : 0;
  int32_t height = s.HasPicture() ? s.image.height : 0;
  // Up sits in the top right corner of the frame and Down in the bottom right. Without a picture
  // the size is 0, so left equals right and no point can lie strictly inside.
  if (which == Hover::Up) return {Moved(w.frameRight, -width), w.frameTop, w.frameRight, Moved(w.frameTop, height)};
  return {Moved(w.frameRight, -width), Moved(w.frameBottom, -height), w.frameRight, w.frameBottom};
}

DirtyRect SpriteButtonRect(int32_t n) {
  // An inverted rectangle that no point hits, even after ButtonAt widens it by one pixel.
  if (!ValidSprite(n)) return {0, 0, -1, -1};
  const Sprite& sp = scene.sprites[n];
  int32_t width = sp.surface.HasPicture() ? sp.surface.CellWidth() : 0;
  int32_t height = sp.surface.HasPicture() ? sp.surface.image.height : 0;
  return {sp.x, sp.y, Moved(sp.x, width), Moved(sp.y, height)};
}

bool StrictlyInside(const DirtyRect& r, int32_t x, int32_t y) {
  return x > r.left && x < r.right && y > r.top && y < r.bottom;
}

Hover ButtonAt(const ViewerRun& run, int32_t x, int32_t y) {
  DirtyRect up = lookback.useSprites ? SpriteButtonRect(lookback.upSprite) : PictureButtonRect(Hover::Up);
  DirtyRect down = lookback.useSprites ? SpriteButtonRect(lookback.downSprite) : PictureButtonRect(Hover::Down);
  // Sprite cells start at their corner; the picture rectangles exclude their edges.
  if (lookback.useSprites) {
    // StrictlyInside leaves out the edges, so the left and top move out by one. A sprite at x =
    // 100 with width 20 then answers to columns 100 to 119.
    up.left = Moved(up.left, -1), up.top = Moved(up.top, -1), down.left = Moved(down.left, -1);
    down.top = Moved(down.top, -1);
  }
  // A button counts only while its page exists, because otherwise it is not drawn. Where both
  // overlap, Up wins.
  if (OlderPageExists(run) && StrictlyInside(up, x, y)) return Hover::Up;
  if (NewerPageExists(run) && StrictlyInside(down, x, y)) return Hover::Down;
  return Hover::None;
}

void SetButtonSprite(int32_t n, bool shown, bool hovered) {
  if (!ValidSprite(n)) return;
  Sprite& sp = scene.sprites[n];
  sp.visible = shown ? 1 : 0;
  // Cell 1 is the hover look; a sprite with a single cell stays on cell 0.
  sp.surface.currentCell = hovered && sp.surface.cellCount > 1 ? 1 : 0;
  DirtySprite(n);
}

void DrawPictureButton(Hover which, bool active) {
  Surface& picture = const_cast<Surface&>(ButtonPicture(which, active));
  if (!picture.HasPicture()) return;
  DirtyRect r = PictureButtonRect(which);
  DirtyRect clip{0, 0, screenWidth - 1, screenHeight - 1};
  DrawSprite(picture, screenBuffer, &clip, r.left, r.top);
}

// One page of the lookback on the screen, with its buttons; the first page arrives with the window effect.
void ShowPage(const ViewerRun& run, bool first) {
  MessageWindow& w = messageWindow;
  if (lookback.useSprites) {
    // Sprite buttons change state before the refresh that redraws the scene. Picture buttons are
    // painted straight onto the screen buffer, so they have to follow the refresh and the page
    // text.
    SetButtonSprite(lookback.upSprite, OlderPageExists(run), run.hovered == Hover::Up);
    SetButtonSprite(lookback.downSprite, NewerPageExists(run), run.hovered == Hover::Down);
  }
  windowLayer.composed = true;
  RefreshScreen(nullptr);
  LayOutPage(GetPage(run.page), lookback.colour);
  if (!lookback.useSprites) {
    if (OlderPageExists(run)) DrawPictureButton(Hover::Up, run.hovered == Hover::Up);
    if (NewerPageExists(run)) DrawPictureButton(Hover::Down, run.hovered == Hover::Down);
  }
  if (first) {
    DirtyRect grown{w.frameLeft, w.frameTop, Moved(w.frameRight, 2), Moved(w.frameBottom, 2)};
    RunWindowEffect(&grown);
  }
  ShowScreenRect(0, 0, screenWidth - 1, screenHeight - 1);
}

void TurnPage(ViewerRun& run, int32_t page) {
  run.page = page;
  // The pointer may rest where a button has just appeared or vanished: going from page 1 to 2
  // brings in Down. This must precede ShowPage, which draws the hover state.
  run.hovered = ButtonAt(run, input.pointerX, input.pointerY);
  if (!lookback.sound.empty()) PlaySystemSound(lookback.sound.view());
  ShowPage(run, false);
  SpeakPage(GetPage(run.page));
}

void LeaveLookback() {
  MessageWindow& w = messageWindow;
  lookback.showing = false;
  if (w.windowShown && w.eraseMode != 0) EraseMessageWindow();
  windowLayer.composed = true;
  if (lookback.useSprites) {
    SetButtonSprite(lookback.upSprite, false, false);
    SetButtonSprite(lookback.downSprite, false, false);
  }
  RefreshScreen(nullptr);
  DirtyRect all{0, 0, screenWidth - 1, screenHeight - 1};
  RunWindowEffect(&all);
}

// The page the viewer goes to next: 0 to leave, the current page to stay.
int32_t OlderPage(const ViewerRun& run) { return OlderPageExists(run) ? run.page + 1 : run.page; }
// On page 1 this gives 0, so moving newer than the newest page closes the viewer.
int32_t NewerPageOrLeave(const ViewerRun& run) { return run.page - 1; }

struct KeyRepeat {
  bool armed = true;
  uint32_t last = 0;
};

// The first press turns at once and a held key repeats every 125 ms: pressed at 1000, it turns
// again on the first pass at or after 1125. Releasing all four keys rearms it.
int32_t PageFromKeys(const ViewerRun& run, KeyRepeat& repeat) {
  bool down = IsKeyDown(kKeyDown) || IsKeyDown(kKeyPageDown);
  bool up = IsKeyDown(kKeyUp) || IsKeyDown(kKeyPageUp);
  if (!down && !up) {
    repeat.armed = true;
    return run.page;
  }
  uint32_t now = ClockMs();
  // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps.
  if (!repeat.armed && now - repeat.last < kKeyRepeatMs) return run.page;
  repeat.armed = false;
  repeat.last = now;
  return down ? NewerPageOrLeave(run) : OlderPage(run);
}

// Carries out one pass of the loop; the page to show next (0 to leave).
int32_t HandleInput(ViewerRun& run, bool handled, KeyRepeat& repeat) {
  // lastMessage keeps its value between passes, so without the handled test an old wheel message
  // would turn a page on every pass.
  if (handled && input.lastMessage == MessageKind::MouseMove) {
    Hover now = ButtonAt(run, input.pointerX, input.pointerY);
    if (now != run.hovered) {
      run.hovered = now;
      ShowPage(run, false);
    }
  }
  if (handled && input.lastMessage == MessageKind::Wheel) {
    return input.lastParam > 0 ? OlderPage(run) : NewerPageOrLeave(run);
  }
  int32_t byKeys = PageFromKeys(run, repeat);
  // A held key that cannot turn, such as Up on the oldest page, falls through so that clicks and
  // Escape still work.
  if (byKeys != run.page) return byKeys;
  if (input.clickFlag) {
    input.clickFlag = false;
    // The position stored with the click decides, since the pointer may have moved on. A click on
    // neither button leaves the viewer.
    Hover at = ButtonAt(run, input.lastClickX, input.lastClickY);
    if (at == Hover::Up) return run.page + 1;
    if (at == Hover::Down) return run.page - 1;
    return 0;
  }
  if (input.cancelFlag || IsKeyDown(kKeyEscape)) {
    AwaitEscapeRelease();
    input.cancelFlag = false;
    return 0;
  }
  return run.page;
}

}  // namespace

void LoadDefaultLookbackButtons() {
  if (lookback.buttonsLoaded) return;
  // The setting is shared by other image loads, so it is forced on only for these four files and
  // then put back.
  const bool substitute = imageLoadSettings.substituteMissing;
  imageLoadSettings.substituteMissing = true;
  for (int i = 0; i < kLookbackButtonCount; ++i) LoadImage(lookback.buttons[i], kDefaultButtonFiles[i]);
  imageLoadSettings.substituteMissing = substitute;
  lookback.buttonsLoaded = true;
}

bool ShowLookback() {
  // A call made while the viewer is already open must not start a second loop over the borrowed
  // page.
  if (lookback.showing) return true;
  if (PageCount() == 0) {
    if (!lookback.emptySound.empty()) PlaySystemSound(lookback.emptySound.view());
    return false;
  }
  LoadDefaultLookbackButtons();
  BorrowedPage saved;
  // From here on the function must reach ReturnPage, so the loop below uses break and not return.
  BorrowPage(saved);
  lookback.showing = true;
  ViewerRun run;
  EraseMessageWindow();
  run.hovered = ButtonAt(run, input.pointerX, input.pointerY);
  ShowPage(run, true);
  SpeakPage(GetPage(run.page));
  // The input that opened the viewer would otherwise close it on the first pass.
  input.clickFlag = input.cancelFlag = false;
  // The posted move makes the loop test the hover again even if the player leaves the mouse still.
  if (!choices.kanadeMode) PostWindowMessage({MessageKind::MouseMove, input.pointerX, input.pointerY, 0, 0});
  BeginPlayerWait();
  KeyRepeat repeat;
  for (;;) {
    OfferPlayerWait();
    bool handled = PumpMessages(kViewerSleepMs);
    if (WaitMustEnd()) break;
    int32_t next = HandleInput(run, handled, repeat);
    if (next <= 0) break;
    // Nothing is redrawn when the page stays the same, and a target past the oldest page is
    // ignored.
    if (next != run.page && next <= PageCount()) TurnPage(run, next);
  }
  ReturnPage(saved);
  LeaveLookback();
  return true;
}
