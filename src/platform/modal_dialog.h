// Modal dialogs drawn with Dear ImGui inside the game window, over the game picture, in the engine's Japanese font:
// message boxes, and the engine's other dialogs built the same way. One is open at a time. While it is open every
// input of the window is the dialog's: the window reports none of it to the engine (not a close request either),
// and the menu bar does not open. The host keeps pumping while a dialog is open (app/pump.h RunModalDialog); each
// frame the window draws calls the dialog's contents.
#pragma once

#include <functional>
#include <string>
#include <vector>

inline constexpr int kDialogOpen = -1;

struct ModalDialog {
  std::string titleUtf8;
  // Every text the contents draw, so that the font holds their glyphs.
  std::string textsUtf8;
  // Draws the contents inside the dialog's Dear ImGui window, once a frame; returns kDialogOpen to keep the dialog
  // open, or the answer (0 or more) that closes it.
  std::function<int()> contents;
  // Not kDialogOpen: the title bar has a close box, which answers this.
  int closeBoxAnswer = kDialogOpen;
};

// Opens the dialog (the window is shown first if it is still hidden); false without a window, or when another
// dialog is open.
bool OpenModalDialog(ModalDialog dialog);
bool ModalDialogOpen();
// The answer of the dialog that closed last; kDialogOpen while one is open.
int ModalDialogAnswer();
// Closes the open dialog with `answer`, as if its contents had returned it.
void CloseModalDialog(int answer);

// For the contents. The keys a dialog reads, pressed since the previous frame (the window records them as they
// arrive, so a press and release between two frames still counts).
enum class DialogKey { Return, Escape, Tab, BackTab, Left, Right, Space, Up, Down, Home, End, PageUp, PageDown };
bool DialogKeyPressed(DialogKey key);

struct DialogButton {
  std::string textUtf8;
  int answer = 0;
};
// A centred row of buttons, the focused one drawn as the default button: Tab and the arrow keys move the focus,
// Return and Space press the focused button, Escape answers `escapeAnswer` (while a text field of the dialog has
// the keyboard, the arrows and Space are the field's). Returns the answer of the button pressed (or clicked), else
// kDialogOpen.
int DialogButtonRow(const std::vector<DialogButton>& buttons, int escapeAnswer, int& focused);
