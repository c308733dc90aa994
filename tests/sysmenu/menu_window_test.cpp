// The system menu in a real window on a virtual X display, opened by a real right click and used by real clicks.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "support/x_display.h"
#include "sysmenu_helpers.h"

namespace {

using Clock = std::chrono::steady_clock;

// Polls until the text log holds the line, for at most `seconds` (a loaded machine with a cold font cache is slow).
bool WaitForLogLine(const GameFolder& game, const std::string& utf8, int seconds) {
  auto until = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < until) {
    std::istringstream log(game.ReadFile(".run/text.log"));
    for (std::string line; std::getline(log, line);) {
      if (line == utf8) return true;
    }
    ::usleep(50000);
  }
  return false;
}

TEST(SystemMenuWindow, ARealRightClickOpensTheMenuAndRealClicksSaveFromIt) {
  if (!XToolsInstalled() || !XdotoolInstalled()) {
    GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed (tools/setup-debian installs them)";
  }
  GameFolder game;
  VirtualDisplay display(game.Path(".run/xvfb.log"));
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  game.WriteScript(Game(kMenu, "あいう@\nmov %2,1\nend\n"));
  // The event lines only hold the engine in its waits: each new wait (the menu, the slot menu, the question)
  // drops the rest of one, and the input comes from the X server.
  std::string holds;
  for (int i = 0; i < 8; ++i) holds += "wait 50000\n";
  game.WriteFile(".run/events.txt", holds);
  pid_t engine = StartEngineOnDisplay(game, display,
                                      {"--events", game.Path(".run/events.txt"), "--text-log", game.Path(".run/text.log"),
                                       "--dump-vars", game.Path(".run/vars.txt"), "--save-dir", game.Path(".run"),
                                       "--time-limit", "100000"});
  ASSERT_GT(engine, 0);

  TopWindow window;
  ASSERT_TRUE(WaitForLogLine(game, "あいう@", 30)) << game.ReadFile(".run/stderr");
  ASSERT_TRUE(FindEngineWindow(display.name, window));
  const int bar = window.height - 480;  // the game picture lies under the menu bar
  ASSERT_GE(bar, 0);
  auto press = [&](int x, int y, int button) {
    ::usleep(300000);  // the engine has entered the wait the line before opened
    RunCommand("DISPLAY=" + display.name + " xdotool mousemove --window " + window.id + " " + std::to_string(x) + " " +
            std::to_string(y + bar) + " click " + std::to_string(button));
  };
  press(300, 300, 3);
  press(300, 198 + 28 * kSave, 1);
  ASSERT_TRUE(WaitForLogLine(game, "＜セーブ＞", 20)) << "the menu did not take the save entry\n"
                                                      << game.ReadFile(".run/text.log");
  press(300, 166 + 28 * 2, 1);
  ASSERT_TRUE(WaitForLogLine(game, "しおり３にセーブします。よろしいですか？", 20)) << game.ReadFile(".run/text.log");
  press(230, 280, 1);
  // Back in the click wait: the next click ends it and the script ends the run.
  auto until = Clock::now() + std::chrono::seconds(20);
  while (!game.Exists(".run/save3.dat") && Clock::now() < until) ::usleep(50000);
  EXPECT_TRUE(game.Exists(".run/save3.dat"));
  press(300, 100, 1);

  int status = WaitForExit(engine);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << game.ReadFile(".run/stderr");
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.ReadFile(".run/stderr");
  EXPECT_NE(game.ReadFile(".run/vars.txt").find("%2=1"), std::string::npos);
}

}  // namespace
