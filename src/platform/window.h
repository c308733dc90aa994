// The main window: an SDL window showing the game picture under a Dear ImGui menu bar, or nothing in headless
// runs (every operation below then does nothing).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Opens the window, not shown yet; `scale` multiplies the picture size. False when no display can be used, with
// the reason in `failure`: no DISPLAY or WAYLAND_DISPLAY, a display that cannot be opened (SDL's drawing-nowhere
// drivers do not count unless SDL_VIDEODRIVER names them), or SDL's own error.
bool OpenMainWindow(int width, int height, int scale, std::string& failure);
bool MainWindowOpen();
// Bits per pixel of the desktop the window opened on; 0 when unknown or without a window.
int DisplayBitsPerPixel();
void ShowMainWindow();
void CloseMainWindow();
// What the window reports, in game pixels and the engine's key numbers; the host turns them into window messages.
enum class PlatformEventKind : uint8_t {
  MouseMove, LeftDown, LeftUp, RightDown, RightUp,
  Wheel,    // param: signed step, 120 per notch upward
  KeyDown,  // key: a KeyCode
  KeyUp,
  Char,     // param: the character code
  Command,  // param: the identifier of the menu item chosen
  Close,    // the player asks to close the window
  FocusGained, FocusLost,
};

struct PlatformEvent {
  PlatformEventKind kind;
  int32_t x = 0;
  int32_t y = 0;
  int32_t key = 0;
  int32_t param = 0;
};

// Appends the events that arrived since the last call and draws a frame when one is due: only when the picture,
// the window, the menu bar or a dialog changed, at most one every 16 ms. Pointer events on the menu bar or an open
// menu, and every input while a menu or a dialog is open, are theirs and are not reported.
void PollPlatformEvents(std::vector<PlatformEvent>& events);
// The caption, Shift-JIS; or UTF-8 (the game folder's name, before the script sets one).
void SetWindowCaption(std::string_view sjis);
void SetWindowCaptionUtf8(std::string_view utf8);
// A new game size: the window is resized for it (with the menu bar unless it is removed) and centred again.
void ResizeMainWindow(int width, int height);
// Desktop full screen and back; the display mode itself never changes. False when the switch failed.
bool SetWindowFullScreen(bool on);
void MinimizeMainWindow();
// Moves the real pointer to a game pixel (nothing in headless runs).
void WarpPointerToGamePixel(int32_t x, int32_t y);
// Draws the window again at the next pump (menu bar shown or hidden, new picture).
void RepaintMainWindow();
// The picture the window shows: 24-bit, bottom-up, blue-green-red, rows padded to 4 bytes.
void PresentScreenPicture(const uint8_t* bgrBottomUp, int width, int height);
// A picture shown over the game picture at (x, y) in game pixels, in the same format, scaled with it; a movie's
// video. It must lie inside the game picture.
void PresentOverlayPicture(const uint8_t* bgrBottomUp, int width, int height, int x, int y);
void HideOverlayPicture();
// The conversion behind them: into 32-bit 0x00RRGGBB pixels, top row first, `targetPitch` bytes per row.
void ConvertPictureForTexture(const uint8_t* bgrBottomUp, int width, int height, uint8_t* target, int targetPitch);

// Where the picture goes: the largest rectangle of the game's aspect inside the area below `top`, centred.
struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
};
PictureRect FitPicture(int areaWidth, int areaHeight, int top, int gameWidth, int gameHeight);
// A pointer position in the window's pixels to game pixels; outside the picture the values run past its edges
// (negative left of and above it).
void WindowToGamePixels(const PictureRect& picture, int gameWidth, int gameHeight, int px, int py, int32_t& x,
                        int32_t& y);

// The kinds of message box (platform/message_boxes.h shows them).
enum class MessageBoxButtons { Ok, YesNo, OkCancel };
enum class MessageBoxIcon { Information, Question, Stop };
