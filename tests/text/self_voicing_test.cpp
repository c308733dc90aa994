// Self-voicing: the spoken form of a page's text, and what a headless run says into its speech log (page texts at
// their waits, choice lines and menu entries as they light up, nothing for pages skipped through), with the
// setting kept for the next run in a file of its own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "text/self_voicing.h"

namespace {

TEST(SpokenForm, ReadsRubyAsItsReadingAndLineBreaksAsOneBlank) {
  struct Case {
    const char* printed;  // UTF-8, as the printer records it
    const char* spoken;
  };
  const Case cases[] = {
      {"(漢字/かんじ)を読む", "かんじを読む"},
      {"(漢字/)だけ", "漢字だけ"},               // an empty reading keeps the base
      {"一行目\n二行目\n", "一行目 二行目"},
      {"\n　字下げ　　と  空白\n\n", "字下げ と 空白"},
      {"(括弧だけ)", "(括弧だけ)"},               // no reading: not a ruby group
      {"a(b)c/d", "a(b)c/d"},                    // the group would close before its slash
      {"開き(かけ/", "開き(かけ/"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SpokenForm(ToSjis(c.printed)), c.spoken) << c.printed;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class SpeechRun : public ::testing::Test {
protected:
  GameFolder game;
  GameFolder saves;
  RunResult Run(const std::string& events) {
    return game.Run(events, {"--save-dir", saves.dir(), "--speech-log", game.Path("speech.txt")});
  }
  std::vector<std::string> Spoken() const { return Lines(game.ReadFile("speech.txt")); }
};

TEST_F(SpeechRun, PagesAreSaidAtTheirWaitsAndLinesAsTheyLightUp) {
  game.WriteScript(
      "*define\nrmenu \"セーブ\",save,\"ロード\",load\ngame\n*start\nrubyon\n"
      "(漢字/かんじ)を読む\\\n"
      "あいう@えお\\\n"
      "select \"右へ\",*right,\"左へ\",*left\n"
      "*right\n右です\\\nend\n*left\n左です\\\nend\n");
  // Turned on at the first page's wait, which it then says; the menu's entries and the choice's lines follow the
  // arrow keys (each step after the key repeat's pause).
  RunResult r = Run("menu SELFVOICE\nclick\nclick\nrclick\nkey down\nwait 200\nkey down\nrclick\nclick\n"
                    "key down\nwait 200\nkey down\nwait 200\nkey up\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"読み上げを始めます", "かんじを読む", "あいう", "えお", "セーブ",
                                                "ロード", "右へ", "左へ", "右へ", "右です"}));
}

TEST_F(SpeechRun, PagesSkippedThroughAreNotSaid) {
  game.WriteScript("*define\ngame\n*start\n一ページ\\\n二ページ\\\n三ページ@四\\\n"
                   "select \"はい\",*yes,\"いいえ\",*yes\n*yes\nend\n");
  RunResult r = Run("menu SELFVOICE\nmenu SKIP\nkey down\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"読み上げを始めます", "一ページ", "はい"}));
}

TEST_F(SpeechRun, TheSettingIsKeptForTheNextRunOutsideTheGamesFiles) {
  game.WriteScript("*define\ngame\n*start\n最初のページ\\\n次のページ\\\nend\n");
  ASSERT_EQ(Run("menu SELFVOICE\n").status, 0);
  EXPECT_EQ(saves.ReadFile("envdata.player"), "selfvoicing=1\n");
  EXPECT_FALSE(game.Exists("envdata.player"));

  RunResult again = Run("click\n");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"読み上げを始めます", "最初のページ", "次のページ"}));

  ASSERT_EQ(Run("menu SELFVOICE\nclick\n").status, 0);
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"読み上げを始めます", "最初のページ", "読み上げを終わります"}));
  EXPECT_EQ(saves.ReadFile("envdata.player"), "selfvoicing=0\n");
}

// Without a log a headless run says nothing and needs no speech service; a bad companion file is passed over.
TEST_F(SpeechRun, AHeadlessRunWithoutALogSpeaksNowhere) {
  game.WriteScript("*define\ngame\n*start\nページ\\\nend\n");
  saves.WriteFile("envdata.player", "selfvoicing=yes\nselfvoicing\n\xff\xfe\nother=1\n");
  RunResult r = game.Run("menu SELFVOICE\nclick\n", {"--save-dir", saves.dir()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("speech"), std::string::npos) << r.err;
  EXPECT_EQ(saves.ReadFile("envdata.player"), "selfvoicing=1\n");
}

}  // namespace
