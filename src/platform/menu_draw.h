// The menu bar drawn with Dear ImGui from a model the host gives; a chosen item comes back as a Command event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kNoCommand = -1;

struct MenuItem {
  std::string text;              // UTF-8, as drawn
  int32_t command = kNoCommand;  // the command identifier; font items use their font list index
  bool checked = false;
  bool enabled = true;           // false: drawn greyed, and cannot be chosen
  std::string shortcut;          // the key shown beside the text (UTF-8), or empty
  bool submenu = false;
  std::vector<MenuItem> items;   // the submenu's items
};

// What the window draws as its menu bar, read whenever it draws.
struct MenuModel {
  const std::vector<MenuItem>* bar = nullptr;
  const std::vector<MenuItem>* extra = nullptr;  // headers drawn after the bar's own (the player's menu)
  const std::vector<std::string>* moreTexts = nullptr;  // texts the bar may show later (the font list)
  bool removed = false;   // no bar, and no room kept for it
  bool detached = false;  // full screen: the bar is off the window for now
};
// The host's model; the window asks it each frame.
void SetMenuModelSource(MenuModel (*source)());

// Height of the drawn bar in window pixels (the font size and frame padding are chosen to give it).
inline constexpr int kMenuBarPixels = 20;

// Inside an ImGui frame: draws the bar at the top edge of the window; the command of a chosen item, or kNoCommand.
// Headers that do not fit the window's width go into an overflow menu at the bar's end. With `closeMenus`, an open
// menu closes first (Escape). While `disabled` (a dialog is open) nothing of it reacts.
int32_t DrawMenuBar(bool closeMenus, bool disabled);
// Whether a menu of the bar is open, as the last frame left it.
bool MenuBarMenuOpen();
MenuModel CurrentMenuModel();
// Every text the bar can show (for the font atlas's glyph set), UTF-8, concatenated.
std::string MenuBarTexts();
