// Layer plug-ins end to end: drawing for sprites tagged "*n", the timer during waits, layermessage, the start and
// the one Finalize of every run, and the messages.
#include <gtest/gtest.h>

#include <string>

#include "plugin_fixture.h"

namespace {

// Checks layer plug-ins by running small generated scripts in a game folder and reading what the
// runs leave. There are three kinds of evidence: pixels of a screenshot, script variables filled
// by getret, and the lines the probe appended to its log. The square plug-in makes a layer's state
// visible as a position on the screen, while the probe records the calls it receives. Since the
// log is appended to, tests that loop over cases build a new PluginGame for each case. The exit
// status is looked at before the other results, so a run that failed is reported as such.
constexpr uint32_t kOrange = 0xff8000;

// The example square at (20, 40), 16 pixels wide, on layer n with the timer interval given.
std::string Square(int layer, int interval, const std::string& play) {
  // The play text must end in a newline, because "end" is appended directly behind it. The
  // setlayer line stands in the define part, ahead of "game", so the layer exists before the first
  // sprite is loaded.
  return ";mode320\n*define\nsetlayer " + std::to_string(layer) + "," + std::to_string(interval) +
         ",\"square.dll/20,40,16,#ff8000\"\ngame\n*start\n" + play + "end\n";
}

// Opposite corners must be orange and the pixels just right of and below the square must not be,
// which pins its size to 16. For (20, 40) these are (20, 40) and (35, 55) inside, and (36, 40) and
// (20, 56) outside.
bool SquareAt(const Shot& shot, int x, int y) {
  return shot.At(x, y) == kOrange && shot.At(x + 15, y + 15) == kOrange && shot.At(x + 16, y) != kOrange &&
         shot.At(x, y + 16) != kOrange;
}

TEST(Layers, ASpriteTaggedWithTheLayerDrawsItIntoTheComposedScreen) {
  PluginGame game;
  game.WriteScript(Square(3, 0, "lsp 5,\"*3\"\nprint 1\n"));
  Shot shot;
  RunResult r = RunWithShot(game, shot);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(shot.ok);
  EXPECT_TRUE(SquareAt(shot, 20, 40));
  // Black in the far corner shows that the layer painted its square and not the whole screen.
  EXPECT_EQ(shot.At(0, 0), 0u);
}

// Only "*" and a layer number 0 to 31 name a layer: other tags must never reach past the table.
TEST(Layers, TagsThatNameNoLayerDrawNothing) {
  // The refused tags are tried with the square on layer 0, so a tag misread as 0 would show it:
  // "*" without digits, "*0x" read up to the x, or 4294967296 (2 to the 32nd) cut to 32 bits. The
  // first two cases are the highest layer and a leading zero.
  const struct {
    int layer;
    const char* tag;
    bool drawn;
  } cases[] = {
      {31, "*31", true}, {3, "*03", true}, {0, "*99", false}, {0, "*32", false},
      {0, "*-1", false}, {0, "*", false},  {0, "*0x", false}, {0, "*4294967296", false},
  };
  for (const auto& c : cases) {
    PluginGame game;
    game.WriteScript(Square(c.layer, 0, std::string("lsp 5,\"") + c.tag + "\"\nprint 1\nwait 100\n"));
    Shot shot;
    RunResult r = RunWithShot(game, shot);
    ASSERT_EQ(r.status, 0) << c.tag << r.err;
    ASSERT_TRUE(shot.ok);
    EXPECT_EQ(SquareAt(shot, 20, 40), c.drawn) << c.tag;
  }
}

// The script has no print after the wait, so the moved square can reach the screenshot only if the
// engine itself shows what the timer changed.
TEST(Layers, TheTimerMovesTheSquareWhileTheEngineWaitsAndItsPixelsAreShown) {
  PluginGame game;
  game.WriteScript(Square(0, 100, "lsp 1,\"*0\"\nprint 1\nlayermessage 0,\"step 20\"\nwait 1000\n"
                                  "layermessage 0,\"position\"\ngetret %1\ngetret $1\n"));
  Shot shot;
  RunResult r = RunWithShot(game, shot);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(shot.ok);
  // One "position" message gives two results: the number is the count of timer calls, the string
  // the coordinates.
  int ticks = std::stoi(r.Var("%1"));
  // More than 100 ms must pass between calls: in 1000 ms nine or ten of them.
  EXPECT_GE(ticks, 9);
  EXPECT_LE(ticks, 10);
  // The step is 20 pixels a call, so nine calls give x = 200 and ten give 220. Both keep the
  // 16-pixel square well inside the 320-pixel screen and clear of its starting place.
  int x = 20 + 20 * ticks;
  EXPECT_EQ(r.Var("$1"), std::to_string(x) + ",40");
  EXPECT_TRUE(SquareAt(shot, x, 40)) << "the moved square is on the screen";
  EXPECT_NE(shot.At(20, 40), kOrange) << "and no longer where it started";
}

TEST(Layers, AnIntervalOfZeroNeverCallsTheTimer) {
  PluginGame game;
  // "answer 0 1" makes the probe's Timer return 1 if it is called. The second wait runs with two
  // sprites on the layer, so a further sprite must not start the timer either.
  game.WriteScript(";mode320\n*define\nsetlayer 2,0,\"probe.dll\"\ngame\n*start\nlsp 1,\"*2\"\nprint 1\n"
                   "exec_dll \"probe.dll/answer 0 1\"\nwait 500\nlsp 2,\"*2\"\nprint 1\nwait 500\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(CountLines(game.ProbeLog(), "timer"), 0);
}

TEST(Layers, TwoSpritesOfOneLayerShareItsTimerAndEachIsDrawn) {
  PluginGame game;
  // A third sprite with the same tag joins between the waits of 450 and 500 ms. It must neither
  // add calls of its own nor upset the interval already running.
  game.WriteScript(";mode320\n*define\nsetlayer 2,100,\"probe.dll\"\ngame\n*start\n"
                   "lsp 1,\"*2\"\nlsp 2,\"*2\"\nprint 1\nlayermessage 2,\"drawn\"\ngetret $1\n"
                   "wait 450\nlsph 3,\"*2\"\nwait 500\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  // The probe reports its draw count, then left, top, right and bottom. Right and bottom are
  // inclusive, hence 319 and 239 for a 320 by 240 screen.
  EXPECT_EQ(r.Var("$1"), "2:0,0,319,239") << "one Draw a sprite, with the rectangle composed";
  // Each sprite alone would make about nine calls in the 950 ms: together they still make that many.
  int timers = CountLines(game.ProbeLog(), "timer");
  // A timer for each sprite would give about eighteen calls or more, well above the upper bound.
  EXPECT_GE(timers, 8);
  EXPECT_LE(timers, 10);
}

TEST(Layers, LayermessageReachesTheLayerAndANonZeroAnswerRecomposesTheScreen) {
  // The probe paints the display buffer, then answers: 0 leaves the picture alone, 1 asks for the screen.
  for (int answer : {0, 1}) {
    PluginGame game;
    game.WriteScript(";mode320\n*define\nsetlayer 4,0,\"probe.dll\"\ngame\n*start\nlsp 1,\"*4\"\nprint 1\n"
                     "layermessage 4,\"answer " + std::to_string(answer) + ";fill 0 0 255;size\"\ngetret $1\n"
                     "print 1\nend\n");
    Shot shot;
    RunResult r = RunWithShot(game, shot);
    ASSERT_EQ(r.status, 0) << r.err;
    // The "answer" and "fill" steps put out nothing but still take their place between the bars,
    // so only the third field has text.
    EXPECT_EQ(r.Var("$1"), "||320,240");
    // Answer 0 leaves the blue fill (0, 0, 255) on the display. Answer 1 has the black scene
    // composed over it by the following print.
    EXPECT_EQ(shot.At(100, 100), answer ? 0u : 0x0000ffu) << "print 1 shows only the dirty area";
  }
}

TEST(Layers, SetlayerAgainReplacesTheEntriesWithoutFinalizingTheOldOnes) {
  PluginGame game;
  // Layer 1 is set twice before "game". The absence of "init:first" from the log shows that
  // setlayer alone does not call Initialize.
  game.WriteScript(";mode320\n*define\nsetlayer 1,0,\"probe.dll/first\"\nsetlayer 1,0,\"square.dll/0,0,4,#ff8000\"\n"
                   "setlayer 2,0,\"probe.dll/second\"\ngame\n*start\nlsp 1,\"*1\"\nprint 1\n"
                   "layermessage 1,\"position\"\ngetret $1\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "0,0");
  // The one finalize line belongs to layer 2; the replaced probe entry on layer 1 adds none.
  EXPECT_EQ(game.ProbeLog(), (std::vector<std::string>{"init:second", "finalize:1"}));
}

TEST(Layers, InitializeRunsAtEveryGameStartAndFinalizeOnceWhateverEndsTheRun) {
  const struct {
    const char* how;
    const char* play;
    const char* events;
    // Expected exit status: 0 for a normal end or a close, 1 for a fatal script error, 4 for the
    // time limit.
    int status;
  } cases[] = {
      {"end", "end\n", "", 0},
      {"a confirmed close", "click\nend\n", "quit\n", 0},
      {"a fatal error", "goto *nowhere\n", "", 1},
      {"the events running out", "click\nend\n", "", 0},
      {"the time limit", "*l\nwait 10\ngoto *l\n", "", 4},
      {"a close inside a plug-in", "exec_dll \"probe.dll/events 100000\"\nend\n", "after 40 quit\n", 0},
  };
  for (const auto& c : cases) {
    PluginGame game;
    game.WriteScript(std::string(";mode320\n*define\nsetlayer 0,0,\"probe.dll/snow\"\nsetlayer 9,0,\"probe.dll\"\n"
                                 "game\n*start\n") + c.play);
    // The limit applies to all the cases, but only the endless loop depends on it to stop.
    RunResult r = game.Run(c.events, {"--time-limit", "200"});
    EXPECT_EQ(r.status, c.status) << c.how << r.err;
    std::vector<std::string> log = game.ProbeLog();
    EXPECT_EQ(CountLines(log, "init:snow"), 1) << c.how;
    // Layer 9 has no arguments, so its Initialize logs an empty text after the colon. CountLines
    // compares whole lines, so "init:snow" is not counted here.
    EXPECT_EQ(CountLines(log, "init:"), 1) << c.how;
    // Both layers share the library's Finalize; it sees an engine that is shutting down.
    EXPECT_EQ(CountLines(log, "finalize:1"), 2) << c.how;
    // Two inits and two finalizes make four lines. The "events" step logs one more when the close
    // ends its polling loop.
    EXPECT_EQ(log.size(), std::string(c.play).find("events") != std::string::npos ? 5u : 4u) << c.how;
  }
}

TEST(Layers, ANewStartupPassStartsTheLayersAgain) {
  PluginGame game;
  // The file carries the state between passes: the first pass finds no again.txt, creates it and
  // calls definereset, and the second finds it and ends. Without it the script would restart
  // forever.
  game.WriteScript(";mode320\n*define\nsetlayer 0,0,\"probe.dll/go\"\ngame\n*start\n"
                   "fileexist %1,\"again.txt\"\nif %1==1 end\nfilecreate \"again.txt\"\ndefinereset\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  // definereset brings a second Initialize but no Finalize; that comes once, when the run is over.
  EXPECT_EQ(game.ProbeLog(), (std::vector<std::string>{"init:go", "init:go", "finalize:1"}));
}

TEST(Layers, MessagesOfTheLayerCommands) {
  // 32 and -1 lie just outside the two ends of the range 0 to 31. A layer never set, a library
  // without a Message entry and a library that is missing all give the same message.
  const ScriptErrorCase cases[] = {
      {"setlayer 32,0,\"probe.dll\"\n", "エラー", "レイヤ番号が不正です"},
      {"setlayer -1,0,\"probe.dll\"\n", "エラー", "レイヤ番号が不正です"},
      {"layermessage 32,\"x\"\n", "エラー", "レイヤ番号が不正です"},
      {"layermessage -5,\"x\"\n", "エラー", "レイヤ番号が不正です"},
      {"layermessage 7,\"x\"\n", "エラー", "そのレイヤにはメッセージ関数がありません。"},
      {"setlayer 7,0,\"sum.dll\"\nlayermessage 7,\"x\"\n", "エラー", "そのレイヤにはメッセージ関数がありません。"},
      {"setlayer 7,0,\"missing.dll\"\nlayermessage 7,\"x\"\n", "エラー", "そのレイヤにはメッセージ関数がありません。"},
  };
  for (const ScriptErrorCase& c : cases) {
    PluginGame game;
    game.WriteScript(std::string(";mode320\n*define\ngame\n*start\n") + c.lines + "end\n");
    ExpectScriptError(game.Run(), c.title, c.text, c.lines);
  }
}

TEST(Layers, ALayerWhoseLibraryIsMissingDrawsNothingAndSaysWhy) {
  PluginGame game;
  // With an interval of 10 and a wait of 50 ms the timer falls due during the wait, so the engine
  // must cope with a layer that has neither a Draw nor a Timer to call.
  game.WriteScript(";mode320\n*define\nsetlayer 0,10,\"gone.dll/x\"\ngame\n*start\nlsp 1,\"*0\"\nprint 1\nwait 50\n"
                   "end\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  // The message names the library alone: the "/x" behind it is an argument.
  EXPECT_NE(r.err.find("quorin: plug-in library gone.dll not loaded: no such file in the game folder"),
            std::string::npos)
      << r.err;
}

}  // namespace
