// The command line and the event-file grammar: a contract that authors' tests rely on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/event_file.h"
#include "script/input.h"
#include "support/game_fixture.h"

namespace {

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

TEST(CommandLine, VersionAndHelp) {
  GameFolder game;
  RunResult version = game.RunRaw({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(Contains(version.out, "qscript.dat key: 0x"));
  EXPECT_TRUE(Contains(version.out, "qscript.zat key: 0x"));
  RunResult help = game.RunRaw({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(Contains(help.out, "--dump-vars FILE"));
}

TEST(CommandLine, BadCommandLinesExitWithStatusTwo) {
  GameFolder game;
  const std::vector<std::vector<std::string>> bad = {
      {"--no-such-option"}, {"--time-limit"},         {"--time-limit", "soon"}, {"--scale", "0"},
      {"--events"},         {"--screenshot", "a.gif"}, {"one", "two"},
  };
  for (const auto& args : bad) {
    RunResult r = game.RunRaw(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_TRUE(Contains(r.err, "Usage: quorin")) << args[0];
  }
}

TEST(CommandLine, BadEventLineIsAUsageErrorWithItsLineNumber) {
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nend\n");
  RunResult r = game.Run("# comment\nclick 10 20\n\nwiggle\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Contains(r.err, "events.txt:4: unknown event 'wiggle'")) << r.err;
}

TEST(CommandLine, VariableDumpFormatAndOrder) {
  GameFolder game;
  game.WriteFile("lines.txt", "x\r\ny\\");
  game.WriteScript(
      "*define\ngame\n*start\nmov %7,-1:mov %2,3\nmov $4,\"a\\b\":mov $1,\"日本\"\n"
      "dim ?3[1][2]:mov ?3[1][0],5:mov ?3[0][2],6\ndim ?1:mov ?1,8\nreadfile $5,\"lines.txt\"\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%2"), "3");
  EXPECT_EQ(r.Var("$4"), "a\\\\b");
  EXPECT_EQ(r.Var("$5"), "x\\r\\ny\\\\");  // one line per variable, whatever the text holds
  EXPECT_EQ(r.Var("$1"), "日本");
  EXPECT_EQ(r.Var("?3[1][0]"), "5");
  EXPECT_EQ(r.Var("?1"), "8");
}

TEST(CommandLine, DumpLinesComeNumericThenStringThenArraysInAscendingOrder) {
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nmov %7,-1:mov %2,3:mov $4,\"x\":dim ?3[1]:mov ?3[1],5\n"
                   "readfile $5,\"lines.txt\"\nend\n");
  game.WriteFile("lines.txt", "a\r\nb");  // line ends inside a value are escaped, so each value stays one line
  RunResult r = game.Run({}, {"--dump-vars", game.Path("ordered.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(game.ReadFile("ordered.txt"), "%2=3\n%7=-1\n$4=x\n$5=a\\r\\nb\n?3[1]=5\n");
}

TEST(CommandLine, TheDumpGoesThroughALinkAndLeavesItInPlace) {
  // As with --dump-vars /dev/stdout: the named link stays, and what it points at receives the dump.
  GameFolder game;
  game.WriteFile("target.txt", "old");
  ASSERT_EQ(::symlink(game.Path("target.txt").c_str(), game.Path("link.txt").c_str()), 0);
  game.WriteScript("*define\ngame\n*start\nmov %1,5\nend\n");
  RunResult r = game.Run({}, {"--dump-vars", game.Path("link.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st;
  ASSERT_EQ(::lstat(game.Path("link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(game.ReadFile("target.txt"), "%1=5\n");
}

TEST(CommandLine, DumpAndScreenshotAreWrittenHoweverTheRunEnds) {
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nmov %1,5\nnosuchcommand\n");
  RunResult r = game.Run({}, {"--screenshot", game.Path("end.bmp")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.Var("%1"), "5");
  EXPECT_TRUE(game.Exists("end.bmp"));
}

TEST(CommandLine, TimeLimitEndsEvenAHeadlessScriptThatNeverWaits) {
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nmov %1,3\n*again\ngoto *again\n");
  RunResult r = game.Run({}, {"--time-limit", "300"});
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_EQ(r.Var("%1"), "3");  // the dump is written at the time limit too
}

// Statements that cost far more than most (a reset, reading a 1 MB file) in a loop that never waits still end at
// the limit, not many seconds later (the run is killed after 5 s and then reports -1).
TEST(CommandLine, TimeLimitEndsLoopsOfCostlyStatements) {
  const char* loops[] = {
      "*define\ngame\n*start\nreset\n",
      "*define\ngame\n*start\n*again\nreadfile $1,\"big.txt\"\ngoto *again\n",
  };
  for (const char* loop : loops) {
    GameFolder game;
    game.WriteScript(loop);
    game.WriteFile("big.txt", std::string(1 << 20, 'x'));
    // Virtual time does not pass here: the wall clock ends the run, a few seconds after the limit.
    RunResult r = game.RunRaw({"--headless", "--time-limit", "300", game.dir()}, 30000);
    EXPECT_EQ(r.status, 4) << loop << r.err;
  }
}

TEST(CommandLine, GivenGameFolderIsUsedEvenWithoutAScript) {
  GameFolder game;
  RunResult r = game.Run();
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "スクリプトが見つかりません。" + game.dir())) << r.err;
}

// Without GAME_DIR the current directory is played when it holds any script slot (here only 5.txt), else the
// demo, which waits at its title and so ends without error once the (empty) events run out.
TEST(CommandLine, WithoutAGameFolderTheCurrentDirectoryOrElseTheDemoIsPlayed) {
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nmov %1,7\nend\n", "5.txt");
  RunResult r = game.RunRaw({"--headless", "--dump-vars", game.Path("vars.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(game.ReadFile("vars.txt"), "%1=7\n");
  GameFolder empty;
  r = empty.RunRaw({"--headless", "--save-dir", empty.dir()});
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(EventFile, EveryLineOfTheGrammarParses) {
  EventParseResult parsed = ParseEventText(
      "click\nclick 3 4\nrclick 5 6\nmove 7 8\nkey return\nkey f12\nkey z\nkey 9\nhold ctrl\nrelease alt\n"
      "wheel up\nwait 250\nafter 100 click 1 2\nmenu skip\nanswer no\ninput 山田 太郎\nshot a.png\ndump v.txt\nquit\n",
      "e");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.lines.size(), 19u);
  EXPECT_TRUE(parsed.lines[1].hasPosition);
  EXPECT_EQ(parsed.lines[1].x, 3);
  EXPECT_EQ(parsed.lines[4].key, kKeyReturn);
  EXPECT_EQ(parsed.lines[5].key, kKeyF12);
  EXPECT_EQ(parsed.lines[10].wheel, 120);
  EXPECT_EQ(parsed.lines[11].ms, 250);
  EXPECT_EQ(parsed.lines[12].afterMs, 100);
  EXPECT_EQ(parsed.lines[12].kind, EventKind::Click);
  EXPECT_EQ(parsed.lines[13].text, "SKIP");
  EXPECT_EQ(parsed.lines[14].answer, BoxAnswer::No);
  EXPECT_EQ(parsed.lines[15].text, "山田 太郎");
}

// Words are separated by any blank, so a line of vertical tabs or form feeds is as blank as an empty one.
TEST(EventFile, LinesOfOtherBlanksAreBlank) {
  EventParseResult parsed = ParseEventText("click\n\v\n\f \v\r\n\t\vkey return\n", "e");
  EXPECT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.lines.size(), 2u);
  EXPECT_EQ(parsed.lines[1].key, kKeyReturn);
}

TEST(EventFile, BadLinesNameTheirLine) {
  const char* bad[] = {"click 1", "move 1", "key f13", "key shift", "hold a", "wheel left", "wait -5",
                       "after click", "after 10 after 5 click", "answer maybe", "shot", "quit now",
                       "menu nosuch", "after 10 menu NOSUCH", "menu"};
  for (const char* line : bad) {
    EventParseResult parsed = ParseEventText(std::string("click\n") + line + "\n", "f.txt");
    EXPECT_TRUE(Contains(parsed.error, "f.txt:2: ")) << line << " -> " << parsed.error;
  }
}

}  // namespace
