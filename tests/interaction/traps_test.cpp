// Click traps, the timer trap and their stop/resume, through timed waits that the clicks do not end.
#include <gtest/gtest.h>

#include "interaction_helpers.h"

namespace {

// %1 = 1 when the statement after the wait ran, %2 = 1 when the trap jumped.
const char* const kTrapScript = "{TRAP} *t\nwait 1000\nmov %1,1\nend\n*t\nmov %2,1\nend\n";

// The command takes the place of the placeholder, so the label *t after it belongs to the last
// command given. "trap2 off\nlr_trap" becomes the two lines "trap2 off" and "lr_trap *t".
std::string WithTrap(const std::string& command) {
  std::string s = kTrapScript;
  // 6 is the length of "{TRAP}"; the space and label that follow it stay in the script.
  s.replace(s.find("{TRAP}"), 6, command);
  return s;
}

// Crosses nine command sequences with three inputs, each pair in a run of its own, so that no trap
// or flag is carried from one pair to the next.
TEST(Traps, EachKindFiresOnItsInputs) {
  struct Case {
    const char* command;
    // Whether a left click, a right click or the SKIP menu entry is expected to make the trap
    // jump. With "trap2 off\nlr_trap" skip is true only because of the earlier trap2: lr_trap
    // alone has it false.
    bool left, right, skip;
  } cases[] = {
      {"trap", true, false, false},   {"lr_trap", true, true, false},  {"trap2", true, false, true},
      {"r_trap", false, true, false}, {"lr_trap2", true, true, true},
      // Each command leaves alone the flags it does not name, so an earlier command's flags carry over.
      {"trap2 off\nlr_trap", true, true, true},  {"trap2 off\nr_trap", false, true, false},
      {"r_trap off\ntrap2", false, true, false}, {"lr_trap2 off\ntrap", true, false, false},
  };
  // Pairs an event with the column of Case that holds its expected result, so one loop body serves
  // all three inputs.
  struct Input {
    const char* events;
    bool Case::*fires;
  } inputs[] = {
      {"after 100 click\n", &Case::left},
      {"after 100 rclick\n", &Case::right},
      {"after 100 menu SKIP\n", &Case::skip},
  };
  for (const Case& c : cases) {
    for (const Input& in : inputs) {
      RunResult r = RunPlay(WithTrap(c.command), in.events);
      ASSERT_EQ(r.status, 0) << c.command << " " << in.events << r.err;
      bool fired = c.*in.fires;
      // The two variables are checked as opposites: a jump must also keep the statement after the
      // wait from running, and without a jump that statement must run.
      EXPECT_EQ(Num(r, "%2"), fired ? 1 : 0) << c.command << " " << in.events;
      EXPECT_EQ(Num(r, "%1"), fired ? 0 : 1) << c.command << " " << in.events;
    }
  }
}

// The click comes at 100 ms, yet the timer read at the label shows the full 5000: the click is
// only recorded during the wait, and the jump is made when the wait is over.
TEST(Traps, WaitRunsToItsEndAndTheJumpComesBeforeTheNextStatement) {
  RunResult r = RunPlay("resettimer\ntrap *t\nwait 5000\nmov %1,1\nend\n*t\ngettimer %2\nend\n",
                        "after 100 click\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 0}, {"%2", 5000}});
}

TEST(Traps, FiresOnceAndOffDisarms) {
  // Each "after" counts from the event before it, so the clicks come at 100 and 600 ms. The first
  // falls in the opening wait, which ends at 500 with the jump; the second falls in the wait at
  // *t.
  RunResult once = RunPlay("trap *t\nwait 500\nmov %1,1\nend\n*t\nwait 500\nmov %2,1\nend\n",
                           "after 100 click\nafter 500 click\n");
  ASSERT_EQ(once.status, 0) << once.err;
  EXPECT_EQ(Num(once, "%1"), 0);
  EXPECT_EQ(Num(once, "%2"), 1);  // the second click finds no trap
  // Here the trap is gone before the click arrives, so the script runs straight on to mov %1.
  RunResult off = RunPlay("trap *t\ntrap off\nwait 500\nmov %1,1\nend\n*t\nmov %2,1\nend\n", "after 100 click\n");
  ASSERT_EQ(off.status, 0) << off.err;
  ExpectNums(off, {{"%1", 1}, {"%2", 0}});
}

TEST(Traps, ArmingDropsPendingClicksButNotAClickAlreadySeen) {
  // A click seen by a wait without a trap stays recorded; a trap armed afterwards fires on it.
  RunResult r = RunPlay("wait 500\ntrap *t\nmov %1,1\nend\n*t\nmov %2,1\nend\n", "after 100 click\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 0}, {"%2", 1}});
}

TEST(Traps, StopDefersAndResumeJumpsAtOnce) {
  // The click at 100 ms falls in the wait while the trap is stopped, so mov %1 still runs. The
  // jump is made at resume itself, which is why %3 stays 0.
  RunResult r = RunPlay("trap *t\ntrap stop\nwait 1000\nmov %1,1\ntrap resume\nmov %3,1\nend\n*t\nmov %2,1\nend\n",
                        "after 100 click\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 1}, {"%2", 1}, {"%3", 0}});
  // Without a click while stopped, resume does not jump.
  RunResult quiet = RunPlay("trap *t\ntrap stop\nwait 1000\ntrap resume\nmov %3,1\nend\n*t\nmov %2,1\nend\n");
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  ExpectNums(quiet, {{"%2", 0}, {"%3", 1}});
  // A trap fired while stopped and then switched off has nowhere to jump.
  for (const char* kind : {"trap", "timertrap"}) {
    const std::string k = kind;
    // The timer trap comes due by itself at 50 ms, well inside the wait of 1000; the click at 100
    // ms is what fires the other kind.
    const std::string arm = k == "trap" ? "trap *t\n" : "timertrap *t,50\n";
    RunResult off = RunPlay(arm + k + " stop\nwait 1000\n" + k + " off\n" + k + " resume\nmov %3,1\nend\n"
                            "*t\nmov %2,1\nend\n",
                            "after 100 click\n");
    ASSERT_EQ(off.status, 0) << kind << off.err;
    ExpectNums(off, {{"%2", 0}, {"%3", 1}});
  }
}

TEST(Traps, ClickWhileSkippingOnlyEndsSkipModeAndFiresNoTrap) {
  // SKIP is chosen at the opening click wait, so the script reaches the timed wait still skipping.
  // The click 100 ms later is used up by ending skip mode: isskip gives 0 and the trap stays
  // unfired.
  RunResult r = RunPlay("click\ntrap *t\nwait 1000\nisskip %1\nmov %2,1\nend\n*t\nmov %3,1\nend\n",
                        "menu SKIP\nafter 100 click\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 0}, {"%2", 1}, {"%3", 0}});
}

TEST(TimerTrap, JumpsOnceItsTimeHasCome) {
  RunResult r = RunPlay("resettimer\ntimertrap *t,500\nwait 1000\nmov %1,1\nend\n*t\ngettimer %2\nend\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%1"), 0);
  EXPECT_EQ(Num(r, "%2"), 1000);  // examined before the statement after the wait
}

TEST(TimerTrap, StopDefersAndResumeJumps) {
  // The trap comes due at 100 ms while stopped, so the wait and mov %1 complete first. Resume then
  // jumps before mov %3.
  RunResult r = RunPlay("timertrap *t,100\ntimertrap stop\nwait 500\nmov %1,1\ntimertrap resume\nmov %3,1\nend\n"
                        "*t\nmov %2,1\nend\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 1}, {"%2", 1}, {"%3", 0}});
}

TEST(TimerTrap, ClickTrapReplacesItAndItSilencesClickTraps) {
  // trap *u after timertrap: only the click trap remains.
  RunResult r = RunPlay("timertrap *t,500\ntrap *u\nwait 1000\nmov %1,1\nend\n*u\nmov %2,1\nwait 1000\nmov %3,1\n"
                        "end\n*t\nmov %4,1\nend\n",
                        "after 100 click\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The wait at *u runs from 1000 to 2000 ms, long past the 500 of the timer trap, so %4 staying 0
  // shows that the timer trap was dropped and not merely late.
  ExpectNums(r, {{"%1", 0}, {"%2", 1}, {"%3", 1}, {"%4", 0}});
  // A timer trap set after a click trap: clicks are not examined while it is on.
  RunResult t = RunPlay("trap *u\ntimertrap *t,5000\nwait 1000\nmov %1,1\nend\n*u\nmov %2,1\nend\n*t\nend\n",
                        "after 100 click\n");
  ASSERT_EQ(t.status, 0) << t.err;
  // The timer trap is not due until 5000 ms, so within this wait of 1000 a jump could only have
  // come from the click.
  ExpectNums(t, {{"%1", 1}, {"%2", 0}});
}

TEST(TimerTrap, OffEmptiesTheLabelButKeepsClickTrapsSilent) {
  // Both triggers fall inside the wait, the click at 100 ms and the former timer at 200, and
  // neither may jump.
  RunResult r = RunPlay("trap *u\ntimertrap *t,200\ntimertrap off\nwait 1000\nmov %1,1\nend\n*u\nmov %2,1\nend\n"
                        "*t\nmov %3,1\nend\n",
                        "after 100 click\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 1}, {"%2", 0}, {"%3", 0}});
}

TEST(LrTrapValue, ArmsWithZeroAndOffDisarms) {
  // The starting 5 makes the zero written by arming visible, and %2 copies it before the trap is
  // switched off. The later click would otherwise have left 1 in %1.
  RunResult r = RunPlay("mov %1,5\nlr_trap_value %1\nmov %2,%1\nlr_trap_value off\nwait 1000\nend\n",
                        "after 100 click\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%2", 0}, {"%1", 0}});
}

TEST(LrTrapValue, AClickThatOnlyEndsSkipModeIsNotAnswered) {
  // The events come at 10, 110 and 1110 ms, so the left click falls in the first wait and the
  // right click in the second. Adding 10 records %1 between them: 10 means still unanswered, where
  // an answered left click would give 11.
  RunResult r = RunPlay("mov %1,5\nlr_trap_value %1\nwait 1000\nisskip %2\nmov %3,%1+10\nwait 1000\nend\n",
                        "after 10 menu SKIP\nafter 100 click\nafter 1000 rclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%2", 0}, {"%3", 10}, {"%1", -1}});  // skipping ended, the right click was the answer
}

TEST(TrapErrors, BadArgumentsReportTheirMessages) {
  // Each row is one command with the title and text of its report. The wording is not always that
  // of the command itself: lr_trap2 reports as trap, and lr_trap_value as getclick. The cursor
  // numbers 2 and -1 lie just outside the permitted 0 and 1.
  const ScriptErrorCase cases[] = {
      {"trap on", "エラー", "trap命令のパラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。"},
      {"lr_trap2 5", "エラー", "trap命令のパラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。"},
      {"timertrap go",
       "エラー", "timertrap命令の第一パラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。"},
      {"lr_trap_value $1", "エラー", "getclick命令の引数は数字変数です"},
      {"setcursor 2,\"a.bmp\",0,0", "エラー", "カーソルは０（通常）と１（クリック消去用）です。"},
      {"abssetcursor -1,\"a.bmp\",0,0", "エラー", "カーソルは０（通常）と１（クリック消去用）です。"},
      {"clickpos 1,%2", "構文エラー", "clickposの第一引数は数字変数です。"},
      {"clickpos %1,2", "構文エラー", "clickposの第ニ引数は数字変数です。"},
      {"getmousepos $1,%2", "構文エラー", "getmouseposの第一引数は数字変数です。"},
      {"getmousepos %1,3", "構文エラー", "getmouseposの第ニ引数は数字変数です。"},
      {"isdown 1", "構文エラー", "isdownの引数は数字変数です。"},
      {"isskip $2", "構文エラー", "isskipの引数は数字変数です。"},
      {"gettimer 4", "構文エラー", "gettimerの引数は数字変数です。"},
      {"isfull ?1", "構文エラー", "isfullの引数は数字変数です。"},
  };
  for (const ScriptErrorCase& c : cases) {
    RunResult r = RunPlay(std::string(c.lines) + "\nend\n");
    ExpectErrorReport(r, c.title, c.text, c.lines);
  }
}

}  // namespace
