// The player's quick slot and page history end to end, through the menu events of headless runs: a quick save
// resumed in a second run, the confirmation before a quick load, stepping back and forward through pages, back over
// a choice, and the bounds of the history.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "persist_fixtures.h"
#include "support/movie_files.h"

namespace {

// Five pages, each with its own background colour and %1 set to its number. The define block's save (before any
// save point) leaves getret at 1, which the game reads again after page two.
constexpr const char* kFivePages =
    "*define\nsavegame 1\ngame\n*start\n"
    "mov %1,1:bg #ff0000,1\n一\\\n"
    "mov %1,2:bg #00ff00,1\n二\\\n"
    "getret %9\n"
    "mov %1,3:bg #0000ff,1\n三\\\n"
    "mov %1,4:bg #ffff00,1\n四\\\n"
    "mov %1,5:bg #00ffff,1\n五\\\n"
    "end\n";

const char* kLostProgress = "セーブしていない進行は失われます。クイックロードしますか？";

size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(QuickSlot, AQuickSaveIsResumedByAQuickLoadInTheNextRun) {
  SaveGame g;
  g.game.WriteScript(kFivePages);
  RunResult first = g.Run("click\nmenu QUICKSAVE\nclick\nclick\n");
  ASSERT_EQ(first.status, 0) << first.err;
  // Its own file in the save folder, and none of the game's slots; the game's result is its own.
  EXPECT_TRUE(g.saves.Exists("quicksave.dat"));
  EXPECT_FALSE(g.saves.Exists("save1.dat"));
  EXPECT_FALSE(g.game.Exists("quicksave.dat"));
  EXPECT_EQ(first.Var("%9"), "1");

  RunResult second = g.Run("menu QUICKLOAD\nclick\n");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.TextLines(), (std::vector<std::string>{"一\\", "二\\", "三\\"}));
  EXPECT_EQ(second.Var("%1"), "3");
  // Nothing had been played past the first page: nothing to lose, nothing asked.
  EXPECT_EQ(CountOf(second.err, kLostProgress), 0u) << second.err;
}

// The confirmation comes only when a page has been played since the last save or load.
TEST(QuickSlot, AQuickLoadAsksOnlyWhenProgressWouldBeLost) {
  struct Case {
    const char* events;
    size_t questions;
    const char* page;  // %1 where the run ended
  };
  const Case cases[] = {
      {"click\nmenu QUICKSAVE\nmenu QUICKLOAD\n", 0, "2"},
      {"click\nmenu QUICKSAVE\nclick\nmenu QUICKLOAD\nanswer no\n", 1, "3"},
      {"click\nmenu QUICKSAVE\nclick\nmenu QUICKLOAD\nanswer yes\n", 1, "2"},
      // Just loaded: the second load loses nothing.
      {"click\nmenu QUICKSAVE\nclick\nclick\nmenu QUICKLOAD\nmenu QUICKLOAD\n", 1, "2"},
      // A step back is no progress of its own.
      {"click\nmenu QUICKSAVE\nclick\nmenu PAGEBACK\nmenu QUICKLOAD\n", 0, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    SaveGame g;
    g.game.WriteScript(kFivePages);
    RunResult r = g.Run(c.events);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CountOf(r.err, kLostProgress), c.questions) << r.err;
    EXPECT_EQ(r.Var("%1"), c.page);
  }
}

// Three pages back and three forward, by the menu and by the keys: each page comes back with its text, its
// variables and its picture.
TEST(PageHistory, ThreePagesBackAndForwardAgainShowTheSamePagesAndVariables) {
  struct Way {
    const char* back;
    const char* forward;
  };
  for (const Way& way : {Way{"menu PAGEBACK", "menu PAGEFORWARD"}, Way{"key home", "key end"}}) {
    SCOPED_TRACE(way.back);
    SaveGame g;
    g.game.WriteScript(kFivePages);
    std::string back = std::string(way.back) + "\n", forward = std::string(way.forward) + "\n";
    RunResult r = g.Run("click\nshot " + g.game.Path("first2.bmp") + "\nclick\nclick\nclick\nshot " +
                        g.game.Path("first5.bmp") + "\ndump " + g.game.Path("at5.txt") + "\n" + back + back + back +
                        "shot " + g.game.Path("at2.bmp") + "\ndump " + g.game.Path("at2.txt") + "\n" + forward +
                        forward + forward + "shot " + g.game.Path("again5.bmp") + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"一\\", "二\\", "三\\", "四\\", "五\\", "四\\", "三\\", "二\\",
                                                       "三\\", "四\\", "五\\"}));
    EXPECT_EQ(g.game.ReadFile("at2.txt"), "%1=2\n");
    EXPECT_EQ(g.game.ReadFile("at5.txt"), "%1=5\n%9=1\n");
    EXPECT_EQ(r.vars, (std::map<std::string, std::string>{{"%1", "5"}, {"%9", "1"}}));
    // The same picture as when the page was first shown: its background and its text in the window.
    const int64_t green = BmpPixel(g.game.ReadFile("at2.bmp"), 10, 10);  // under the window's tint
    EXPECT_TRUE(green > 0 && (green & 0xff00ff) == 0) << std::hex << green;
    EXPECT_TRUE(g.game.ReadFile("at2.bmp") == g.game.ReadFile("first2.bmp"));
    EXPECT_TRUE(g.game.ReadFile("again5.bmp") == g.game.ReadFile("first5.bmp"));
  }
}

TEST(PageHistory, AChoiceSteppedBackOverCanBeTakenTheOtherWay) {
  SaveGame g;
  g.game.WriteScript(
      "*define\ngame\n*start\n"
      "mov %1,1\n一\\\n"
      "select \"右へ\",*right,\"左へ\",*left\n"
      "*right\nmov %2,1\n右です\\\nend\n"
      "*left\nmov %2,2\n左です\\\nend\n");
  // Down lights the first line, a click takes it; back at the choice the second is taken.
  RunResult r = g.Run("click\nkey down\nclick\nmenu PAGEBACK\nwait 200\nkey down\nclick\ndump " +
                      g.game.Path("left.txt") + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"一\\", "右です\\", "左です\\"}));
  EXPECT_EQ(g.game.ReadFile("left.txt"), "%1=1\n%2=2\n");
}

// Steps that have nowhere to go change nothing: before the first page, past the newest, and a new page played after
// a step back drops the pages that were ahead.
TEST(PageHistory, StepsWithNowhereToGoChangeNothing) {
  struct Case {
    const char* events;
    std::vector<std::string> lines;
    const char* page;
  };
  const Case cases[] = {
      {"menu PAGEBACK\nmenu PAGEFORWARD\nclick\n", {"一\\", "二\\"}, "2"},
      {"click\nmenu PAGEFORWARD\nclick\n", {"一\\", "二\\", "三\\"}, "3"},
      {"click\nclick\nmenu PAGEBACK\nclick\nmenu PAGEFORWARD\n", {"一\\", "二\\", "三\\", "二\\", "三\\"}, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    SaveGame g;
    g.game.WriteScript(kFivePages);
    RunResult r = g.Run(c.events);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.TextLines(), c.lines);
    EXPECT_EQ(r.Var("%1"), c.page);
  }
}

// Between pages (the wait of one is over, the next has not waited yet), a step back goes to the page just left; and
// a step ends automatic mode, so the page stepped to waits to be read again.
TEST(PageHistory, ABackStepBetweenPagesGoesToThePageJustLeftAndEndsAutomaticMode) {
  SaveGame g;
  g.game.WriteScript("*define\nautomode\ngame\n*start\nmov %1,1\n一\\\nmov %1,2\nwait 1000\n二\\\nmov %1,3\n三\\\n"
                     "end\n");
  RunResult r = g.Run("click\nafter 300 menu PAGEBACK\nclick\nmenu AUTO\nmenu PAGEBACK\ndump " +
                      g.game.Path("back.txt") + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"一\\", "一\\", "二\\", "一\\"}));
  EXPECT_EQ(g.game.ReadFile("back.txt"), "%1=1\n");
}

// The newest hundred pages are kept: after 120 pages, stepping back as far as it goes reaches page 21.
TEST(PageHistory, KeepsTheNewestHundredPages) {
  SaveGame g;
  g.game.WriteScript("*define\ngame\n*start\n*page\ninc %1\nページ\\\nif %1<120 goto *page\nend\n");
  std::string events;
  for (int i = 0; i < 119; ++i) events += "click\n";
  for (int i = 0; i < 105; ++i) events += "menu PAGEBACK\n";
  RunResult r = g.Run(events);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "21");
  EXPECT_EQ(r.TextLines().size(), 120u + 99u);
}

// A movie has state of its own that no snapshot holds: neither a step nor a quick load is taken while one plays.
TEST(PageHistory, NothingIsRestoredWhileAMoviePlays) {
  SaveGame g;
  AviSpec spec;
  spec.frames = {Solid(0xff0000), Solid(0x00ff00)};
  g.game.WriteFile("m.avi", AviBytes(spec));
  g.game.WriteScript("*define\ngame\n*start\nmov %1,1\n一\\\nmov %1,2\nmovie \"m.avi\",click,loop\nmov %3,1\n"
                     "二\\\nend\n");
  RunResult r = g.Run("click\nmenu QUICKSAVE\nmenu PAGEBACK\nmenu QUICKLOAD\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"一\\", "二\\"}));
  EXPECT_EQ(r.Var("%3"), "1");
}

}  // namespace
