// The input prompt in a real window on a virtual X display: the dialog appears over the picture, xdotool types
// into it as a keyboard would (Japanese included), and Return stores the text.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/game_fixture.h"
#include "support/x_display.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kWhite = 0xffffff;
// Everything a loaded machine may take to show a window or a change in it.
constexpr auto kShowLimit = std::chrono::seconds(20);

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Empty() const { return right < left; }
};

// What is not the game's white picture below the menu bar: the dialog. Empty until the white picture is up.
Box DialogIn(const Picture& shot) {
  int bar = 0;
  while (bar < shot.height && bar < 40 && shot.At(shot.width / 2, bar) != kWhite) ++bar;
  Box box;
  if (bar == 0 || bar + 5 >= shot.height || shot.At(5, bar + 5) != kWhite) return box;
  for (int y = bar; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (shot.At(x, y) == kWhite) continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

TEST(InputDialogUnderXvfb, TextTypedIntoTheDialogIsStored) {
  if (!XToolsInstalled() || !XdotoolInstalled()) {
    GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed (tools/setup-debian installs them)";
  }
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nbg white,1\ninputstr $1,\"名前は？\",40,0\nmov %1,1\nend\n");
  VirtualDisplay display(game.Path(".run/xvfb.log"));
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  // No event file: the dialog is the window's own.
  pid_t engine = StartEngineOnDisplay(game, display, {"--dump-vars", game.Path("vars.txt"), "--time-limit", "60000"});
  ASSERT_GT(engine, 0);

  TopWindow window;
  Picture shot;
  Box box;
  // Wait for a frame that shows the whole dialog.
  for (auto end = Clock::now() + kShowLimit; Clock::now() < end; ::usleep(50000)) {
    if (!FindEngineWindow(display.name, window) || !ShootWindow(display.name, window, game.Path(".run/w.xwd"), shot)) {
      continue;
    }
    box = DialogIn(shot);
    if (box.right - box.left > 150 && box.bottom - box.top > 40) break;
  }
  ASSERT_FALSE(box.Empty()) << "no dialog appeared\n" << game.ReadFile(".run/stderr");
  // Xvfb without a window manager gives the keyboard to the window under the pointer.
  MovePointerInWindow(display.name, window, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
  ::usleep(300000);  // the field takes the focus within the dialog's first frames
  RunCommand("DISPLAY=" + display.name + " xdotool type --delay 60 'Quorin 42' 2>/dev/null");
  // The keyboard lacks the kanji: bound to spare keys for good, they arrive however late the window reads the map.
  ASSERT_TRUE(MapSpareKeys(display.name, {0x10065e5, 0x100672c}));
  ::usleep(300000);
  PressKey(display.name, "U65E5");
  PressKey(display.name, "U672C");
  ::usleep(300000);
  PressKey(display.name, "Return");

  int status = WaitForExit(engine);
  std::string err = game.ReadFile(".run/stderr");
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << err;
  EXPECT_EQ(WEXITSTATUS(status), 0) << err;
  std::string vars = game.ReadFile("vars.txt");
  EXPECT_NE(vars.find("$1=Quorin 42日本\n"), std::string::npos) << "typed through the window's text input, stored as "
                                                                 "Shift-JIS\n" << vars << err;
  EXPECT_NE(vars.find("%1=1\n"), std::string::npos) << vars;
}

// The field of textfield over the picture: it holds the variable's text with the caret after it, Escape empties
// it, and Tab leaves it with the result 1.
TEST(InputDialogUnderXvfb, TheTextFieldTakesTypingEscapeAndTab) {
  if (!XToolsInstalled() || !XdotoolInstalled()) {
    GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed (tools/setup-debian installs them)";
  }
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nbg white,1\nmov $1,\"start\"\ntextfield $1,100,100,300,130,12,24,0\n"
                   "getret %1\nend\n");
  VirtualDisplay display(game.Path(".run/xvfb.log"));
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  pid_t engine = StartEngineOnDisplay(game, display, {"--dump-vars", game.Path("vars.txt"), "--time-limit", "60000"});
  ASSERT_GT(engine, 0);
  TopWindow window;
  Picture shot;
  Box field;
  for (auto end = Clock::now() + kShowLimit; Clock::now() < end; ::usleep(50000)) {
    if (!FindEngineWindow(display.name, window) || !ShootWindow(display.name, window, game.Path(".run/w.xwd"), shot)) {
      continue;
    }
    field = DialogIn(shot);
    if (field.right - field.left > 150) break;
  }
  ASSERT_FALSE(field.Empty()) << "no field appeared\n" << game.ReadFile(".run/stderr");
  MovePointerInWindow(display.name, window, 400, 300);  // on the picture, away from the field
  ::usleep(300000);
  RunCommand("DISPLAY=" + display.name + " xdotool type --delay 60 'ab' 2>/dev/null");
  ::usleep(300000);
  PressKey(display.name, "Escape");
  ::usleep(300000);
  RunCommand("DISPLAY=" + display.name + " xdotool type --delay 60 'cd' 2>/dev/null");
  ::usleep(300000);
  PressKey(display.name, "Tab");

  int status = WaitForExit(engine);
  std::string err = game.ReadFile(".run/stderr");
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << err;
  std::string vars = game.ReadFile("vars.txt");
  EXPECT_NE(vars.find("$1=cd\n"), std::string::npos) << vars << err;
  EXPECT_NE(vars.find("%1=1\n"), std::string::npos) << vars;
}

}  // namespace
