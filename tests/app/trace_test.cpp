// --trace FILE: each statement a run carries out, as FILE:LINE: TEXT in the order it ran.
#include <gtest/gtest.h>

#include <string>

#include "support/game_fixture.h"

namespace {

TEST(Trace, EachStatementRunInOrderWithItsFileAndLine) {
  GameFolder game;
  game.WriteScript(
      "*define\n"
      "game\n"
      "*start\n"
      "mov %0,1 ; the comment is not part of it\n"
      "if %0==1 mov %1,2:mov $2,\"a:b\"\n"
      "if %0==2 mov %3,3\n"
      "gosub *sub\n"
      "こんにちは\n"
      "goto *last\n"
      "*sub\n"
      "  return\n");
  game.WriteScript("*last\nend\n", "1.txt");
  RunResult r = game.Run({}, {"--trace", game.Path("trace.txt")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(game.ReadFile("trace.txt"),
            "0.txt:2: game\n"
            "0.txt:4: mov %0,1\n"
            "0.txt:5: if %0==1 mov %1,2:mov $2,\"a:b\"\n"
            "0.txt:5: mov %1,2\n"
            "0.txt:5: mov $2,\"a:b\"\n"
            "0.txt:6: if %0==2 mov %3,3\n"
            "0.txt:7: gosub *sub\n"
            "0.txt:11: return\n"
            "0.txt:8: こんにちは\n"
            "0.txt:9: goto *last\n"
            "1.txt:2: end\n");
}

TEST(Trace, EndsWithTheStatementThatStoppedTheRun) {
  // What an author wants to see when a headless test ends in an error: where it came from.
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nmov %0,5\ngoto *nowhere\n");
  RunResult r = game.Run({}, {"--trace", "trace.txt"});  // relative to where quorin started: the game folder here
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(game.ReadFile("trace.txt"), "0.txt:2: game\n0.txt:4: mov %0,5\n0.txt:5: goto *nowhere\n");
}

TEST(Trace, StandardOutputAndAnUnwritableFile) {
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nend\n");
  RunResult out = game.Run({}, {"--trace", "-"});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.out, "0.txt:2: game\n0.txt:4: end\n");
  RunResult bad = game.Run({}, {"--trace", game.Path("no/such/folder/trace.txt")});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("cannot write the trace"), std::string::npos) << bad.err;
}

}  // namespace
