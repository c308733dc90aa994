// Message boxes shared by errors, script commands and confirmations.
#include "app/message_box.h"

#include <cstdio>

#include "app/event_runner.h"
#include "app/run_options.h"
#include "platform/codepage.h"

bool ShowHostMessageBox(std::string_view titleSjis, std::string_view textSjis, MessageBoxButtons buttons,
                    MessageBoxIcon icon) {
  std::string title = SjisToUtf8(titleSjis);
  std::string text = SjisToUtf8(textSjis);
  BoxAnswer answer;
  bool scripted = TakeAnswerLine(answer);
  if (runOptions.headless || scripted || EventRunnerActive()) {
    std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
    if (!scripted) return true;
    return answer == BoxAnswer::Yes || answer == BoxAnswer::Ok;
  }
  return ShowPlatformMessageBox(title, text, buttons, icon);
}
