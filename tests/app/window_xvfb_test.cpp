// The real window on a virtual X display: its size, the menu bar in a screenshot, and full screen and back.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/game_fixture.h"
#include "support/movie_files.h"
#include "support/x_display.h"

namespace {

// True until 14 s have passed since `start`, a second before the first timed event of either test.
bool BeforeFirstEvent(std::chrono::steady_clock::time_point start) {
  return std::chrono::steady_clock::now() - start < std::chrono::seconds(14);
}

// The engine on the display, with the folder's events file, a 30 s limit and its stderr kept in the folder.
pid_t StartEngine(const GameFolder& game, const VirtualDisplay& display, const std::vector<std::string>& extraArgs = {}) {
  std::vector<std::string> args = {"--events", game.Path(".run/events.txt"), "--time-limit", "30000"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  return StartEngineOnDisplay(game, display, args);
}

// Screenshots until the first frame with the bar is up (a window that is mapped but not yet drawn is black).
// A loaded machine with a cold font cache can take seconds to get there: the first timed event leaves 15 s.
bool WaitForMenuBarDrawn(const std::string& display, const GameFolder& game, std::chrono::steady_clock::time_point start,
                         TopWindow& window, Picture& shot) {
  bool drawn = false;
  while (!drawn && BeforeFirstEvent(start)) {
    ::usleep(50000);
    if (!FindEngineWindow(display, window)) continue;
    if (!ShootWindow(display, window, game.Path(".run/window.xwd"), shot)) continue;
    for (int x = 0; x < shot.width && !drawn; ++x) drawn = shot.At(x, 0) != 0;
  }
  return drawn;
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST(WindowUnderXvfb, ShowsTheGameSizeUnderTheMenuBarAndSwitchesFullScreen) {
  if (!XToolsInstalled()) {
    GTEST_SKIP() << "Xvfb, xwd or xwininfo is not installed (tools/setup-debian installs them)";
  }
  GameFolder game;
  VirtualDisplay display(game.Path(".run/xvfb.log"));
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  // The script waits for clicks and records the full-screen state after each; the timed events switch full
  // screen and back through the menu and through Alt+Enter, well after the screenshot below.
  game.WriteScript("*define\ngame\n*start\nclick\nisfull %1\nclick\nisfull %2\nclick\nisfull %3\nend\n");
  game.WriteFile(".run/events.txt",
                 "after 15000 menu FULL\nafter 300 click\n"
                 "after 300 hold alt\nafter 0 key return\nafter 0 release alt\nafter 300 click\n"
                 "after 300 hold alt\nafter 0 key return\nafter 0 release alt\nafter 300 click\n");
  auto start = std::chrono::steady_clock::now();
  pid_t engine = StartEngine(game, display, {"--dump-vars", game.Path(".run/vars.txt")});
  ASSERT_GT(engine, 0);

  TopWindow window;
  Picture shot;
  bool drawn = WaitForMenuBarDrawn(display.name, game, start, window, shot);
  ASSERT_TRUE(drawn) << "no window with a menu bar appeared; last window " << window.id << " " << window.width << "x"
                     << window.height << ", screenshot " << shot.width << "x" << shot.height << "\n"
                     << game.ReadFile(".run/stderr");

  // The client area: the game's 640 x 480 at the bottom, all black while no picture exists, under a bar.
  EXPECT_EQ(shot.width, 640);
  ASSERT_GT(shot.height, 480);
  EXPECT_LE(shot.height, 480 + 40);
  int barHeight = shot.height - 480;
  bool pictureBlack = true;
  for (int y = barHeight; y < shot.height && pictureBlack; ++y) {
    for (int x = 0; x < shot.width && pictureBlack; ++x) pictureBlack = shot.At(x, y) == 0;
  }
  EXPECT_TRUE(pictureBlack);
  std::set<uint32_t> barColours;
  int barPixelsNotBlack = 0;
  for (int y = 0; y < barHeight; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      barColours.insert(shot.At(x, y));
      barPixelsNotBlack += shot.At(x, y) != 0;
    }
  }
  // The bar's background fills it, and its item texts add further shades.
  EXPECT_GT(barPixelsNotBlack, shot.width * barHeight / 2);
  EXPECT_GE(barColours.size(), 3u);

  int status = WaitForExit(engine);
  ASSERT_NE(status, -1) << "the engine did not end";
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status) << "\n" << game.ReadFile(".run/stderr");
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.ReadFile(".run/stderr");
  // Full screen after FULL, windowed after the first Alt+Enter, full screen after the second.
  EXPECT_EQ(game.ReadFile(".run/vars.txt"), "%1=1\n%3=1\n");
}

TEST(WindowUnderXvfb, DeletemenuLeavesTheWindowTheGameSizeWithTheScriptsCaption) {
  if (!XToolsInstalled()) GTEST_SKIP() << "Xvfb, xwd or xwininfo is not installed";
  GameFolder game;
  VirtualDisplay display(game.Path(".run/xvfb.log"));
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  game.WriteScript(";mode400\n*define\ndeletemenu\ncaption \"題名 A\"\ngame\n*start\nclick\nend\n");
  game.WriteFile(".run/events.txt", "after 15000 click\n");
  auto start = std::chrono::steady_clock::now();
  pid_t engine = StartEngine(game, display);
  ASSERT_GT(engine, 0);
  // Shown at the size of the ;mode400 header, with no room for a bar.
  // The Shift-JIS caption reaches the window manager as UTF-8 (the define block sets it after the sizing).
  TopWindow window;
  bool sized = false;
  bool captioned = false;
  while (!(sized && captioned) && BeforeFirstEvent(start)) {
    ::usleep(50000);
    if (!FindEngineWindow(display.name, window)) continue;
    sized = window.width == 400 && window.height == 300;
    captioned = window.line.find("\"題名 A\"") != std::string::npos;
  }
  EXPECT_TRUE(sized) << window.width << "x" << window.height;
  EXPECT_TRUE(captioned) << window.line;
  int status = WaitForExit(engine);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << game.ReadFile(".run/stderr");
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.ReadFile(".run/stderr");
}

TEST(WindowUnderXvfb, TheTraceOfAWindowRunListsItsStatements) {
  if (!XToolsInstalled()) GTEST_SKIP() << "Xvfb, xwd or xwininfo is not installed";
  GameFolder game;
  VirtualDisplay display(game.Path(".run/xvfb.log"));
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  game.WriteScript("*define\ngame\n*start\nmov %0,1\nclick\nend\n");
  game.WriteFile(".run/events.txt", "click\n");
  pid_t engine = StartEngine(game, display, {"--trace", game.Path("trace.txt")});
  ASSERT_GT(engine, 0);
  int status = WaitForExit(engine);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << game.ReadFile(".run/stderr");
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.ReadFile(".run/stderr");
  EXPECT_EQ(game.ReadFile("trace.txt"), "0.txt:2: game\n0.txt:4: mov %0,1\n0.txt:5: click\n0.txt:6: end\n");
}

TEST(WindowUnderXvfb, OneClickOnTheCloseBoxAsksOnce) {
  if (!XToolsInstalled()) GTEST_SKIP() << "Xvfb, xwd or xwininfo is not installed";
  GameFolder game;
  VirtualDisplay display(game.Path(".run/xvfb.log"));
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  // The script never waits for the player, so the event lines are only taken by the close box: the first box is
  // answered No, and a second box would take the Yes it gets when no answer line is next.
  game.WriteScript("*define\ngame\n*start\n*loop\nwait 100\ngoto *loop\n");
  game.WriteFile(".run/events.txt", "answer no\nafter 1500 quit\n");
  auto start = std::chrono::steady_clock::now();
  pid_t engine = StartEngine(game, display);
  ASSERT_GT(engine, 0);
  TopWindow window;
  Picture shot;
  ASSERT_TRUE(WaitForMenuBarDrawn(display.name, game, start, window, shot)) << "no window appeared";
  ASSERT_TRUE(SendDeleteWindow(display.name, window));
  int status = WaitForExit(engine);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << game.ReadFile(".run/stderr");
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(CountOf(game.ReadFile(".run/stderr"), "終了確認\n終了しますか？\n"), 1u) << game.ReadFile(".run/stderr");
}

TEST(WindowUnderXvfb, AMovieIsDrawnInItsRectangleOverTheGamePicture) {
  if (!XToolsInstalled()) GTEST_SKIP() << "Xvfb, xwd or xwininfo is not installed";
  GameFolder game;
  VirtualDisplay display(game.Path(".run/xvfb.log"));
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  AviSpec spec;
  spec.frames = {Solid(0xff0000)};
  game.WriteFile("m.avi", AviBytes(spec));
  // The movie loops while the script never waits for the player; the close box ends the run.
  game.WriteScript("*define\ngame\n*start\nbg white,1\nmovie \"m.avi\",async,loop,pos,100,100,200,100\n"
                   "*loop\nwait 100\ngoto *loop\n");
  game.WriteFile(".run/events.txt", "");
  auto start = std::chrono::steady_clock::now();
  pid_t engine = StartEngine(game, display);
  ASSERT_GT(engine, 0);
  TopWindow window;
  Picture shot;
  bool shown = false;
  int bar = 0;
  while (!shown && BeforeFirstEvent(start)) {
    ::usleep(50000);
    if (!FindEngineWindow(display.name, window)) continue;
    if (!ShootWindow(display.name, window, game.Path(".run/window.xwd"), shot) || shot.height <= 480) continue;
    bar = shot.height - 480;
    shown = shot.At(200, bar + 150) == 0xff0000;
  }
  ASSERT_TRUE(shown) << "the movie did not appear; " << shot.width << "x" << shot.height;
  // Inside the rectangle the video, around it the game picture.
  EXPECT_EQ(shot.At(100, bar + 100), 0xff0000u);
  EXPECT_EQ(shot.At(299, bar + 199), 0xff0000u);
  EXPECT_EQ(shot.At(99, bar + 150), 0xffffffu);
  EXPECT_EQ(shot.At(300, bar + 150), 0xffffffu);
  EXPECT_EQ(shot.At(200, bar + 200), 0xffffffu);
  ASSERT_TRUE(SendDeleteWindow(display.name, window));
  int status = WaitForExit(engine);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << game.ReadFile(".run/stderr");
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.ReadFile(".run/stderr");
}

// A command plug-in draws into the display buffer and shows it; while it runs and handles the window's messages,
// its picture stays in the window, and the close box stops it.
TEST(WindowUnderXvfb, APluginsPictureReachesTheWindowAndStaysWhileItRuns) {
  if (!XToolsInstalled()) GTEST_SKIP() << "Xvfb, xwd or xwininfo is not installed";
  GameFolder game;
  VirtualDisplay display(game.Path(".run/xvfb.log"));
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  std::filesystem::copy_file(PROBE_PLUGIN, game.Path("probe.so"));
  game.WriteScript("*define\ngame\n*start\nexec_dll \"probe.dll/fill 0 255 0;refresh;events 20000\"\nend\n");
  game.WriteFile(".run/events.txt", "");
  auto start = std::chrono::steady_clock::now();
  pid_t engine = StartEngine(game, display);
  ASSERT_GT(engine, 0);
  TopWindow window;
  Picture shot;
  bool shown = false;
  while (!shown && BeforeFirstEvent(start)) {
    ::usleep(50000);
    if (!FindEngineWindow(display.name, window)) continue;
    if (!ShootWindow(display.name, window, game.Path(".run/window.xwd"), shot) || shot.height <= 480) continue;
    int bar = shot.height - 480;
    shown = shot.At(0, bar) == 0x00ff00 && shot.At(639, shot.height - 1) == 0x00ff00;
  }
  ASSERT_TRUE(shown) << "the plug-in's picture did not appear; " << shot.width << "x" << shot.height;
  ASSERT_TRUE(SendDeleteWindow(display.name, window));
  int status = WaitForExit(engine);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << game.ReadFile(".run/stderr");
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.ReadFile(".run/stderr");
  std::string log = game.ReadFile("probe_log.txt");
  EXPECT_EQ(log.substr(0, 7), "events:") << log;
  EXPECT_NE(log.find(",1\n"), std::string::npos) << "QuorDoEvents said the engine was shutting down: " << log;
}

}  // namespace
