// The debug window in the game window: a Dear ImGui window over the picture, with the trace text (read only) and
// the step check box "ステップ実行". The player can move it, resize it and close it with its close box. Presses
// on it are its own and never reach the game; keys still do. Without a window nothing of it exists.
#pragma once

#include <string_view>

// Shows the panel (at the next frame); false without a window.
bool OpenDebugPanel();
// False once the player has closed it, and before it was opened.
bool DebugPanelOpen();
void CloseDebugPanel();
// The whole text the panel shows, UTF-8.
void SetDebugPanelText(std::string_view utf8);
bool DebugPanelStepTicked();
