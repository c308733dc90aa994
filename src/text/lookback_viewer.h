// The lookback viewer: committed pages shown again inside the message window, one at a time.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/surface.h"

// The four arrow pictures, unless the script gave its own (a missing file becomes a small black picture).
void LoadDefaultLookbackButtons();
// Runs the viewer until the player leaves it; does nothing when no page is committed.
void ShowLookback();
// The picture of `logsp`: text laid out over the window's text area with its font settings, one alpha-mode cell
// (colour half and mask half) per colour.
void RenderLogPicture(Surface& surface, std::string_view text, const uint32_t* colours, int32_t colourCount);
