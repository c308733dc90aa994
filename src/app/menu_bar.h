// The window menu bar as a portable record: its items, tick marks and the settings the menu chooses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/menu_draw.h"

inline constexpr int kFontListCapacity = 999;
inline constexpr int kFontEnumerationLimit = 180;
// In full screen the menu bar comes back while the pointer is this close to the top edge (game pixels).
inline constexpr int kMenuRevealHeight = 20;

struct MenuBarState {
  std::vector<MenuItem> bar;
  bool fullScreen = false;
  bool menuDetached = false;   // full screen: the bar is currently off the window
  bool menuRemoved = false;    // `deletemenu`: the bar is gone for good
  bool menuCustom = false;     // `resetmenu` rebuilt the bar
  bool resetmenuThisPass = false;
  bool switchingDisplay = false;
  // The text speed, page mode, sound and CD switches the menu chooses are the message window's menuSpeed, the
  // printer's pageWaitOnly, the sound settings' soundEnabled and the CD settings' cdEnabled.
  std::string menuFontName;    // Shift-JIS
  int32_t tickedFontCommand = 40004;
  // UTF-8 face names; the index is the font item's identifier, and faces seen but not listed are empty.
  std::vector<std::string> fontList;
  bool fontListBuilt = false;
};

extern MenuBarState menuBar;

// The menu of a fresh run, with its default ticks and settings; the window draws it from now on.
void BuildDefaultMenu();
// The first item of that command anywhere in the bar, or nullptr.
MenuItem* FindMenuCommand(int32_t command);
void SetMenuTick(int32_t command, bool checked);
// Ticks `chosen` and unticks the other commands of its group.
void TickOneOf(int32_t chosen, std::initializer_list<int32_t> group);
// Ticks a font item (or 40004) and unticks the previously ticked one.
void TickFontItem(int32_t command);

// `resetmenu`: an empty bar for the script to fill.
void ClearMenuForCustomising();
enum class InsertMenuResult { Inserted, NotCustomised, BadKeyword };
// `insertmenu`: the item goes to position 0 of the bar, or of the first submenu taken depth times.
// A chain of first items that has no submenu at that depth drops the item (nothing to insert into).
InsertMenuResult InsertMenuItem(std::string_view textUtf8, std::string_view keyword, int32_t depth);
// `killmenu`: removes the bar item at that position; positions outside the bar do nothing.
void KillMenuItem(int32_t position);

// The font list (fixed-pitch TrueType faces among the fonts with Japanese coverage, indexed among at most
// kFontEnumerationLimit seen) and its items in every font submenu; built once per run, on first need.
void EnsureFontList();
// The font list index of a face name (Shift-JIS), or -1.
int32_t FindFontInList(std::string_view sjisName);

// One line per item, indented two blanks per level: "text [command]", " *" when ticked, " >" for a submenu.
std::string DescribeMenuBar();
