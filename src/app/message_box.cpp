// Message boxes shared by errors, script commands and confirmations.
#include "app/message_box.h"

#include <cstdio>

#include "app/event_runner.h"
#include "app/pump.h"
#include "app/run_options.h"
#include "platform/codepage.h"
#include "platform/message_boxes.h"
#include "text/self_voicing.h"

bool ShowWindowMessageBox(std::string_view titleUtf8, std::string_view textUtf8, MessageBoxButtons buttons,
                          MessageBoxIcon icon) {
  if (OpenMessageBoxDialog(titleUtf8, textUtf8, buttons, icon)) return RunModalDialog() == 1;
  return ShowDesktopMessageBox(titleUtf8, textUtf8, buttons, icon);
}

bool ShowHostMessageBox(std::string_view titleSjis, std::string_view textSjis, MessageBoxButtons buttons,
                    MessageBoxIcon icon) {
  std::string title = SjisToUtf8(titleSjis);
  std::string text = SjisToUtf8(textSjis);
  // A player who cannot see the box hears what it asks.
  SpeakNotice(text);
  BoxAnswer answer;
  bool scripted = TakeAnswerLine(answer);
  if (runOptions.headless || scripted || EventRunnerActive()) {
    std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
    if (!scripted) return true;
    return answer == BoxAnswer::Yes || answer == BoxAnswer::Ok;
  }
  // The desktop's box, before the game window exists, may not draw Japanese: the terminal gets the text too.
  if (!MainWindowOpen()) {
    std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
  }
  return ShowWindowMessageBox(title, text, buttons, icon);
}
