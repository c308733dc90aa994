// File and message-box commands through the headless runner.
#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace {

TEST(FileCommands, ExistReadCreateAndRemove) {
  GameFolder game;
  game.WriteFile("Data/Note.TXT", ToSjis("中身です"));
  game.WriteScript(
      "*define\ngame\n*start\nfileexist %1,\"data\\note.txt\"\nfileexist %2,\"nothing.txt\"\n"
      "readfile $1,\"data/note.txt\"\nmov $2,\"keep\":readfile $2,\"nothing.txt\"\n"
      "filecreate \"made.txt\"\nfileexist %3,\"made.txt\"\nfileremove \"made.txt\"\nfileexist %4,\"made.txt\"\n"
      "getreg $3,\"Software\\x\",\"y\"\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
  EXPECT_EQ(r.Var("%2"), "0");
  EXPECT_EQ(r.Var("$1"), "中身です");
  EXPECT_EQ(r.Var("$2"), "keep");  // a missing file leaves the variable unchanged
  EXPECT_EQ(r.Var("%3"), "1");
  EXPECT_EQ(r.Var("%4"), "0");
  EXPECT_EQ(r.Var("$3"), "");
}

TEST(FileCommands, MessageBoxesTakeTheirAnswersFromTheEventFile) {
  GameFolder game;
  game.WriteScript(
      "*define\ngame\n*start\nmesbox \"本文\",\"題\"\nyesnobox %1,\"Quit?\",\"Title\"\n"
      "okcancelbox %2,\"OK?\",\"T\"\nyesnobox %3,\"Again?\",\"T\"\nend\n");
  RunResult r = game.Run("answer ok\nanswer no\nanswer ok\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("題\n本文"), std::string::npos) << r.err;
  EXPECT_EQ(r.Var("%1"), "0");
  EXPECT_EQ(r.Var("%2"), "1");
  EXPECT_EQ(r.Var("%3"), "1");  // no answer line left: Yes
}

TEST(FileCommands, FirstArgumentErrors) {
  const std::string cases[][3] = {
      {"fileexist $1,\"a\"", "エラー", "fileexistの第一引数は数字変数です。"},
      {"readfile %1,\"a\"", "構文エラー", "readfileの第一引数は文字変数です。"},
      {"yesnobox $1,\"a\",\"b\"", "構文エラー", "yesnoboxの引数は数字変数です。"},
      {"okcancelbox $1,\"a\",\"b\"", "構文エラー", "okcancelboxの引数は数字変数です。"},
      {"getreg %1,\"a\",\"b\"", "構文エラー", "getregの第一引数は文字変数です。"},
      {"chkdbg $1", "構文エラー", "chkdbgの第一引数は数字変数です。"},
  };
  for (const auto& c : cases) {
    RunResult r = RunScript("*define\ngame\n*start\n" + c[0] + "\nend\n");
    EXPECT_EQ(r.status, 1) << c[0];
    EXPECT_NE(r.err.find(c[1] + "\n" + c[2]), std::string::npos) << c[0] << "\n" << r.err;
  }
}

}  // namespace
