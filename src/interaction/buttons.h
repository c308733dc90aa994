// Buttons: the button table, its settings, the button wait and the command strings of command buttons.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/surface.h"
#include "script/owned_string.h"

inline constexpr int kButtonLimit = 512;
// Picture offsets below these mark sprite and command buttons.
inline constexpr int32_t kSpriteButtonBase = -1;
inline constexpr int32_t kCommandButtonBase = -1000;

struct ButtonEntry {
  int32_t number = 0;
  int32_t areaLeft = 0, areaTop = 0, areaWidth = 0, areaHeight = 0;
  // srcX, srcY >= 0: area of the button picture; srcX < 0: csel choice -srcX - 1; srcY -1..-999: sprite
  // -srcY - 1; srcY <= -1000: command button over sprite -srcY - 1000.
  int32_t srcX = 0, srcY = 0;
  OwnedString commands;
};

struct ButtonState {
  ButtonEntry entries[kButtonLimit];
  int32_t count = 0;
  bool textButtonsOn = false;
  OwnedString defaultCommands;  // run when the pointer leaves every command button
  int32_t maskBelow = -1;       // buttons numbered at most this are ignored
  bool pixelTest = false;
  int32_t timeout = -1;
  bool timeoutWaitsVoice = false;
  int32_t areaLimit = 0;
  bool downClicks = false;
  int32_t lastElapsed = 0;
  int32_t lastTextButton = -1;
  bool waiting = false;  // a button wait is in progress (the player's menu asks)
};

extern ButtonState buttons;
// The common picture of picture buttons (kept beside the table: a Surface is not copied).
extern Surface buttonPicture;

enum class ButtonWaitMode { Plain, Text, Select };

// ResetToStart: no buttons, the table's settings back to their first values, the picture released (the key
// reports, define-block settings, stay).
void ResetButtons();
// `btndef`: the settings and key reports reset and the table emptied; text buttons take part again.
void ResetButtonDefinitions();
// Appends an entry; more than kButtonLimit is a script error.
ButtonEntry& AddButton(int32_t number, int32_t left, int32_t top, int32_t width, int32_t height, int32_t srcX,
                       int32_t srcY);
// Empties the table (a positive `btnwait` result).
void ClearButtonTable();

// Waits until a button is clicked or another end of the wait comes; returns the button's number or the code of
// the end (0 nothing hit, -1 right click, -2 timeout, ...).
int32_t WaitForButton(ButtonWaitMode mode);
// Draws text button i of the page in the link colours (active: the pointer is on it); a wrapped one in two parts.
void DrawTextButton(int32_t i, bool active);
// Runs a command string of C (hide), M (move), P (show with a cell) and S (sound) items.
void RunButtonCommands(std::string_view commands);
