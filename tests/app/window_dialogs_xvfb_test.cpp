// The window as a player meets it on a virtual X display, driven by xdotool: the close box drawn in the window with
// its Japanese text, presses on the menu bar that never reach the game, Escape closing a menu, the overflow menu
// of a narrow window, and SIGTERM ending the run.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/glyph_raster.h"
#include "support/game_fixture.h"
#include "support/x_display.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kWhite = 0xffffff;

bool ToolsForInput() { return XToolsInstalled() && XdotoolInstalled(); }

// --- The close box's text against the engine's own glyphs ---------------------------------------------------------

// A grey picture, for the comparison below.
struct Grey {
  int width = 0, height = 0;
  std::vector<float> v;
  float At(int x, int y) const { return v[size_t(y) * width + x]; }
};

// Each pixel the mean of its 3 x 3 neighbourhood: the two renderers may place a stroke a pixel apart.
Grey Blurred(const Grey& g) {
  Grey out = g;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      float sum = 0;
      int n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (x + dx >= 0 && y + dy >= 0 && x + dx < g.width && y + dy < g.height) sum += g.At(x + dx, y + dy), ++n;
      out.v[size_t(y) * g.width + x] = sum / n;
    }
  }
  return out;
}

// The text drawn by the engine's FreeType renderer with IPA Gothic at `pixels`, one full-width cell a character,
// cut to its ink.
Grey ReferenceText(const std::string& utf8, int pixels) {
  std::string sjis = Utf8ToSjis(utf8);
  GreyBitmap scratch;
  scratch.Resize(static_cast<int>(sjis.size() / 2) * pixels + pixels, pixels * 2);
  for (size_t i = 0; i + 1 < sjis.size(); i += 2) {
    DrawTextUnit(Utf8ToSjis("IPAGothic"), pixels, pixels, sjis.c_str() + i, scratch, static_cast<int>(i / 2) * pixels);
  }
  ShotRect ink{scratch.width, scratch.height, -1, -1};
  for (int y = 0; y < scratch.height; ++y)
    for (int x = 0; x < scratch.width; ++x)
      if (scratch.pixels[size_t(y) * scratch.width + x] > 64) {
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
      }
  Grey g;
  if (ink.Empty()) return g;
  g.width = ink.right - ink.left + 3, g.height = ink.bottom - ink.top + 3;  // a pixel of ground around it
  g.v.assign(size_t(g.width) * g.height, 0);
  for (int y = 0; y + 2 < g.height; ++y)
    for (int x = 0; x + 2 < g.width; ++x)
      g.v[size_t(y + 1) * g.width + x + 1] = scratch.pixels[size_t(y + ink.top) * scratch.width + x + ink.left];
  return Blurred(g);
}

// Light text on the dialog's dark ground: the darkest channel of each pixel (the icon and the buttons' blue stay
// dark).
Grey LightPixels(const Picture& shot, ShotRect area) {
  Grey g;
  g.width = area.right - area.left + 1, g.height = area.bottom - area.top + 1;
  g.v.assign(size_t(g.width) * g.height, 0);
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      uint32_t c = shot.At(x + area.left, y + area.top);
      g.v[size_t(y) * g.width + x] = float(std::min({c >> 16 & 0xff, c >> 8 & 0xff, c & 0xff}));
    }
  }
  return Blurred(g);
}

// How well the reference text matches the dialog somewhere inside it: the best normalised correlation over every
// placement, at the dialog font's 16 pixels and a pixel either side. A box that lacks the glyphs draws fallback
// marks and correlates poorly.
double BestTextMatch(const Grey& screen, const std::string& utf8) {
  double best = -1;
  for (int pixels = 15; pixels <= 17; ++pixels) {
    Grey ref = ReferenceText(utf8, pixels);
    if (ref.width == 0) continue;
    double refMean = 0;
    for (float r : ref.v) refMean += r;
    refMean /= double(ref.v.size());
    double refVar = 0;
    for (float r : ref.v) refVar += (r - refMean) * (r - refMean);
    for (int oy = 0; oy + ref.height <= screen.height; ++oy) {
      for (int ox = 0; ox + ref.width <= screen.width; ++ox) {
        double sum = 0, sumSq = 0, cross = 0;
        for (int y = 0; y < ref.height; ++y) {
          for (int x = 0; x < ref.width; ++x) {
            double s = screen.At(x + ox, y + oy);
            sum += s, sumSq += s * s, cross += s * (ref.At(x, y) - refMean);
          }
        }
        double n = double(ref.v.size());
        double screenVar = sumSq - sum * sum / n;
        if (screenVar <= 0 || refVar <= 0) continue;
        best = std::max(best, cross / std::sqrt(screenVar * refVar));
      }
    }
  }
  return best;
}

class CloseBox : public ::testing::TestWithParam<bool> {};

TEST_P(CloseBox, IsDrawnInTheWindowWithItsJapaneseTextAndAnswersEscapeAndReturn) {
  bool windowManager = GetParam();
  if (!ToolsForInput() || (windowManager && !WindowManagerInstalled())) {
    GTEST_SKIP() << "Xvfb, xwd, xdotool or openbox is not installed (tools/setup-debian installs them)";
  }
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nbg white,1\n*loop\nwait 100\ngoto *loop\n");
  WindowSession session(game, kWhite, windowManager);
  // No event file: the box is the window's own. Without a sound card the start says so in one line at most.
  ASSERT_TRUE(session.Start({"--time-limit", "90000"}, {"SDL_AUDIODRIVER="})) << "Xvfb did not start";
  ASSERT_TRUE(session.WaitForPicture()) << game.ReadFile(".run/stderr");
  const std::string display = session.display.name;

  ASSERT_TRUE(SendDeleteWindow(display, session.window));
  ShotRect box;
  ASSERT_TRUE(session.Poll([&] { return !(box = session.OverPicture(session.PictureArea())).Empty(); }))
      << "no box appeared";
  // Wait for a frame that shows the whole box, then compare its text with the engine's own glyphs.
  ASSERT_TRUE(session.Poll([&] {
    box = session.OverPicture(session.PictureArea());
    return box.right - box.left > 100 && box.bottom - box.top > 50;
  }));
  Grey light = LightPixels(session.shot, box);
  // The box's own texts correlate at about 0.97; fallback marks in their place at 0.5 or less.
  EXPECT_GT(BestTextMatch(light, "終了しますか？"), 0.8);
  EXPECT_GT(BestTextMatch(light, "終了確認"), 0.8);
  // The centre of the box, where the window manager's focus and Xvfb's pointer focus both send the keys.
  MovePointerInWindow(display, session.window, (box.left + box.right) / 2, (box.top + box.bottom) / 2);

  // Escape answers No: the box goes and the game plays on.
  PressKey(display, "Escape");
  ASSERT_TRUE(session.Poll([&] { return session.OverPicture(session.PictureArea()).Empty(); }))
      << "Escape did not close the box";
  EXPECT_EQ(::waitpid(session.engine, nullptr, WNOHANG), 0) << game.ReadFile(".run/stderr");

  // Return presses the default button, はい: the run ends as the game ending does.
  ASSERT_TRUE(SendDeleteWindow(display, session.window));
  ASSERT_TRUE(session.Poll([&] { return !session.OverPicture(session.PictureArea()).Empty(); }));
  PressKey(display, "Return");
  int status = WaitForExit(session.engine);
  std::string err = game.ReadFile(".run/stderr");
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << err;
  EXPECT_EQ(WEXITSTATUS(status), 0) << err;
  // A box in the window is not also printed; the sound library says nothing of its own.
  EXPECT_EQ(err.find("終了しますか"), std::string::npos) << err;
  EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
  EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

INSTANTIATE_TEST_SUITE_P(WindowUnderXvfb, CloseBox, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithWindowManager" : "WithoutWindowManager";
                         });

// --- The menu bar ------------------------------------------------------------------------------------------------

bool SameRows(const Picture& a, const Picture& b, int rows) {
  if (a.width != b.width || a.height < rows || b.height < rows) return false;
  return std::equal(a.rgb.begin(), a.rgb.begin() + size_t(rows) * a.width, b.rgb.begin());
}

// The x of the last header's text: the rightmost light pixel of the bar.
int LastHeaderRight(const Picture& shot, int bar) {
  int right = -1;
  for (int y = 0; y < bar; ++y)
    for (int x = 0; x < shot.width; ++x)
      if ((shot.At(x, y) & 0xff) > 150) right = std::max(right, x);
  return right;
}

// The x of the game's last header's text: the last header's, or, when the bar ends with the narrow overflow header
// (the player's menu is in it in a 640-pixel window), the one before it.
int LastGameHeaderRight(const Picture& shot, int bar) {
  auto lit = [&](int x) {
    for (int y = 0; y < bar; ++y)
      if ((shot.At(x, y) & 0xff) > 150) return true;
    return false;
  };
  int right = LastHeaderRight(shot, bar);
  int left = right;
  // Glyphs of one header lie at most a few pixels apart; headers further.
  for (int gap = 0; left > 0 && gap < 5; --left) gap = lit(left - 1) ? 0 : gap + 1;
  if (right - left > 10) return right;
  for (int x = left; x > 0; --x)
    if (lit(x)) return x;
  return right;
}

TEST(WindowUnderXvfb, PressesOnTheMenuBarOpenItsMenusAndNeverReachTheGame) {
  if (!ToolsForInput()) GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed";
  GameFolder game;
  // Each click that reaches the game ends a click wait and is counted; the second turns the picture black.
  game.WriteScript("*define\ngame\n*start\nbg white,1\nclick\nmov %1,1\nbg black,1\nclick\nmov %2,1\n"
                   "*loop\nwait 100\ngoto *loop\n");
  WindowSession session(game, kWhite, false);
  ASSERT_TRUE(session.Start({"--dump-vars", game.Path(".run/vars.txt"), "--time-limit", "90000"}));
  ASSERT_TRUE(session.WaitForPicture()) << game.ReadFile(".run/stderr");
  const std::string display = session.display.name;
  const Picture unlit = session.shot;
  const int bar = session.bar;
  // Without a caption from the script the window bears the game folder's name.
  std::string folderName = game.dir().substr(game.dir().find_last_of('/') + 1);
  EXPECT_NE(session.window.line.find("\"" + folderName + "\""), std::string::npos) << session.window.line;

  // Three times the first header opens its menu, which closes by Escape, by moving along the bar to another menu
  // that Escape then closes, and by a press on the picture; none of it reaches the game.
  const ShotRect belowHeaders{0, bar, 320, bar + 60};
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ClickInWindow(display, session.window, 20, bar / 2);  // 画面
    ShotRect menu;
    ASSERT_TRUE(session.Poll([&] { return !(menu = session.OverPicture(belowHeaders)).Empty(); }))
        << "the menu did not open";
    if (round == 1) {
      MovePointerInWindow(display, session.window, 120, bar / 2);  // 表示形式
      EXPECT_TRUE(session.Poll([&] {
        ShotRect now = session.OverPicture(belowHeaders);
        return !now.Empty() && now.left > menu.left + 40;
      })) << "moving along the bar did not switch menus";
    }
    if (round == 2) {
      ClickInWindow(display, session.window, 320, bar + 300);
    } else {
      PressKey(display, "Escape");
    }
    ASSERT_TRUE(session.Poll([&] { return session.OverPicture(belowHeaders).Empty(); }))
        << "the menu did not close";
    // Once the pointer is off the bar no header stays lit.
    MovePointerInWindow(display, session.window, 320, bar + 300);
    EXPECT_TRUE(session.Poll([&] { return SameRows(session.shot, unlit, bar); })) << "a header stayed lit";
    EXPECT_EQ(session.shot.At(320, bar + 240), kWhite) << "the game advanced";
  }

  // The game's last header, 終了, asks for confirmation; No leaves the game where it was.
  int right = LastGameHeaderRight(unlit, bar);
  ASSERT_GT(right, 0);
  ClickInWindow(display, session.window, right - 6, bar / 2);
  ShotRect box;
  ASSERT_TRUE(session.Poll([&] { return !(box = session.OverPicture(session.PictureArea())).Empty(); }))
      << "終了 did not ask";
  MovePointerInWindow(display, session.window, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
  PressKey(display, "Escape");
  ASSERT_TRUE(session.Poll([&] { return session.OverPicture(session.PictureArea()).Empty(); }));

  // A click on the picture does reach the game.
  ClickInWindow(display, session.window, 320, bar + 240);
  ASSERT_TRUE(session.Poll([&] { return session.shot.At(320, bar + 240) == 0; })) << "the click did not advance";

  // SIGTERM ends the run as a close without confirmation: the dump is written, the temporary directory goes, and
  // the status is 128 + 15.
  auto sent = Clock::now();
  ASSERT_EQ(::kill(session.engine, SIGTERM), 0);
  int status = WaitForExit(session.engine);
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
  std::string err = game.ReadFile(".run/stderr");
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << err;
  EXPECT_EQ(WEXITSTATUS(status), 143) << err;
  EXPECT_LT(took.count(), 5000);
  EXPECT_EQ(game.ReadFile(".run/vars.txt"), "%1=1\n");
  EXPECT_EQ(RunCommand("ls -A '" + game.Path(".run") + "' | grep -c '^quorin-'"), "0\n");
}

// The middle row of each band of rows with light pixels (an item's text) inside the rectangle, from the top.
std::vector<int> TextRowCentres(const Picture& shot, const ShotRect& r) {
  std::vector<int> centres;
  int start = -1;
  for (int y = r.top; y <= r.bottom + 1; ++y) {
    bool light = false;
    for (int x = r.left; y <= r.bottom && x <= r.right && !light; ++x) light = (shot.At(x, y) & 0xff) > 150;
    if (light && start < 0) start = y;
    if (!light && start >= 0) centres.push_back((start + y - 1) / 2), start = -1;
  }
  return centres;
}

TEST(WindowUnderXvfb, InANarrowWindowTheHeadersPastItsWidthAreInTheOverflowMenu) {
  if (!ToolsForInput()) GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed";
  GameFolder game;
  game.WriteScript(";mode320\n*define\ngame\n*start\nbg white,1\n*loop\nwait 100\ngoto *loop\n");
  WindowSession session(game, kWhite, false);
  ASSERT_TRUE(session.Start({"--time-limit", "90000"}));
  ASSERT_TRUE(session.WaitForPicture()) << game.ReadFile(".run/stderr");
  ASSERT_EQ(session.shot.width, 320);
  const std::string display = session.display.name;
  int bar = session.bar;

  // The header at the bar's end opens the overflow menu; its last items are 終了, which asks for confirmation, and
  // the player's menu that follows the game's headers.
  ClickInWindow(display, session.window, LastHeaderRight(session.shot, bar) - 3, bar / 2);
  ShotRect menu;
  ASSERT_TRUE(session.Poll([&] { return !(menu = session.OverPicture(session.PictureArea())).Empty(); }))
      << "no overflow menu opened";
  ASSERT_TRUE(session.Poll([&] {
    menu = session.OverPicture(session.PictureArea());
    return menu.bottom - menu.top > 60;  // several items
  }));
  std::vector<int> rows = TextRowCentres(session.shot, menu);
  ASSERT_GE(rows.size(), 2u);
  ClickInWindow(display, session.window, (menu.left + menu.right) / 2, rows[rows.size() - 2]);
  ShotRect box;
  ASSERT_TRUE(session.Poll([&] {
    box = session.OverPicture(session.PictureArea());
    // The box alone, in the middle of the picture, once the menu has gone.
    return !box.Empty() && std::abs((box.left + box.right) / 2 - session.shot.width / 2) < 10;
  })) << "終了 was not reached";
  MovePointerInWindow(display, session.window, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
  PressKey(display, "Return");
  int status = WaitForExit(session.engine);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << game.ReadFile(".run/stderr");
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
