// The right-click action that `rgosub` chooses and the system menu performs; `return` ends such a call.
#pragma once

#include <cstdint>

#include "script/owned_string.h"

// What a right click does during a click wait (input.rightClickMode).
inline constexpr int32_t kRightClickOff = -2;
inline constexpr int32_t kRightClickLookback = -1;
inline constexpr int32_t kRightClickHideWindow = 0;
inline constexpr int32_t kRightClickMenu = 1;
inline constexpr int32_t kRightClickSubroutine = 2;

// The mode itself is input.rightClickMode (script/input.h).
struct RightClickAction {
  OwnedString subroutineLabel;           // `rgosub`, without '*'
  // Set by the system menu when it enters the subroutine from a click wait; every new click wait clears it
  // (ClearRightClickSubroutineMarker).
  bool subroutineCallMarked = false;
  bool interruptedWaitWasPage = false;   // the wait to show again when the subroutine returns
  // `rmode`: 0 makes right clicks do nothing; 1 after every game start and reset. A save slot keeps it.
  int32_t rightClickEnabled = 1;
};

extern RightClickAction rightClick;

// Start of every start-up pass.
void ResetRightClickAction();
// Every new click wait and choice: a right-click subroutine entered before returns to where it was called.
void ClearRightClickSubroutineMarker();
