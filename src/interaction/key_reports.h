// The keys and mode changes the button wait reports once the script has enabled them.
#pragma once

#include <cstdint>

struct KeyReports {
  bool pageUp = false;    // `getpageup` or `getpage`: Page Up
  bool pageDown = false;  // `getpage`: Page Down
  bool enter = false;     // `getenter`: Enter is reported instead of acting as a click
  bool tab = false;
  bool function = false;  // F1 ... F12 (and F10 no longer reaches the menu)
  bool cursor = false;    // Up, Right, Down, Left
  bool insert = false;
  bool zxc = false;       // Z, X, C
  bool spclclk = false;   // Space stays a click even with `useescspc`
  bool skipOff = false;   // `getskipoff`: a change of skip or automatic mode ends the wait
  bool escOutCursor = false;
  int32_t escOutX = 0;    // where Escape moves the pointer when it leaves a selected button
  int32_t escOutY = 0;
  int32_t hoverMin = -1;  // `getmouseover`: hovering a button numbered in this range ends the wait
  int32_t hoverMax = -1;
};

extern KeyReports keyReports;

// Every report off (start of a pass; `btndef`).
void ResetKeyReports();
