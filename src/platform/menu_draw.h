// The menu bar drawn with Dear ImGui from the portable menu record; a chosen item posts its Command message.
#pragma once

#include <string>

// Height of the drawn bar in window pixels (the font size and frame padding are chosen to give it).
inline constexpr int kMenuBarPixels = 20;
inline constexpr float kMenuFontPixels = 12.0f;

// Inside an ImGui frame: draws the bar at the top edge of the window.
void DrawMenuBar();
// Every text the bar can show (for the font atlas's glyph set), UTF-8, concatenated.
std::string MenuBarTexts();
