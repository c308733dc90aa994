// The input prompt in a real window on a virtual X display: the dialog appears over the picture, xdotool types
// into it as a keyboard would (Japanese included), and Return stores the text.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/game_fixture.h"
#include "support/x_display.h"

namespace {

constexpr uint32_t kWhite = 0xffffff;

// Waits for what is drawn over the game's white picture to reach the given size; what it covers then.
ShotRect WaitForDrawing(WindowSession& s, int width, int height) {
  ShotRect drawn;
  s.Poll([&] {
    if (s.bar == 0 || s.bar + 5 >= s.shot.height || s.shot.At(5, s.bar + 5) != kWhite) return false;  // no picture yet
    drawn = s.OverPicture(s.PictureArea());
    return drawn.right - drawn.left > width && drawn.bottom - drawn.top > height;
  });
  return drawn;
}

void Type(const WindowSession& s, const std::string& text) {
  RunCommand("DISPLAY=" + s.display.name + " xdotool type --delay 60 '" + text + "' 2>/dev/null");
}

int ExitStatus(const WindowSession& s) {
  int status = WaitForExit(s.engine);
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InputDialogUnderXvfb, TextTypedIntoTheDialogIsStored) {
  if (!XToolsInstalled() || !XdotoolInstalled()) {
    GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed (tools/setup-debian installs them)";
  }
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nbg white,1\ninputstr $1,\"名前は？\",40,0\nmov %1,1\nend\n");
  WindowSession s(game, kWhite);
  // No event file: the dialog is the window's own.
  ASSERT_TRUE(s.Start({"--dump-vars", game.Path("vars.txt"), "--time-limit", "60000"})) << "Xvfb did not start";
  ShotRect box = WaitForDrawing(s, 150, 40);
  ASSERT_FALSE(box.Empty()) << "no dialog appeared\n" << game.ReadFile(".run/stderr");
  // Xvfb without a window manager gives the keyboard to the window under the pointer.
  MovePointerInWindow(s.display.name, s.window, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
  ::usleep(300000);  // the field takes the focus within the dialog's first frames
  Type(s, "Quorin 42");
  // The keyboard lacks the kanji: bound to spare keys for good, they arrive however late the window reads the map.
  ASSERT_TRUE(MapSpareKeys(s.display.name, {0x10065e5, 0x100672c}));
  ::usleep(300000);
  PressKey(s.display.name, "U65E5");
  PressKey(s.display.name, "U672C");
  PressKey(s.display.name, "Return");

  int status = ExitStatus(s);
  std::string err = game.ReadFile(".run/stderr");
  EXPECT_EQ(status, 0) << err;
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
  WindowSession s(game, kWhite);
  ASSERT_TRUE(s.Start({"--dump-vars", game.Path("vars.txt"), "--time-limit", "60000"})) << "Xvfb did not start";
  ASSERT_FALSE(WaitForDrawing(s, 150, 0).Empty()) << "no field appeared\n" << game.ReadFile(".run/stderr");
  MovePointerInWindow(s.display.name, s.window, 400, 300);  // on the picture, away from the field
  ::usleep(300000);
  Type(s, "ab");
  ::usleep(300000);
  PressKey(s.display.name, "Escape");
  ::usleep(300000);
  Type(s, "cd");
  ::usleep(300000);
  PressKey(s.display.name, "Tab");

  int status = ExitStatus(s);
  std::string err = game.ReadFile(".run/stderr");
  EXPECT_NE(status, -1) << err;
  std::string vars = game.ReadFile("vars.txt");
  EXPECT_NE(vars.find("$1=cd\n"), std::string::npos) << vars << err;
  EXPECT_NE(vars.find("%1=1\n"), std::string::npos) << vars;
}

}  // namespace
