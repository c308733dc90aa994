// End-to-end behaviour of script loading, the interpreter loop and error reports.
#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace {

TEST(Foundation, DefineBlockThenStartWithExpandedDisplayLines) {
  GameFolder game;
  game.WriteScript("*define\nmov %300,7\ngame\n", "0.txt");
  game.WriteScript("*start\nmov %3,-45\n値は%3です\n{%3と$1}\nmov $1,\"abc\":名前は$1\n残り%300\nend\n", "01.txt");
  RunResult r = game.Run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"値は－４５です", "{%3と$1}", "名前はabc", "残り７"}));
  EXPECT_EQ(r.Var("%3"), "-45");
  EXPECT_EQ(r.Var("$1"), "abc");
}

TEST(Foundation, MissingStartLabelIsAnError) {
  RunResult r = RunScript("*define\ngame\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ラベルエラー"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("ラベル*startは存在しません"), std::string::npos) << r.err;
}

}  // namespace
