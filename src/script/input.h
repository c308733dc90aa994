// The input state the window procedure writes and the waits read, and the engine's message queue.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/keys.h"

enum class MessageKind : uint8_t {
  MouseMove,
  LeftDown,
  LeftUp,
  RightDown,
  RightUp,
  Wheel,    // param: signed step, 120 per notch upward
  KeyDown,  // key: a KeyCode
  KeyUp,
  Char,     // param: the character code
  Command,  // param: a menu command identifier
  Close,    // the player asks to close the window
  Timer,    // the 30 ms timer
};

struct WindowMessage {
  MessageKind kind;
  int32_t x = 0;
  int32_t y = 0;
  int32_t key = 0;
  int32_t param = 0;
};

struct InputState {
  MessageKind lastMessage = MessageKind::Timer;
  int32_t lastParam = 0;
  int32_t lastParam2 = 0;
  int32_t lastClickX = -1;
  int32_t lastClickY = -1;
  bool clickFlag = false;
  bool cancelFlag = false;
  bool skipMode = false;
  bool autoMode = false;
  int32_t pointerX = 0;  // where the (real or virtual) pointer is, in game pixels
  int32_t pointerY = 0;
  bool leftButtonDown = false;
  bool keyDown[256] = {};
  bool windowFocused = true;
  // What a right click does during a click wait: 0 hide the message window, 1 custom menu, 2 subroutine,
  // -1 lookback, -2 nothing.
  int32_t rightClickMode = 0;
  bool skipKeyNeedsAlt = false;  // `ctrlalt`: the skip key is Ctrl and Alt together
};

extern InputState input;
extern std::deque<WindowMessage> messageQueue;

void PostWindowMessage(const WindowMessage& message);
// Removes pending left-button releases and character messages (what a new wait must not see).
void RemovePendingClicksAndCharacters();
// True when a left-button release waits in the queue; removes it.
bool TakePendingLeftRelease();

// A key's state, as far as the engine's window has the focus (a key held elsewhere is not pressed).
bool IsKeyDown(int32_t key);
// The skip key: Ctrl, or Ctrl with Alt after `ctrlalt`.
bool IsSkipKeyDown();
