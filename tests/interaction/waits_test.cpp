// Click waits, timed waits and the script timer, driven by event files on the virtual clock.
#include <gtest/gtest.h>

#include "interaction_helpers.h"

namespace {

TEST(TimedWaits, TimerReadsExactVirtualTimeAfterWaits) {
  RunResult r = RunPlay(
      "resettimer\nwait 1234\ngettimer %1\nwait 1\ngettimer %2\ndelay 300\ngettimer %3\n"
      "resettimer\nwaittimer 777\ngettimer %4\nwaittimer 100\ngettimer %5\nwait 0\ngettimer %6\nend\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 1234}, {"%2", 1235}, {"%3", 1535}, {"%4", 777}});
  // A deadline already passed does not wait, and wait 0 only handles a message: all that passes is the 1 ms a
  // read of the timer lets pass when no time has passed since the previous read.
  EXPECT_EQ(Num(r, "%5"), 778);
  EXPECT_EQ(Num(r, "%6"), 779);
}

TEST(TimedWaits, EnterPressedAndReleasedEndsEvenWait) {
  RunResult r = RunPlay("resettimer\nwait 5000\ngettimer %1\nend\n", "after 200 key return\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GE(Num(r, "%1"), 190);
  EXPECT_LT(Num(r, "%1"), 300);
}

TEST(TimedWaits, ClickEndsDelayButNotWait) {
  RunResult r = RunPlay("resettimer\ndelay 5000\ngettimer %1\nwait 2000\ngettimer %2\nend\n",
                        "after 200 click\nafter 100 click\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GE(Num(r, "%1"), 190);
  EXPECT_LT(Num(r, "%1"), 300);
  EXPECT_EQ(Num(r, "%2") - Num(r, "%1"), 2000);
  RunResult timer = RunPlay("resettimer\nwaittimer 800\ngettimer %1\nend\n", "after 200 click\nafter 100 key space\n");
  ASSERT_EQ(timer.status, 0) << timer.err;
  EXPECT_EQ(Num(timer, "%1"), 800);
}

TEST(TimedWaits, AfterLinesFireDuringTimedWaitsWhateverTheEngineDoes) {
  // Two right clicks during one wait: lr_trap_value reports the first one only.
  RunResult r = RunPlay("lr_trap_value %1\nwait 1000\nlr_trap_value %2\nwait 1000\nend\n",
                        "after 300 rclick\nafter 900 click\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", -1}, {"%2", 1}});
}

TEST(ClickWaits, ClickEndsTheWaitAndRightClickDoesNot) {
  RunResult r = RunPlay("resettimer\nclick\ngettimer %1\nmov %2,1\nend\n", "rclick\nwait 400\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%2"), 1);
  EXPECT_GE(Num(r, "%1"), 400);
  EXPECT_LT(Num(r, "%1"), 500);
}

TEST(ClickWaits, KeysThatClick) {
  struct Case {
    const char* events;
    bool ends;
  } cases[] = {
      {"key space\n", true}, {"key return\n", true}, {"key a\n", false}, {"key escape\n", false},
      {"wheel up\n", false}, {"hold alt\nkey return\n", false},  // Alt+Enter is the full-screen accelerator
  };
  for (const Case& c : cases) {
    RunResult r = RunPlay("click\nmov %1,1\nend\n", c.events);
    ASSERT_EQ(r.status, 0) << c.events << r.err;
    EXPECT_EQ(Num(r, "%1"), c.ends ? 1 : 0) << c.events;
  }
}

TEST(ClickWaits, WithGetenterEnterNoLongerClicks) {
  RunResult r = RunPlay("click\nmov %1,1\nselect \"はい\",*a\n*a\nmov %2,1\nend\n",
                        "key return\nkey space\nkey down\nkey return\n", "getenter\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 1}, {"%2", 0}});  // space ended the click wait; the choice waits on
}

TEST(ClickWaits, EventsRunningOutAtAWaitForThePlayerEndTheRun) {
  RunResult r = RunPlay("mov %1,1\nclick\nmov %2,1\nend\n");
  EXPECT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 1}, {"%2", 0}});
  // A timed wait is not a wait for the player: the run goes on to the click wait, where it ends.
  RunResult timed = RunPlay("wait 500\nmov %1,1\nclick\nmov %2,1\nend\n", "wait 100\n");
  EXPECT_EQ(timed.status, 0) << timed.err;
  ExpectNums(timed, {{"%1", 1}, {"%2", 0}});
}

TEST(ClickWaits, WaitLineLetsTimePassAndTheLineAfterCountsFromItsEnd) {
  RunResult r = RunPlay("resettimer\nclick\ngettimer %1\nclick\ngettimer %2\nend\n",
                        "wait 700\nclick\nwait 300\nafter 200 click\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GE(Num(r, "%1"), 700);
  EXPECT_LT(Num(r, "%1"), 750);
  EXPECT_GE(Num(r, "%2") - Num(r, "%1"), 500);
  EXPECT_LT(Num(r, "%2") - Num(r, "%1"), 550);
}

TEST(ClickWaits, ClickposGivesTheClickPositionAndClickclearForgetsIt) {
  RunResult r = RunPlay("clickpos %1,%2\nclickclear\nautoclick 50\nclickpos %3,%4\nend\n", "click 30 40\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 30}, {"%2", 40}, {"%3", -1}, {"%4", -1}});
}

TEST(ClickWaits, LrclickEndsOnEitherButton) {
  RunResult r = RunPlay("lrclick\nmov %1,1\nlrclick\nmov %2,1\nend\n", "rclick\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 1}, {"%2", 1}});
}

TEST(ClickWaits, LrclickResultTellsWhichButtonEndedIt) {
  struct Case {
    const char* events;
    int first, second;  // the result after each lrclick: 1 left, 0 right
  } cases[] = {{"rclick\nclick\n", 0, 1}, {"click\nrclick\n", 1, 0}, {"key space\nclick\n", 1, 1}};
  for (const Case& c : cases) {
    RunResult r = RunPlay("mov %1,7\nmov %2,7\nlrclick\ngetret %1\nlrclick\ngetret %2\nend\n", c.events);
    ASSERT_EQ(r.status, 0) << c.events << r.err;
    EXPECT_EQ(Num(r, "%1"), c.first) << c.events;
    EXPECT_EQ(Num(r, "%2"), c.second) << c.events;
  }
}

TEST(ClickWaits, AutoclickEndsEveryClickWaitByItself) {
  RunResult r = RunPlay("autoclick 300\nresettimer\nclick\ngettimer %1\nclick\ngettimer %2\nautoclick 0\n"
                        "click\nmov %3,1\nend\n");
  EXPECT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 300}, {"%2", 600}});
  EXPECT_EQ(Num(r, "%3"), 0);  // autoclick off: the last click wait waits for the player, and the events ran out
}

TEST(ClickWaits, AutoclickIsNotShortenedByClicksOrSkipping) {
  for (const char* events : {"click\n", "key return\n", "hold ctrl\n", "menu SKIP\n"}) {
    RunResult r = RunPlay("autoclick 300\nresettimer\nclick\ngettimer %1\nend\n", events);
    ASSERT_EQ(r.status, 0) << events << r.err;
    EXPECT_EQ(Num(r, "%1"), 300) << events;
  }
}

// The sounds are files the game does not have: playing one reports it, which shows which one was played.
TEST(ClickWaits, ClickAndPageSoundsAtTheEndOfTheWait) {
  struct Case {
    const char* lines;
    const char* events;
    const char* played;  // nullptr: none
  } cases[] = {
      {"click", "click\n", "c.wav"},
      {"あ@", "click\n", "c.wav"},
      {"あ\\", "click\n", "p.wav"},
      {"あ\\", "key space\n", "p.wav"},
      {"autoclick 100\nあ\\", "", "p.wav"},
      {"autoclick 100\nclick", "", "c.wav"},
      {"click\nあ@\nあ\\", "menu SKIP\n", nullptr},  // skipping ends the waits silently
      {"あ@\nあ\\", "hold ctrl\n", nullptr},
      {"automode\nあ\\", "menu AUTO\n", "p.wav"},
  };
  for (const Case& c : cases) {
    RunResult r = RunPlay(std::string("clickvoice \"c.wav\",\"p.wav\"\n") + c.lines + "\nmov %1,1\nend\n", c.events);
    if (c.played) {
      ExpectScriptError(r, "ロードエラー", std::string("ファイル") + c.played + "を開けません。", c.lines);
    } else {
      EXPECT_EQ(r.status, 0) << c.lines << "\n" << r.err;
      EXPECT_EQ(Num(r, "%1"), 1) << c.lines;
    }
  }
}

TEST(ClickWaits, PointerQueries) {
  RunResult r = RunPlay("click\ngetmousepos %1,%2\nmovemousecursor 50,60\ngetmousepos %3,%4\nisdown %5\n"
                        "isfull %6\nend\n",
                        "move 12 34\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 12}, {"%2", 34}, {"%3", 50}, {"%4", 60}, {"%5", 0}, {"%6", 0}});
}

TEST(ClickWaits, QueriesKeepVariableLimits) {
  RunResult r = RunPlay("intlimit 1,0,100\nresettimer\nwait 500\ngettimer %1\nend\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%1"), 100);
}

}  // namespace
