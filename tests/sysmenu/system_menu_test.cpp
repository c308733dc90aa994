// The right-click system menu through the headless runner: the modes, the menu's entries, systemcall, and the
// menu's own window settings.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "sysmenu_helpers.h"

namespace {

// A click wait on a page with text; %2 is set once it has ended.
const char* kWaitThenMark = "あいう@\nmov %2,1\nえお@\nmov %3,1\nend\n";

struct ModeCase {
  const char* name;
  const char* define;
  const char* start;  // before the click wait
  const char* events;
  int64_t lowerWhileWaiting;  // the window's part of the screen in shot a.bmp, taken after the events before it
  int passed;                 // %2: the click wait was ended
};

TEST(RightClick, WhatItDoesInEachMode) {
  const ModeCase cases[] = {
      // The default hides the window until the next click, which only brings it back.
      {"hide the window", "", "", "rclick\nshot a.bmp\nclick\nshot b.bmp\n", 0xff0000, 0},
      {"a click ends the wait afterwards", "", "", "rclick\nshot a.bmp\nclick\nclick\n", 0xff0000, 1},
      {"escape hides it too", "", "", "key escape\nshot a.bmp\nkey space\nshot b.bmp\n", 0xff0000, 0},
      {"rmode 0", "", "rmode 0\n", "rclick\nshot a.bmp\n", 0x800000, 0},
      {"roff", "", "roff\n", "rclick\nshot a.bmp\n", 0x800000, 0},
      // The menu darkens the screen without the window: 0xff x 0x99 / 255 = 0x99.
      {"menu", kMenu, "", "rclick\nshot a.bmp\nrclick\nshot b.bmp\n", 0x990000, 0},
      {"menu, rmode 0", kMenu, "rmode 0\n", "rclick\nshot a.bmp\n", 0x800000, 0},
  };
  for (const ModeCase& c : cases) {
    GameFolder game;
    game.WriteScript(Game(c.define, std::string(c.start) + kWaitThenMark));
    RunResult r = game.Run(c.events);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
    EXPECT_EQ(ShotPixel(game, "a.bmp", 10, kInWindowY), c.lowerWhileWaiting) << c.name;
    EXPECT_EQ(Num(r, "%2"), c.passed) << c.name;
    // Whatever was shown meanwhile, the window is back afterwards.
    if (game.Exists("b.bmp")) {
      EXPECT_EQ(ShotPixel(game, "b.bmp", 10, kInWindowY), 0x800000) << c.name;
      EXPECT_EQ(ShotPixel(game, "b.bmp", 10, kAboveWindowY), 0xff0000) << c.name;
    }
  }
}

TEST(RightClick, RgosubCallsTheSubroutineAndReturnsToTheWait) {
  const std::string sub = "*r\nmov %4,%4+1\nreturn\n";
  struct {
    const char* name;
    std::string start, events;
    int calls, passed;
  } cases[] = {
      // The return shows the interrupted wait again; the next click ends it.
      {"click wait", "rgosub *r\nあいう@\nmov %2,1\nend\n" + sub, "rclick\nclick\n", 1, 1},
      {"twice", "rgosub *r\nあいう@\nmov %2,1\nend\n" + sub, "rclick\nrclick\n", 2, 0},
      {"page wait", "rgosub *r\nあいう\\\nmov %2,1\nend\n" + sub, "rclick\nclick\n", 1, 1},
      {"rmode 0", "rgosub *r\nrmode 0\nあいう@\nmov %2,1\nend\n" + sub, "rclick\nclick\n", 0, 1},
      // From a choice the subroutine returns to the statement after the choice.
      {"choice", "rgosub *r\nselnum %5,\"はい\",\"いいえ\"\nmov %2,1\nend\n" + sub, "rclick\n", 1, 1},
  };
  for (const auto& c : cases) {
    RunResult r = RunScript(Game("", c.start), c.events);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
    EXPECT_EQ(Num(r, "%4"), c.calls) << c.name;
    EXPECT_EQ(Num(r, "%2"), c.passed) << c.name;
  }
}

TEST(SystemMenu, CancellingPutsTheScreenBackExactly) {
  const struct {
    const char* name;
    std::string events;
  } cases[] = {
      {"right click", "rclick\nrclick\n"},
      {"escape", "rclick\nkey escape\n"},
      {"save, then the slot menu cancelled", "rclick\n" + ClickEntry(kSave) + "rclick\n"},
      {"load, then the slot menu cancelled by escape", "rclick\n" + ClickEntry(kLoad) + "key escape\n"},
      {"save, a slot, no, then cancelled", "rclick\n" + ClickEntry(kSave) + ClickSlot(2) + kNo + "rclick\n"},
  };
  for (const auto& c : cases) {
    GameFolder game;
    game.WriteScript(Game(kMenu, kWaitThenMark));
    RunResult r = game.Run("shot before.bmp\n" + c.events + "shot after.bmp\nclick\n");
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
    EXPECT_EQ(game.ReadFile("after.bmp"), game.ReadFile("before.bmp")) << c.name;
    EXPECT_EQ(Num(r, "%2"), 1) << c.name;  // the wait goes on, and the next click ends it
  }
}

TEST(SystemMenu, ResetAndEndAskFirst) {
  const std::string reset = "rclick\n" + ClickEntry(kReset), end = "rclick\n" + ClickEntry(kEnd);
  const struct {
    const char* name;
    std::string events;
    int starts;  // passes through *start
    int passed;  // %2 of the last pass
  } cases[] = {
      {"reset, yes: back to *start", reset + kYes, 2, 0},
      {"reset, yes, and play goes on there", reset + kYes + "click\n", 2, 1},
      // No shows the menu again; cancelling it goes back to the wait.
      {"reset, no", reset + kNo + "rclick\nclick\n", 1, 1},
      {"reset, no, then reset, yes", reset + kNo + ClickEntry(kReset) + kYes, 2, 0},
      {"reset, the question cancelled", reset + "rclick\nrclick\nclick\n", 1, 1},
      {"end, no, then cancelled", end + kNo + "key escape\nclick\n", 1, 1},
  };
  for (const auto& c : cases) {
    RunResult r = RunScript(Game(kMenu, kWaitThenMark), c.events);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
    EXPECT_EQ(Num(r, "%200"), c.starts) << c.name;
    EXPECT_EQ(Num(r, "%2"), c.passed) << c.name;
  }
}

TEST(SystemMenu, EndQuitsWithStatusZeroWithoutTheEventsRunningOut) {
  // Events follow the yes: the run does not wait for them, it ends there.
  RunResult r = RunScript(Game(kMenu, kWaitThenMark), "rclick\n" + ClickEntry(kEnd) + kYes + "click\nclick\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%2"), 0);
  EXPECT_EQ(LogCount(r, "終了します。よろしいですか？"), 1);
}

TEST(SystemMenu, KeysChooseEntriesAndAnswers) {
  // A held arrow key acts again only after 125 ms, so the presses are that far apart. Down from nothing is the
  // first entry; Left from nothing is yes, Right from nothing is no.
  auto keys = [](std::initializer_list<const char*> names) {
    std::string events;
    for (const char* name : names) events += std::string("key ") + name + "\nwait 130\n";
    return events;
  };
  const struct {
    const char* name;
    std::string events;
    int starts, passed;
  } cases[] = {
      {"down x3 is reset, left is yes", "rclick\n" + keys({"down", "down", "down", "return", "left", "return"}), 2, 0},
      {"up x3 from nothing is reset", "rclick\n" + keys({"up", "up", "up", "return", "up", "return"}), 2, 0},
      {"down past the last wraps", "rclick\n" + keys({"up", "down", "down", "down", "return", "left", "return"}), 2,
       0},
      {"right is no", "rclick\n" + keys({"down", "down", "down", "return", "right", "return", "escape"}) + "click\n",
       1, 1},
      // Enter with nothing highlighted answers nothing.
      {"enter alone", "rclick\n" + keys({"down", "down", "down", "return", "return"}) + "rclick\nrclick\nclick\n", 1,
       1},
  };
  for (const auto& c : cases) {
    RunResult r = RunScript(Game(kMenu, kWaitThenMark), c.events);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
    EXPECT_EQ(Num(r, "%200"), c.starts) << c.name;
    EXPECT_EQ(Num(r, "%2"), c.passed) << c.name;
  }
}

TEST(SystemMenu, SkipGoesOnToTheNextChoice) {
  RunResult r = RunScript(Game(kMenu, "あ@\nmov %2,1\nい@\nmov %3,1\nisskip %4\nselnum %5,\"a\",\"b\"\nend\n"),
                          "rclick\n" + ClickEntry(kSkip));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%2"), 1);
  EXPECT_EQ(Num(r, "%3"), 1);
  EXPECT_EQ(Num(r, "%4"), 1);
}

TEST(SystemMenu, WindoweraseAndLookbackEntries) {
  const std::string menu = "rmenu \"窓\",windowerase,\"回想\",lookback,\"回想2\",lookback2\n";
  // Three entries of up to three characters: x from 320 - 6 x 26 / 4 = 281, entry i at y = 212 + 28 i.
  auto entry = [](int i) { return "click 300 " + std::to_string(226 + 28 * i) + "\n"; };
  // A page in the lookback, ended by the first click.
  const std::string page = "lookbackcolor #00ff00\nいろは\\\n";
  struct {
    const char* name;
    std::string events;
    int64_t lower;  // a.bmp, taken while the entry's action waits
    bool green;     // lookback text in a.bmp
  } cases[] = {
      {"windowerase", "click\nrclick\n" + entry(0) + "shot a.bmp\nclick\nshot b.bmp\n", 0xff0000, false},
      {"lookback", "click\nrclick\n" + entry(1) + "shot a.bmp\nrclick\nshot b.bmp\n", 0x800000, true},
      {"lookback2", "click\nrclick\n" + entry(2) + "shot a.bmp\nrclick\nshot b.bmp\n", 0x800000, true},
  };
  for (const auto& c : cases) {
    GameFolder game;
    game.WriteScript(Game(menu, page + kWaitThenMark));
    RunResult r = game.Run(c.events);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
    EXPECT_EQ(ShotPixel(game, "a.bmp", 10, kInWindowY), c.lower) << c.name;
    const std::string shot = game.ReadFile("a.bmp");
    bool green = false;
    for (int y = 310; y < 334 && !green; ++y) {
      for (int x = 20; x < 90 && !green; ++x) green = (BmpPixel(shot, x, y) & 0xff00) > 0x8000;
    }
    EXPECT_EQ(green, c.green) << c.name;
    EXPECT_EQ(ShotPixel(game, "b.bmp", 10, kInWindowY), 0x800000) << c.name;
    EXPECT_EQ(Num(r, "%2"), 0) << c.name;  // back in the click wait
  }
}

TEST(SystemMenu, MenusetwindowAndMenuselectcolorShapeTheMenu) {
  // Pitches 30 and 30: the five entries start at x = 320 - 8 x 30 / 4 = 260, entry i at y = 180 + 30 i, so
  // (262, 272) is on the end entry; with the default pitches it is left of every entry.
  const std::string click = "click 262 272\n";
  const std::string custom = std::string(kMenu) + "menusetwindow 20,20,10,10,0,0,#808080\n";
  RunResult withSettings = RunScript(Game(custom, kWaitThenMark), "rclick\n" + click + kYes);
  EXPECT_EQ(LogCount(withSettings, "終了します。よろしいですか？"), 1);
  RunResult withDefaults = RunScript(Game(kMenu, kWaitThenMark), "rclick\n" + click + kYes);
  EXPECT_EQ(LogCount(withDefaults, "終了します。よろしいですか？"), 0);

  // The background colour darkens the picture; the entry under the pointer has the cursor colour, the others
  // theirs.
  GameFolder game;
  game.WriteScript(Game(custom + "menuselectcolor #00ff00,#0000ff,#ffff00\n", kWaitThenMark));
  RunResult r = game.Run("rclick\nmove 280 195\nshot a.bmp\nrclick\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ShotPixel(game, "a.bmp", 10, kAboveWindowY), 0x800000);
  const std::string shot = game.ReadFile("a.bmp");
  auto count = [&](int top, uint32_t channelMask) {
    int n = 0;
    for (int y = top; y < top + 30; ++y) {
      for (int x = 260; x < 380; ++x) {
        int64_t p = BmpPixel(shot, x, y);
        n += (p & channelMask) == channelMask;
      }
    }
    return n;
  };
  EXPECT_GT(count(180, 0x00ff00), 10);  // entry 0, under the pointer, green
  EXPECT_EQ(count(180, 0x0000ff), 0);
  EXPECT_GT(count(210, 0x0000ff), 10);  // entry 1 blue
  EXPECT_EQ(count(210, 0x00ff00), 0);
}

struct CallCase {
  const char* name;
  std::string define, start, events;
  int starts, passed;  // passes through *start; %2 (the statement after the call was reached)
  const char* logged;  // a line the text log must hold (empty: none)
};

TEST(Systemcall, ReachesEachAction) {
  const CallCase cases[] = {
      {"reset, yes", "", "systemcall reset\n", kYes, 2, 0, "リセットします。よろしいですか？"},
      {"reset, no goes back to the game", "", "systemcall reset\n", kNo, 1, 1, ""},
      {"resetdlg, yes", "", "systemcall resetdlg\n", "answer yes\n", 2, 0, ""},
      {"resetdlg, no", "", "systemcall resetdlg\n", "answer no\n", 1, 1, ""},
      {"save, cancelled", "", "systemcall save\n", "rclick\n", 1, 1, "＜セーブ＞"},
      {"load, cancelled", "", "systemcall load\n", "key escape\n", 1, 1, "＜ロード＞"},
      {"savedlg", "", "systemcall savedlg,\"x\"\n", "rclick\n", 1, 1, "＜セーブ＞"},
      {"loaddlg", "", "systemcall loaddlg\n", "rclick\n", 1, 1, "＜ロード＞"},
      {"rmenu, end", kMenu, "systemcall rmenu\n", ClickEntry(kEnd) + kYes, 1, 0, "終了します。よろしいですか？"},
      {"rmenu, cancelled", kMenu, "systemcall rmenu\n", "rclick\n", 1, 1, ""},
      // rmode 0 leaves the right click without effect, not the calls.
      {"rmode 0, save", "", "rmode 0\nsystemcall save\n", "rclick\n", 1, 1, "＜セーブ＞"},
      {"rmode 0, rmenu", kMenu, "rmode 0\nsystemcall rmenu\n", "", 1, 1, ""},
      {"rgosub mode does nothing", "", "rgosub *r\nsystemcall save\n", "", 1, 1, ""},
      {"rgosub mode, rmenu calls it", "", "rgosub *r\nsystemcall rmenu\n", "", 1, 1, "r"},
      {"windowerase waits for a click", "", "systemcall windowerase\n", "click\n", 1, 1, ""},
      {"lookback without pages", "", "systemcall lookback\n", "", 1, 1, ""},
  };
  for (const CallCase& c : cases) {
    // After a reset the second pass ends at once.
    RunResult r = RunScript(
        Game(c.define, "if %200>1 end\n" + c.start + "mov %2,1\nend\n*r\nputtext \"r\"\nreturn\n"), c.events);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
    EXPECT_EQ(Num(r, "%200"), c.starts) << c.name;
    EXPECT_EQ(Num(r, "%2"), c.passed) << c.name;
    if (*c.logged != '\0') {
      EXPECT_EQ(LogCount(r, c.logged), 1) << c.name << "\n" << r.textLog;
    }
  }
}

TEST(Systemcall, SkipAndAutomodeSwitchTheModesOn) {
  RunResult skip = RunScript(Game("", "systemcall skip\nあ@\nmov %2,1\nisskip %4\nend\n"));
  ASSERT_EQ(skip.status, 0) << skip.err;
  EXPECT_EQ(Num(skip, "%2"), 1);
  EXPECT_EQ(Num(skip, "%4"), 1);
  RunResult automode = RunScript(Game("automode\n", "systemcall automode\nあ@\nmov %2,1\nisskip %4\nend\n"));
  ASSERT_EQ(automode.status, 0) << automode.err;
  EXPECT_EQ(Num(automode, "%2"), 1);
  EXPECT_EQ(Num(automode, "%4"), 2);
}

TEST(Systemcall, InRlookbackModeEveryCallOpensTheLookback) {
  // With a page committed the viewer waits for the player; the events run out there.
  for (const char* call : {"save", "reset", "windowerase", "skip"}) {
    const std::string script = Game("", std::string("いろは\\\nrlookback\nsystemcall ") + call + "\nmov %2,1\nend\n");
    RunResult r = RunScript(script, "click\n");
    ASSERT_EQ(r.status, 0) << call << "\n" << r.err;
    EXPECT_EQ(Num(r, "%2"), 0) << call;
    RunResult left = RunScript(script, "click\nrclick\n");
    EXPECT_EQ(Num(left, "%2"), 1) << call;
  }
}

TEST(SystemMenuCommands, ErrorsNameTheProblem) {
  const ScriptErrorCase cases[] = {
      {"rmenu \"a\",save,\"b\",quit", "エラー", "rmenu命令へのパラメータが間違っています。"},
      {"systemcall end", "エラー", "systemcall命令へのパラメータが間違っています。"},
      {"systemcall lookback2", "エラー", "systemcall命令へのパラメータが間違っています。"},
      {"menuselectcolor #ffffff,aaaaaa,#555599", "エラー", "menuselectcolorのパラメータが違います。"},
  };
  for (const ScriptErrorCase& c : cases) {
    RunResult r = RunScript(std::string("*define\ngame\n*start\n") + c.lines + "\nend\n");
    ExpectScriptError(r, c.title, c.text, c.lines);
  }
}

TEST(SystemMenuCommands, RgosubOverTheStackReportsItsOwnError) {
  // A thousand nested gosubs fill the stack; the right click's call is one too many.
  const char* fill = "*fill\nmov %3,%3+1\nif %3<=1000 gosub *fill\nrgosub *r\nあ@\nend\n*r\nreturn\n";
  RunResult r = RunScript(Game("", fill), "rclick\n");
  ExpectScriptError(r, "スタックエラー", "rgosub処理のせいでスタックが溢れました。", "rgosub");
  // One entry fewer and the call is made.
  RunResult fits = RunScript(Game("", std::string(fill).replace(std::string(fill).find("1000"), 4, "999")), "rclick\n");
  EXPECT_EQ(fits.status, 0) << fits.err;
}

TEST(SystemMenuCommands, RmenuReadsToTheEndOfTheLineAndKeepsFiftyEntries) {
  // A statement after a colon is not an entry; entries past fifty are read and left out (the 51st would be
  // the reset below the fiftieth).
  std::string many = "rmenu ";
  for (int i = 0; i < 50; ++i) many += "\"a\",skip,";
  many += "\"b\",reset:mov %201,1\n";
  RunResult r = RunScript(Game(many, kWaitThenMark), "rclick\nkey up\nkey return\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%201"), 1);
  EXPECT_EQ(LogCount(r, "リセットします。よろしいですか？"), 0);
}

}  // namespace
