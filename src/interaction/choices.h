// Choices: their colours and sounds, the data of the last `csel`, and the selection loop in the message window.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "script/owned_string.h"

struct ChoiceState {
  uint32_t choiceColour = 0xaaaaaa;        // lines not under the pointer
  uint32_t choiceActiveColour = 0xffffff;  // the line under the pointer
  OwnedString choiceOpenSound, choiceOverSound, choiceDecideSound;
  // `mode_kanade`: no mouse move is posted when the choices appear, so nothing is highlighted until the pointer
  // moves. Set by the define-block switch.
  bool kanadeMode = false;
  // The last `csel`; the button wait draws choice n's text for a button whose picture offset is -1 - n.
  std::vector<OwnedString> cselTexts;
  std::vector<OwnedString> cselLabels;
  int32_t cselCount = 0;
};

extern ChoiceState choices;

// Start-up: colours, sounds and the csel data (they are define-block settings and survive a reset).
void ResetChoicesForPass();

// Shows count texts from (column, line) of the message window and lets the player pick one with the mouse or
// the keys. Returns its index; -1 when a right-click action took over (a subroutine, a reset, a load) or when
// there is nothing to choose; 0 when the window is closing.
int32_t RunChoiceLoop(int32_t count, int32_t column, int32_t line, const OwnedString* texts);

// The system menu's form of the choice display: its own colours and sounds, a darkened picture behind it, and its
// lines centred on the screen in the menu's pitches. The caller puts the menu's text style in force
// (menuTextStyle, text/draw_text_item.h).
struct ChoiceMenuForm {
  uint32_t cursorColour = 0xffffff;      // the line under the pointer
  uint32_t otherColour = 0xaaaaaa;       // the other lines
  uint32_t backgroundColour = 0x999999;  // multiplies every pixel of the picture behind the menu
  int32_t pitchX = 26, pitchY = 28;
  std::string_view openSound, cancelSound, overSound, decideSound;
};

// Shows the texts as the system menu and returns the index of the chosen one, or -1 when the player cancelled it
// (a right click or Escape) or there is nothing to choose.
int32_t RunMenuChoiceLoop(int32_t count, const OwnedString* texts, const ChoiceMenuForm& form);

// The picture behind the menu, shown at once: the screen without the message window, multiplied by the colour.
void ShowMenuBackdrop(uint32_t colour);

// Recomposes the whole screen and shows it at once (effect 1).
void RefreshScreenAtOnce();
