// The message queue between the event sources (window, event file) and the window procedure.
#include "script/input.h"

#include <algorithm>

InputState input;
std::deque<WindowMessage> messageQueue;

void PostWindowMessage(const WindowMessage& message) { messageQueue.push_back(message); }

// A release taken out of the queue never reaches the window procedure, yet the button is up: the state that
// `isdown` reads must not stay pressed.
void RemovePendingClicksAndCharacters() {
  auto removed = std::remove_if(messageQueue.begin(), messageQueue.end(), [](const WindowMessage& m) {
    return m.kind == MessageKind::LeftUp || m.kind == MessageKind::Char;
  });
  if (std::any_of(removed, messageQueue.end(), [](const WindowMessage& m) { return m.kind == MessageKind::LeftUp; })) {
    input.leftButtonDown = false;
  }
  messageQueue.erase(removed, messageQueue.end());
}

bool TakePendingLeftRelease() {
  auto it = std::find_if(messageQueue.begin(), messageQueue.end(),
                         [](const WindowMessage& m) { return m.kind == MessageKind::LeftUp; });
  if (it == messageQueue.end()) return false;
  messageQueue.erase(it);
  input.leftButtonDown = false;
  return true;
}

bool IsKeyDown(int32_t key) { return input.windowFocused && key >= 0 && key < 256 && input.keyDown[key]; }

bool IsSkipKeyDown() { return IsKeyDown(kKeyCtrl) && (!input.skipKeyNeedsAlt || IsKeyDown(kKeyAlt)); }
