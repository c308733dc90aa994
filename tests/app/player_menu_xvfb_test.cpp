// The player's menu in a real window on a virtual X display, chosen with the pointer through xdotool: its header in
// the 640-pixel bar's overflow menu, its five items, and one step back that puts the previous page's picture up.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "support/game_fixture.h"
#include "support/x_display.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kRed = 0xff0000, kBlue = 0x0000ff;

// The pixels below the bar that are not the picture's colour: a menu drawn over it.
ShotRect NotPictureBelow(const Picture& shot, int bar, uint32_t picture) {
  return PixelsOtherThan(shot, picture, {0, bar, shot.width - 1, shot.height - 1});
}

// Bands of rows holding light pixels (text, greyed text too) inside the rectangle: one for each item of a menu.
int TextRows(const Picture& shot, const ShotRect& r) {
  int rows = 0;
  bool inText = false;
  for (int y = r.top; y <= r.bottom; ++y) {
    bool light = false;
    for (int x = r.left; x <= r.right && !light; ++x) light = (shot.At(x, y) & 0xff) > 100 && (shot.At(x, y) >> 16) > 100;
    if (light && !inText) ++rows;
    inText = light;
  }
  return rows;
}

// The x of the last header's text: the rightmost light pixel of the bar.
int LastHeaderRight(const Picture& shot, int bar) {
  int right = -1;
  for (int y = 0; y < bar; ++y)
    for (int x = 0; x < shot.width; ++x)
      if ((shot.At(x, y) & 0xff) > 150) right = std::max(right, x);
  return right;
}

class PlayerMenuWindow {
public:
  explicit PlayerMenuWindow(GameFolder& game) : game(game), display(game.Path(".run/xvfb.log")) {}

  template <typename Done>
  bool Poll(Done done) {
    auto end = Clock::now() + std::chrono::seconds(45);  // a loaded machine running the sanitized engine
    while (Clock::now() < end) {
      if (FindEngineWindow(display.name, window) && ShootWindow(display.name, window, game.Path(".run/w.xwd"), shot) &&
          shot.height > 480) {
        bar = shot.height - 480;
        if (done()) return true;
      }
      ::usleep(50000);
    }
    return false;
  }
  bool Shows(uint32_t colour) { return shot.At(320, bar + 240) == colour; }

  GameFolder& game;
  VirtualDisplay display;
  TopWindow window;
  Picture shot;
  int bar = 0;
};

TEST(PlayerMenuUnderXvfb, ItsItemsAreThereAndOneStepBackPutsThePreviousPageUp) {
  if (!XToolsInstalled() || !XdotoolInstalled()) GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed";
  GameFolder game;
  GameFolder saves;
  // Two pages without text, a red one and a blue one, each waiting for a click.
  game.WriteScript("*define\ngame\n*start\nbg #ff0000,1\nclick\nbg #0000ff,1\nclick\nend\n");
  PlayerMenuWindow w(game);
  ASSERT_FALSE(w.display.name.empty()) << "Xvfb did not start";
  pid_t engine = StartEngineOnDisplay(game, w.display, {"--save-dir", saves.dir(), "--time-limit", "90000"});
  ASSERT_GT(engine, 0);
  const std::string& display = w.display.name;

  ASSERT_TRUE(w.Poll([&] { return w.Shows(kRed); })) << game.ReadFile(".run/stderr");
  ClickInWindow(display, w.window, 320, w.bar + 240);
  ASSERT_TRUE(w.Poll([&] { return w.Shows(kBlue); })) << "the click did not reach the second page";

  // In a 640-pixel window the header is in the overflow menu at the bar's end, after the game's own.
  ClickInWindow(display, w.window, LastHeaderRight(w.shot, w.bar) - 2, w.bar / 2);
  ShotRect overflow;
  ASSERT_TRUE(w.Poll([&] { return !(overflow = NotPictureBelow(w.shot, w.bar, kBlue)).Empty(); }))
      << "the overflow menu did not open";
  ASSERT_TRUE(w.Poll([&] {
    overflow = NotPictureBelow(w.shot, w.bar, kBlue);
    return TextRows(w.shot, overflow) == 1;
  })) << "the overflow menu holds more than the player's header";
  ClickInWindow(display, w.window, (overflow.left + overflow.right) / 2, (overflow.top + overflow.bottom) / 2);

  // Its submenu opens beside it: five items, the middle one 前のページに戻る.
  // (Beside the overflow menu, which lies at the window's right edge: to its left.)
  ShotRect submenu;
  ASSERT_TRUE(w.Poll([&] {
    ShotRect both = NotPictureBelow(w.shot, w.bar, kBlue);
    submenu = {both.left, both.top, overflow.left - 2, both.bottom};
    return !submenu.Empty() && TextRows(w.shot, submenu) == 5;
  })) << "no submenu of five items opened";
  ClickInWindow(display, w.window, (submenu.left + submenu.right) / 2, (submenu.top + submenu.bottom) / 2);
  EXPECT_TRUE(w.Poll([&] { return w.Shows(kRed) && NotPictureBelow(w.shot, w.bar, kRed).Empty(); }))
      << "the step back did not put the red page up again";

  // The page is played again from there: two clicks reach the end. (Each click somewhere else: xdotool waits long
  // for a pointer that does not move.)
  ClickInWindow(display, w.window, 300, w.bar + 200);
  ASSERT_TRUE(w.Poll([&] { return w.Shows(kBlue); }));
  ClickInWindow(display, w.window, 340, w.bar + 280);
  int status = WaitForExit(engine);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << game.ReadFile(".run/stderr");
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.ReadFile(".run/stderr");
}

}  // namespace
