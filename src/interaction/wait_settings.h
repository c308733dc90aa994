// Settings of the click and timed waits: autoclick, automatic and skip modes, read-text skipping, click sounds,
// the script timer.
#pragma once

#include <cstdint>

#include "script/owned_string.h"

struct WaitSettings {
  bool autoclickOn = false;
  int32_t autoclickDelay = 0;      // ms after which every click wait ends by itself
  bool automodeAllowed = false;    // `automode`: the menu may switch the automatic mode on
  int32_t automodeTime = 1000;     // ms before an automatic-mode wait may end; -k: k ms per two-byte unit
  int32_t automodeDialogMin = 0;   // the bounds the automatic-mode speed dialog offers
  int32_t automodeDialogMax = 0;
  // Define-block switches that make button waits report more input (`ctrlalt` is the input's skipKeyNeedsAlt).
  bool useWheel = false;
  bool useEscSpc = false;
  bool kidokuStops = true;         // skipping stops at text never read (the menu's "skip read text only")
  uint32_t timerBase = 0;          // clock value recorded by `resettimer`
  OwnedString clickSound;          // played when a click wait ends
  OwnedString pageSound;           // played when a page wait ends
};

extern WaitSettings waitSettings;

// The engine defaults, at the start of every start-up pass.
void ResetWaitSettings();
// The menu's skip command: skip mode goes on unless skipping is limited to read text and the current position
// was never read.
void SwitchSkipModeOn();
// The menu's automatic-mode command: honoured only after `automode`.
void SwitchAutoModeOn();
// Called for every statement: stops read-only skipping at unread text, then marks the offset read.
void NoteStatementRead(int32_t offset);
