// The right-click system menu: its entries, its display settings, and SystemMenu, which runs a right click or one
// of the menu's actions.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "script/owned_string.h"

inline constexpr int kMenuEntryCapacity = 50;

// The window menu's commands the system menu posts: "選択肢まで進む" (skip to the next choice) and "オートモード".
inline constexpr int32_t kSkipMenuCommand = 40006;
inline constexpr int32_t kAutoMenuCommand = 40019;

// The actions of the menu's entries and of `systemcall`.
enum MenuAction : int32_t {
  kActionRightClick = -1,  // not an action: the player right-clicked
  kActionLookback = 0,
  kActionWindowErase = 1,
  kActionLoad = 2,
  kActionSave = 3,
  kActionReset = 4,
  kActionSkip = 5,
  kActionSaveDialog = 6,
  kActionLoadDialog = 7,
  kActionLookback2 = 8,
  kActionResetDialog = 9,
  kActionEnd = 10,
};

// The seven menu sounds of `menuselectvoice`, in its order.
enum MenuSound : int32_t {
  kSoundOpen, kSoundCancel, kSoundMove, kSoundChoose, kSoundEmpty, kSoundYes, kSoundNo, kMenuSoundCount,
};

// How the menu, its confirmations and the slot menus are drawn. Define-block settings.
struct MenuSettings {
  int32_t fontWidth = 26, fontHeight = 26;
  int32_t pitchX = 26, pitchY = 28;  // font size plus `menusetwindow`'s spacing
  int32_t bold = 0, shadow = 0;
  uint32_t backgroundColour = 0x999999;  // multiplies the picture behind the menu
  uint32_t cursorColour = 0xffffff;      // the entry under the pointer
  uint32_t otherColour = 0xaaaaaa;       // the other entries
  uint32_t noDataColour = 0x555599;      // slots without a save
  OwnedString sounds[kMenuSoundCount];
};

struct MenuEntry {
  OwnedString label;
  int32_t action = kActionLookback;
};

struct SystemMenuState {
  MenuSettings settings;
  std::vector<MenuEntry> entries;  // `rmenu`, kept until the next `rmenu`
  bool inSystemMenu = false;       // a right click inside the menu opens nothing more
};

extern SystemMenuState systemMenu;

// What the menu asks of the layers above it; the host fills it in at start.
struct SystemMenuHooks {
  void (*endGame)() = nullptr;  // the confirmed end of the game: the plug-ins' end hooks, then the end of the run
};

extern SystemMenuHooks systemMenuHooks;

// A right click (kActionRightClick) in a wait for the player, or one of the actions asked for directly. A load or
// a reset chosen here ends the waits in progress and is carried out by the interpreter before its next statement.
void SystemMenu(int32_t action);

// The system menu's menu form of a yes/no question: 1 yes, 0 no, -1 cancelled (a right click or Escape).
int32_t Confirm(std::string_view questionSjis);
