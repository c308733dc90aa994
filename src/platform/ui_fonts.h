// The fonts of the menu bar and of the dialogs drawn in the game window: the engine's Japanese font (IPA Gothic) at
// two sizes in one Dear ImGui atlas, holding the glyphs their texts need.
#pragma once

#include <string>

struct ImFont;

inline constexpr float kMenuFontPixels = 12.0f;
inline constexpr float kDialogFontPixels = 16.0f;

// Builds the atlas; inside a Dear ImGui context, before its renderer back end makes the font texture.
void LoadUiFonts(const std::string& menuTexts, const std::string& dialogTexts);
// Between frames: builds the atlas again (and its texture) when a text holds a character it lacks.
void RefreshUiFonts(const std::string& menuTexts, const std::string& dialogTexts);
// Null until loaded, or when no Japanese font is installed (Dear ImGui's own Latin font is used then).
ImFont* MenuFont();
ImFont* DialogFont();
// The window is closing: the atlas goes with its context.
void ForgetUiFonts();
