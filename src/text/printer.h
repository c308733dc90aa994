// The text printer: display lines into the message window, character by character, with its inline controls.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/owned_string.h"

// What the interpreter loop consults for every display line.
struct TextHooks {
  OwnedString textgosubLabel;     // `textgosub`: @ and \ end a display line and call this label
  OwnedString pretextgosubLabel;  // `pretextgosub`: called before each display line and for tag lines
  bool zenkakko = false;          // 【...】 lines become tag lines
  bool linepage = false;          // every line ends its page
  bool linepage2 = false;         // lines end with @, or \ when the window is full
  bool pageHasText = false;       // something was printed on the current page
  bool textStarted = false;       // a pretextgosub hook has run for the current line
  int32_t lastTagHook = -1;       // the tag line whose hook ran last (see RunTagLine)
  OwnedString currentTag;         // the tag `gettag` reads
  bool tagPresent = false;
};

extern TextHooks textHooks;

inline bool TextgosubActive() { return !textHooks.textgosubLabel.empty(); }
inline bool PretextgosubActive() { return !textHooks.pretextgosubLabel.empty(); }

inline constexpr int kTextButtonLimit = 256;

struct TextButtonRecord {
  int32_t number = 0;
  int32_t left = 0, top = 0, right = 0;
  char text[256] = {};
  OwnedString commands;  // `textexbtn`: run while the pointer is on the button
};

struct PrinterState {
  bool pageSkip = false;
  bool clickPageSkip = false;
  OwnedString clickstrChars;
  int32_t pageMargin = 0;
  OwnedString noStartChars;
  OwnedString noEndChars;
  bool kinsokuOff = false;
  bool rubyAlways = false;
  bool rubyPerLine = false;
  int32_t rubyWidth = -1, rubyHeight = -1;
  OwnedString rubyFontName;
  bool hookWaitPending = false;
  bool hookWaitWasPage = false;
  bool clickAtLineEnd = false;
  int32_t lineCharCount = 0;
  bool pageWaitOnly = false;  // the menu's page-at-a-time mode: only page waits stop
  // The lookback lays an old page out again: no logging, no waits or delays, only units, ruby and line feeds.
  bool replaying = false;
  bool replayJustWrapped = false;
  TextButtonRecord textButtons[kTextButtonLimit];
  int32_t textButtonCount = 0;
  int32_t textButtonFirst = 1;
  int32_t nextTextButton = 1;
  int32_t linkColour = 0xffff00, linkActiveColour = 0x88ffff;
  // While set (a text sprite being built), a replayed line's glyphs come here instead of the message window, at
  // any pen position: the receiver clips them.
  void (*glyphSink)(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* coverage) = nullptr;
};

extern PrinterState printer;

// Start-up defaults (the prohibition sets, no hooks) and the reset of a new play.
void ResetPrinterForPass();
void ResetPrinterForStart();
// The page-level state ClearPage resets: text buttons, page skip.
void ResetPageTextState();

// Prints one expanded display line (Shift-JIS). A line of the script passes, for each byte and its end, the
// script offset of the item the byte was expanded from; text from elsewhere (puttext) passes none.
void PrintText(std::string_view line, const int32_t* scriptOffsets = nullptr);
void LineFeed();
void WrapLine();
void ApplyIndent();
// Ends a wait handed to the textgosub subroutine.
void FinishHookWait();
