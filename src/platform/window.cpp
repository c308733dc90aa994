// The main window. The real window arrives with the window procedure; until then runs have no window.
#include "platform/window.h"

bool OpenMainWindow(int width, int height) { return true; }
void CloseMainWindow() {}
void PollPlatformEvents() {}
void SetWindowCaption(std::string_view sjis) {}
void ResizeMainWindow(int width, int height) {}
void PresentScreenPicture(const uint8_t* bgrBottomUp, int width, int height) {}

bool ShowPlatformMessageBox(std::string_view titleUtf8, std::string_view textUtf8, MessageBoxButtons buttons,
                            MessageBoxIcon icon) {
  return true;
}
