// The screen under the system menu: what it showed when the menu opened, put back when the menu closes, and the
// backdrop the menu's own texts are drawn on.
#pragma once

#include <cstdint>
#include <vector>

struct MenuScreen {
  std::vector<uint8_t> picture;  // the displayed picture, as its pixel memory
  std::vector<uint8_t> textLayer;
  std::vector<uint8_t> coverageMap;
  bool windowComposed = false;
  bool windowShown = false;
  // The right-click menu is up: its texts stand on the darkened picture. Otherwise (an action asked for by the
  // script) they stand on the picture without the message window.
  bool darkened = false;
};

// Keeps what the screen and the page's text layer hold now, and whether the message window is displayed.
void SaveMenuScreen(MenuScreen& screen);
// The kept picture shown again, the text layer and the window's state back.
void RestoreMenuScreen(const MenuScreen& screen);
// Leaving the menu: everything back as it was, recomposed and shown at once.
void LeaveMenuScreen(const MenuScreen& screen);
// Clears the text layer and shows the backdrop, ready for the next of the menu's texts.
void ClearMenuText(const MenuScreen& screen);
