// The debug panel and a settings dialog in the real window on a virtual X display, driven by xdotool: d opens the
// panel, its step box stops the script after each command, and a dialog opened from the menu bar changes a volume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "support/x_display.h"

namespace {

constexpr uint32_t kWhite = 0xffffff;
// The panel's step box: below its title bar (the 12-pixel font with the bar's padding) and the window's padding.
constexpr int kStepBoxX = 17;
constexpr int kStepBoxY = 38;

// The middle of the picture, away from the panel along its bottom edge, and the panel's corner.
ShotRect Middle(const WindowSession& s) {
  return {s.shot.width / 4, s.bar + 20, s.shot.width * 3 / 4, s.bar + (s.shot.height - s.bar) * 2 / 3};
}
ShotRect BottomLeft(const WindowSession& s) { return {0, s.shot.height - 60, 60, s.shot.height - 1}; }

bool ToolsForInput() { return XToolsInstalled() && XdotoolInstalled(); }

TEST(DebugWindowUnderXvfb, OpensWithDAndStepsOneStatementAtATime) {
  if (!ToolsForInput()) GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed (tools/setup-debian installs them)";
  GameFolder game;
  game.WriteScript("*define\ndebuglog 1\ngame\n*start\nbg white,1\nclick\nmov %1,1\nmov %2,1\n"
                   "*loop\nwait 100\ngoto *loop\n");
  WindowSession s(game, kWhite);
  ASSERT_TRUE(s.Start({"--dump-vars", game.Path(".run/vars.txt"), "--time-limit", "90000"})) << "Xvfb did not start";
  ASSERT_TRUE(s.WaitForPicture()) << game.ReadFile(".run/stderr");
  const std::string& display = s.display.name;

  MovePointerInWindow(display, s.window, s.shot.width / 2, s.bar + 100);
  PressKey(display, "d");
  ShotRect panel;
  ASSERT_TRUE(s.Poll([&] { return !(panel = s.OverPicture(BottomLeft(s))).Empty(); }))
      << "d did not open the panel";
  ASSERT_TRUE(s.Poll([&] {
    panel = s.OverPicture(s.PictureArea());
    return panel.right - panel.left > 200 && panel.bottom - panel.top > 80;
  }));
  // The panel lies along the bottom edge and leaves the middle of the picture to the game.
  EXPECT_EQ(panel.left, 0);
  EXPECT_EQ(panel.bottom, s.shot.height - 1);
  EXPECT_TRUE(s.OverPicture(Middle(s)).Empty());

  // Tick the step box; the press is the panel's and does not end the game's click wait.
  const uint32_t unticked = s.shot.At(panel.left + kStepBoxX, panel.top + kStepBoxY);
  ClickInWindow(display, s.window, panel.left + kStepBoxX, panel.top + kStepBoxY);
  ASSERT_TRUE(s.Poll([&] { return s.shot.At(panel.left + kStepBoxX, panel.top + kStepBoxY) != unticked; }))
      << "the step box was not ticked";
  EXPECT_TRUE(s.OverPicture(Middle(s)).Empty()) << "the press on the panel reached the game";

  // The click ends the click wait; the step box stops the script after that command.
  ClickInWindow(display, s.window, s.shot.width / 2, s.bar + 100);
  ShotRect box;
  ASSERT_TRUE(s.Poll([&] { return !(box = s.OverPicture(Middle(s))).Empty(); })) << "no step box";
  ASSERT_TRUE(s.Poll([&] {
    box = s.OverPicture(Middle(s));
    return box.right - box.left > 100 && box.bottom - box.top > 50;
  }));
  MovePointerInWindow(display, s.window, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
  // OK: one statement runs, mov %1,1, and the box comes again before the next.
  PressKey(display, "Return");
  ::usleep(1500000);
  ASSERT_TRUE(s.Poll([&] { return !s.OverPicture(Middle(s)).Empty(); })) << "the box did not come again";
  EXPECT_EQ(s.Stop(), 143) << game.ReadFile(".run/stderr");
  EXPECT_EQ(game.ReadFile(".run/vars.txt"), "%1=1\n");
  std::string log = ToUtf8(game.ReadFile("debuglog.txt"));
  EXPECT_NE(log.find("命令:mov\r\n> mov %1,1\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("mov %2,1"), std::string::npos) << log;
}

TEST(SettingsDialogUnderXvfb, OpensFromTheMenuBarAndChangesAVolume) {
  if (!ToolsForInput()) GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed (tools/setup-debian installs them)";
  GameFolder game;
  // The bar holds the one item, at its left end.
  game.WriteScript("*define\nresetmenu\ninsertmenu \"音量\",DWAVEVOLUME\ngame\n*start\nbg white,1\nclick\n"
                   "getvoicevol %1\ngetsevol %2\n*loop\nwait 100\ngoto *loop\n");
  WindowSession s(game, kWhite);
  ASSERT_TRUE(s.Start({"--dump-vars", game.Path(".run/vars.txt"), "--time-limit", "90000"})) << "Xvfb did not start";
  ASSERT_TRUE(s.WaitForPicture()) << game.ReadFile(".run/stderr");
  const std::string& display = s.display.name;

  ClickInWindow(display, s.window, 12, s.bar / 2);
  ShotRect dialog;
  ASSERT_TRUE(s.Poll([&] {
    dialog = s.OverPicture(s.PictureArea());
    return dialog.right - dialog.left > 120 && dialog.bottom - dialog.top > 150;  // three tall sliders
  })) << "the volume dialog did not open";
  const Picture before = s.shot;
  // End puts the focused voice slider at the bottom: silent.
  MovePointerInWindow(display, s.window, (dialog.left + dialog.right) / 2, (dialog.top + dialog.bottom) / 2);
  PressKey(display, "End");
  ASSERT_TRUE(s.Poll([&] { return s.shot.rgb != before.rgb; })) << "the slider did not move";
  PressKey(display, "Escape");
  ASSERT_TRUE(s.Poll([&] { return s.OverPicture(s.PictureArea()).Empty(); }))
      << "Escape did not close the dialog";
  ClickInWindow(display, s.window, s.shot.width / 2, s.bar + 100);
  ::usleep(1000000);
  EXPECT_EQ(s.Stop(), 143) << game.ReadFile(".run/stderr");
  EXPECT_EQ(game.ReadFile(".run/vars.txt"), "%2=100\n");  // the voice 0, the effects as they were
}

}  // namespace
