// The main window: an SDL window showing the game picture, or nothing in headless runs.
#pragma once

#include <string_view>

// Opens the window (not in headless runs); false when no display can be used.
bool OpenMainWindow(int width, int height);
void CloseMainWindow();
// Turns SDL events into window messages on the engine's queue.
void PollPlatformEvents();
// The caption, Shift-JIS.
void SetWindowCaption(std::string_view sjis);
void ResizeMainWindow(int width, int height);

enum class MessageBoxButtons { Ok, YesNo, OkCancel };
enum class MessageBoxIcon { Information, Question, Stop };
// A modal box; returns true for Yes or OK. Texts are UTF-8.
bool ShowPlatformMessageBox(std::string_view titleUtf8, std::string_view textUtf8, MessageBoxButtons buttons,
                            MessageBoxIcon icon);
