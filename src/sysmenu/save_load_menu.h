// The save and load menus: a title and one line per slot, chosen with the mouse or the arrow keys and Enter.
#pragma once

#include <cstdint>
#include <string>

struct MenuScreen;

struct SlotMenuChoice {
  int32_t index = -1;  // the slot counted from 0; -1 when the menu was cancelled
  std::string label;   // the slot word and number that name it, Shift-JIS
};

// Drawn on the screen the system menu has prepared; slots that do not fit on the screen are shown a page at a
// time.
SlotMenuChoice SaveLoadMenu(bool saving, const MenuScreen& screen);
