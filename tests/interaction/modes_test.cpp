// Skip mode, the skip key, automatic mode and read-text skipping as the waits see them.
#include <gtest/gtest.h>

#include "interaction_helpers.h"

namespace {

TEST(SkipKey, HoldingItEndsEveryClickWaitAndDelayButNotWait) {
  RunResult r = RunPlay("resettimer\nclick\nclick\nclick\ngettimer %1\ndelay 1000\ngettimer %2\n"
                        "wait 1000\ngettimer %3\nclick\nmov %4,1\nend\n",
                        "hold ctrl\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_LT(Num(r, "%1"), 50);
  EXPECT_LT(Num(r, "%2") - Num(r, "%1"), 50);  // the window timer's next message finds the key held
  EXPECT_EQ(Num(r, "%3") - Num(r, "%2"), 1000);
  EXPECT_EQ(Num(r, "%4"), 1);
}

TEST(SkipKey, ReleasedItNoLongerSkips) {
  // lrclick does not look at the skip key, so it can take the release.
  RunResult r = RunPlay("click\nlrclick\nmov %1,1\nclick\nmov %2,1\nend\n", "hold ctrl\nrelease ctrl\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%1"), 1);
  EXPECT_EQ(Num(r, "%2"), 0);  // the last click wait waits for the player again
}

TEST(SkipMode, MenuSkipEndsClickWaitsAndDelaysUntilSkipoff) {
  RunResult r = RunPlay("resettimer\nclick\nisskip %1\nclick\ndelay 5000\ngettimer %2\nwait 300\ngettimer %3\n"
                        "skipoff\nisskip %4\nclick\nmov %5,1\nend\n",
                        "menu SKIP\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%1"), 1);
  EXPECT_LT(Num(r, "%2"), 50);
  EXPECT_EQ(Num(r, "%3") - Num(r, "%2"), 300);
  ExpectNums(r, {{"%4", 0}, {"%5", 0}});
}

TEST(SkipMode, CharacterKeyEndsIt) {
  RunResult r = RunPlay("click\nisskip %1\nwait 500\nisskip %2\nend\n", "menu SKIP\nafter 100 key a\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 1}, {"%2", 0}});
}

TEST(AutoMode, NeedsAutomodeAndEndsClickWaitsAfterItsTime) {
  RunResult r = RunPlay("resettimer\nclick\ngettimer %1\nisskip %2\nclick\ngettimer %3\nclick\ngettimer %4\nend\n",
                        "menu AUTO\n", "automode\nautomode_time 700\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 700}, {"%2", 2}, {"%3", 1400}, {"%4", 2100}});
  // Without `automode` the menu command is refused and the wait waits for the player.
  RunResult refused = RunPlay("click\nisskip %2\nmov %5,1\nend\n", "menu AUTO\n");
  EXPECT_EQ(refused.status, 0) << refused.err;
  EXPECT_EQ(Num(refused, "%5"), 0);
}

TEST(AutoMode, DefaultTimeIsOneSecondAndTime2SetsIt) {
  RunResult r = RunPlay("resettimer\nclick\ngettimer %1\nautomode_time2 100,250,2000\nclick\ngettimer %2\nend\n",
                        "menu AUTO\n", "automode\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%1"), 1000);
  EXPECT_EQ(Num(r, "%2") - Num(r, "%1"), 250);
}

TEST(AutoMode, ClickOnlySwitchesItOff) {
  RunResult r = RunPlay("resettimer\nclick\ngettimer %1\nisskip %2\nend\n", "menu AUTO\nclick\nwait 2000\nclick\n",
                        "automode\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GE(Num(r, "%1"), 2000);  // neither the first click nor the automatic mode ended the wait
  EXPECT_EQ(Num(r, "%2"), 0);
}

TEST(AutoMode, EndingTheWaitDropsTheRestOfAWaitLine) {
  RunResult r = RunPlay("resettimer\nclick\nskipoff\nclick\ngettimer %1\nend\n", "menu AUTO\nwait 5000\nclick\n",
                        "automode\nautomode_time 300\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GE(Num(r, "%1"), 300);
  EXPECT_LT(Num(r, "%1"), 400);
}

TEST(AutoMode, NegativeTimeIsPerTwoByteUnitOfTheLine) {
  // A 20-cell window, instant text; each line is 20 two-byte units ending in a page wait.
  const std::string line = "あいうえおかきくけこさしすせそたちつてと\\\n";
  RunResult r = RunPlay("setwindow 8,16,20,4,26,26,0,2,0,0,0,#999999,0,0,639,479\nclick\n"
                        "automode_time 0\nresettimer\n" + line + "gettimer %1\n"
                        "automode_time -100\nresettimer\n" + line + "gettimer %2\nend\n",
                        "menu AUTO\n", "automode\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%2") - Num(r, "%1"), 20 * 100);
}

TEST(AutoMode, NeverEndsAWaitBeforeTheVoice) {
  // The voice on channel 0 starts with the wait; a 20-cell window with instant text for the per-unit rows.
  const std::string line = "あいうえおかきくけこさしすせそたちつてと\\\n";
  struct Case {
    const char* time;
    int voiceMs;
    bool pageOfText;  // a page of 20 units instead of `click`
    int expected;
  } cases[] = {
      {"300", 1500, false, 1500},   // the voice is longer than the time
      {"2000", 500, false, 2000},   // the time is longer than the voice
      {"-100", 1500, true, 2000},   // 20 units of 100 ms outlast the voice
      {"-50", 1500, true, 1500},    // 20 units of 50 ms do not
  };
  for (const Case& c : cases) {
    GameFolder game;
    game.WriteFile("v.wav", QuietWave(c.voiceMs));
    game.WriteScript(std::string("*define\nautomode\ngame\n*start\n"
                                 "setwindow 8,16,20,4,26,26,0,2,0,0,0,#999999,0,0,639,479\nclick\nautomode_time ") +
                     c.time + "\nresettimer\ndwave 0,\"v.wav\"\n" + (c.pageOfText ? line : "click\n") +
                     "gettimer %1\nend\n");
    RunResult r = game.Run("menu AUTO\n");
    ASSERT_EQ(r.status, 0) << c.time << r.err;
    // The mixer may report the end of the voice one pass of the wait (5 ms) early.
    EXPECT_GE(Num(r, "%1"), c.expected - 5) << c.time << " " << c.voiceMs;
    EXPECT_LE(Num(r, "%1"), c.expected + 5) << c.time << " " << c.voiceMs;
  }
}

TEST(ReadSkip, SkippingStopsAtTextNeverReadUnlessKidokumodeIsOff) {
  RunResult r = RunPlay("click\nisskip %1\nkidokumode 0\nclick\nisskip %2\nclick\nkidokumode 1\nisskip %3\n"
                        "mov %4,1\nend\n",
                        "menu SKIP\nclick\nmenu SKIP\n", "kidokuskip\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%1"), 0);  // the menu refuses: the position was never read
  EXPECT_EQ(Num(r, "%2"), 1);
  EXPECT_EQ(Num(r, "%3"), 0);  // the next unread statement stopped skipping
  EXPECT_EQ(Num(r, "%4"), 1);
}

TEST(ReadSkip, WithoutKidokuskipNothingLimitsSkipping) {
  RunResult r = RunPlay("click\nisskip %1\nmov %2,1\nisskip %3\nend\n", "menu SKIP\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 1}, {"%3", 1}});
}

}  // namespace
