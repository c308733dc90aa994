// Switches the *define block sets for the global variables file and the save and load menus.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t kDefaultSaveNumber = 9;
// The save and load menus hold at most this many slots.
inline constexpr int32_t kMaxSaveNumber = 20;

struct DefineSwitches {
  bool globalOn = false;                    // `globalon`: the global variables file is written at exit
  int32_t saveNumber = kDefaultSaveNumber;  // `savenumber`: slots the save and load menus offer, 0..20
};

extern DefineSwitches defineSwitches;

// `savename`: the words of the save and load menus (Shift-JIS).
struct SaveMenuWords {
  std::string saveTitle;  // "＜セーブ＞"
  std::string loadTitle;  // "＜ロード＞"
  std::string slotWord;   // "しおり"
};

extern SaveMenuWords saveMenuWords;

// Start of every start-up pass.
void ResetDefineSwitches();
void ResetSaveMenuWords();
