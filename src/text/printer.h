// The text printer's entry point and the text hooks the interpreter consults for every display line.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/owned_string.h"

struct TextHooks {
  OwnedString textgosubLabel;     // `textgosub`: @ and \ end a display line and call this label
  OwnedString pretextgosubLabel;  // `pretextgosub`: called before each display line and for tag lines
  bool zenkakko = false;          // 【...】 lines become tag lines
  bool linepage = false;          // every line ends its page
  bool linepage2 = false;         // lines end with @, or \ when the window is full
  int32_t linesOnPage = 0;
  int32_t lineCapacity = 0;
  bool pageHasText = false;       // something was printed on the current page
  OwnedString currentTag;         // the tag `gettag` reads
  bool tagPresent = false;
};

extern TextHooks textHooks;

inline bool TextgosubActive() { return !textHooks.textgosubLabel.empty(); }
inline bool PretextgosubActive() { return !textHooks.pretextgosubLabel.empty(); }

// Prints one expanded display line (Shift-JIS).
void PrintText(std::string_view line);
