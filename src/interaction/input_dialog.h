// The input dialogs: the prompt of inputstr, input and inputnum with its checks and messages, and the in-window
// field of textfield. In a window they are drawn in it; when the event file drives the run (always headless) its
// `input` lines are what the player types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One prompt at a time. Texts are Shift-JIS.
struct InputRequest {
  std::string prompt;
  std::string defaultText;  // the field's first text and the answer to a cancel; empty for inputstr and inputnum
  int32_t maxLength = 0;    // bytes; kNumericInput asks for a number
  bool fullWidthOnly = false;
  bool placed = false;      // the four layout values are given, in points
  int32_t dialogWidth = 0, dialogHeight = 0, fieldWidth = 0, fieldHeight = 0;
};
inline constexpr int32_t kNumericInput = -1;
// The field holds at most this many bytes; a longer text is cut at a character's end.
inline constexpr size_t kInputTextLimit = 255;

// The text is a number (digits, a '-' allowed first; empty too), or one whose checks pass; otherwise the message
// of the first check it fails (UTF-8), with the caption it is shown under.
struct InputCheck {
  bool accepted = true;
  const char* captionUtf8 = "";
  const char* messageUtf8 = "";
};
InputCheck CheckInputText(const InputRequest& request, const std::string& sjis);

// Asks until a text passes the checks (or a cancel with a default text returns that default); a failed check shows
// its message and asks again. The answer is Shift-JIS. Characters that have no Shift-JIS form are refused with a
// message of their own. The run's end (the window closed, the event file used up) ends it as it ends every wait.
std::string AskForInput(const InputRequest& request);

// A prompt without checks (the menu's variable setter): false when it is cancelled.
bool AskForPlainText(std::string_view promptSjis, std::string& sjisAnswer);

struct TextFieldRequest {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the field's rectangle, inclusive
  int32_t fontWidth = 0, fontHeight = 0;
  bool fullWidthOnly = false;
  std::string text;  // Shift-JIS: the field's first text
};
// textfield: waits until the field is left (Tab, Return, a click, Escape in an empty field) with a text that passes
// the full-width check; returns it, and sets `leftWithTab`.
std::string RunTextField(const TextFieldRequest& request, bool& leftWithTab);
