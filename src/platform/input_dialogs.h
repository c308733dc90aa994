// Text input in the window: the prompt of the input commands as the window's modal dialog, and the edit field that
// `textfield` puts onto the game picture. Texts are UTF-8; typed text comes through the window system's text
// input, so a desktop input method composes Japanese into either.
#pragma once

#include <string>
#include <string_view>

// Sizes in pixels; when `placed`, the dialog, its field and its button follow them instead of the built-in layout.
struct InputDialogLayout {
  bool placed = false;
  int dialogWidth = 0, dialogHeight = 0;
  int fieldWidth = 0, fieldHeight = 0;
};
// Opens the prompt as the window's modal dialog (platform/modal_dialog.h): the label, the field holding `text`
// with the keyboard focus, and the button "決定". Its answer is 1 when the text is given (the button, Return) and 0
// when it is cancelled (Escape). False without a window, or while another dialog is open.
bool OpenInputDialog(std::string_view titleUtf8, std::string_view promptUtf8, std::string_view textUtf8,
                     const InputDialogLayout& layout);
// What the field held when the dialog closed.
std::string InputDialogText();

enum class TextFieldKey { None, Tab, Return, Escape };
// `textfield`: a one-line field over the rectangle (x, y, width, height) of the game picture, its letters
// `fontHeight` game pixels high, holding `text` and the keyboard focus. Without a window nothing opens.
void OpenTextField(int x, int y, int width, int height, int fontHeight, std::string_view textUtf8);
bool TextFieldOpen();
std::string TextFieldText();
void SetTextFieldText(std::string_view textUtf8);
// Gives the field the keyboard focus again.
void FocusTextField();
// The first of Tab, Return and Escape pressed in the field since the last call.
TextFieldKey TakeTextFieldKey();
void CloseTextField();

// Inside the platform, for the window: the field's part of a frame, placed with the picture's rectangle in the
// window; whether a key (an SDL key code) or a press at a window position is the field's; the texts typed so far,
// for the font's glyph set; the window is closing.
void DrawTextFieldFrame(int pictureX, int pictureY, int pictureWidth, int pictureHeight, int gameWidth,
                        int gameHeight);
bool TextFieldTakesKey(int sdlKeyCode, bool down);
bool TextFieldTakesPointer(int windowX, int windowY);
std::string TypedTexts();
void ForgetTextInput();
