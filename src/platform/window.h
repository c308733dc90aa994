// The main window: an SDL window showing the game picture, or nothing in headless runs.
#pragma once

#include <cstdint>
#include <string_view>

// Opens the window (not in headless runs); false when no display can be used.
bool OpenMainWindow(int width, int height);
void CloseMainWindow();
// Turns SDL events into window messages on the engine's queue.
void PollPlatformEvents();
// The caption, Shift-JIS.
void SetWindowCaption(std::string_view sjis);
void ResizeMainWindow(int width, int height);
// The picture the window shows: 24-bit, bottom-up, blue-green-red, rows padded to 4 bytes.
void PresentScreenPicture(const uint8_t* bgrBottomUp, int width, int height);

enum class MessageBoxButtons { Ok, YesNo, OkCancel };
enum class MessageBoxIcon { Information, Question, Stop };
// A modal box; returns true for Yes or OK. Texts are UTF-8.
bool ShowPlatformMessageBox(std::string_view titleUtf8, std::string_view textUtf8, MessageBoxButtons buttons,
                            MessageBoxIcon icon);
