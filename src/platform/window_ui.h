// Inside the platform: what the window and the things it draws over the picture (the menu bar, the dialogs) ask of
// one another.
#pragma once

#include <string>

#include "platform/modal_dialog.h"

// The dialog's part of a Dear ImGui frame; the dialog closes there when its contents answer.
void DrawModalDialogFrame();
// The open dialog's texts (for the font's glyph set); empty without one.
std::string ModalDialogTexts();
// A key press that arrived while a dialog is open; the presses are read by the next frame and then cleared.
void NoteDialogKey(DialogKey key);
void ClearDialogKeys();
void ForgetModalDialog();  // the window is closing

// The debug panel's part of a frame; whether a pointer position (window coordinates) lies on it as the last frame
// drew it; the window is closing.
void DrawDebugPanelFrame();
bool DebugPanelContains(int x, int y);
void ForgetDebugPanel();

// The window's side: shows it when still hidden, and draws frames until the user interface has settled.
void ShowMainWindowForDialog();
void RequestInterfaceFrames();
