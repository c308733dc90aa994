// End-to-end behaviour of script loading, the argument readers, the interpreter loop and error reports.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "build_settings.h"
#include "script/cursor.h"
#include "script/loader.h"
#include "script/owned_string.h"
#include "script/variables.h"
#include "support/game_fixture.h"
#include "support/memory_probe.h"
#include "support/script_errors.h"

namespace {

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

std::string Packed(const std::string& utf8, unsigned char key) {
  std::string bytes = ToSjis(utf8);
  for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
  return bytes;
}

// --- Interpreter loop ---------------------------------------------------------------------------------------

TEST(Interpreter, DefineBlockThenStartWithExpandedDisplayLines) {
  GameFolder game;
  game.WriteScript("*define\nmov %300,7\ngame\n", "0.txt");
  game.WriteScript("*start\nmov %3,-45\n値は%3です\n{%9,5}と$1\nmov $1,\"abc\":名前は$1\n残り%300\nend\n", "01.txt");
  RunResult r = game.Run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"値は－４５です", "{%9,5}と", "名前はabc", "残り７"}));
  EXPECT_EQ(r.Var("%3"), "-45");
  EXPECT_EQ(r.Var("$1"), "abc");
  EXPECT_EQ(r.Var("%9"), "5");  // the printer ran the inline assignment
}

TEST(Interpreter, DisplayLineExpansionRules) {
  struct Case {
    const char* line;
    const char* printed;
  } cases[] = {
      {"零%0", "零０"},
      {"負%2", "負－２１４７４８３６４８"},
      {"!s%1", "!s%1"},            // left for the printer
      {"!w%1の後%1", "!w%1の後１２"},
      {"{$7,a%1}と$1", "{$7,a%1}とab"},
      {"配列?5[1]", "配列９"},
      {"結合$1+\"c\"", "結合abc"},
  };
  for (const Case& c : cases) {
    std::string s = "*define\ngame\n*start\nmov %1,12:mov %2,-2147483647-1:mov $1,\"ab\"\ndim ?5[2]:mov ?5[1],9\n";
    s += std::string(c.line) + "\nend\n";
    RunResult r = RunScript(s);
    ASSERT_EQ(r.status, 0) << c.line << "\n" << r.err;
    ASSERT_EQ(r.TextLines().size(), 1u) << c.line;
    EXPECT_EQ(r.TextLines()[0], c.printed) << c.line;
  }
}

// With textgosub a display line ends at its first wait; ソ and 表 end in the byte of '\\' (0x5C) and must not.
TEST(Interpreter, TextgosubEndsTheLineAtAWaitNotInsideACharacter) {
  struct Case {
    const char* line;
    std::vector<std::string> printed;
  } cases[] = {
      {"ソ表@い", {"ソ表@", "い"}},
      {"表ソ\\い", {"表ソ\\", "い"}},
  };
  for (const Case& c : cases) {
    RunResult r = RunScript(std::string("*define\ntextgosub *tg\ngame\n*start\n") + c.line +
                                "\nend\n*tg\nadd %7,1\ntexec\nreturn\n",
                            "click\nclick\nclick\n");
    ASSERT_EQ(r.status, 0) << c.line << "\n" << r.err;
    EXPECT_EQ(r.TextLines(), c.printed) << c.line;
    EXPECT_EQ(r.Var("%7"), "1") << c.line;
  }
}

TEST(Interpreter, StatementsSeparatorsCommentsAndLabelLines) {
  RunResult r = RunScript(
      "; a comment line\n*define\ngame\n*start\nmov %1,1:mov %2,2 ; trailing comment\n"
      "  *here mov %3,3\n~mov %4,4\nend\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
  EXPECT_EQ(r.Var("%2"), "2");
  EXPECT_EQ(r.Var("%3"), "3");
  EXPECT_EQ(r.Var("%4"), "4");
}

TEST(Interpreter, UserCommandsComeFirstAndUnderscoreReachesTheBuiltin) {
  RunResult r = RunScript(
      "*define\ndefsub mov\ngame\n*start\n_mov %2,5\nmov\n*mov\n_mov %1,99\nend\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "99");  // `mov` ran the user command's label
  EXPECT_EQ(r.Var("%2"), "5");
}

// A statement that already ran as the built-in dec runs the user command once defsub declares dec during play.
TEST(Interpreter, DefsubDuringPlayTakesOverAStatementThatRanBefore) {
  RunResult r = RunScript(
      "*define\ngame\n*start\nadd %1,1\ndec %2\nif %1==1 defsub dec:goto *start\nend\n"
      "*dec\ngetparam %3\nmov %4,1\nreturn\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%2"), "-1");  // the built-in ran once
  EXPECT_EQ(r.Var("%3"), "-1");  // the user command got its argument
  EXPECT_EQ(r.Var("%4"), "1");
}

TEST(Interpreter, VoiceShortcutIsNotAnIllegalCommand) {
  // The shortcut plays voice\sample.wav; without that file the run ends with the load error instead.
  RunResult r = RunScript("*define\ngame\n*start\nvsample\nend\n");
  EXPECT_EQ(r.err.find("不正な命令"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("ロードエラー"), std::string::npos) << r.err;
}

// linepage ends every display line with a page wait; linepage2 1 in a window of four lines ends the fourth line
// of each page with one and the others with click waits, from the first line of the run on.
TEST(Interpreter, LinepageAppendsTheWaitOfEachDisplayLine) {
  struct Case {
    const char* define;
    std::vector<std::string> printed;
  } cases[] = {
      {"linepage", {"あ\\", "い\\", "う\\", "え\\", "お\\", "か\\", "き\\"}},
      {"linepage2 1", {"あ@", "い@", "う@", "え\\", "お@", "か@", "き@"}},
  };
  for (const Case& c : cases) {
    RunResult r = RunScript(std::string("*define\n") + c.define + "\ngame\n*start\n" +
                                "setwindow 21,16,5,4,26,26,0,2,0,0,0,#999999,0,0,639,479\nあ\nい\nう\nえ\nお\nか\nき\nend\n",
                            "click\nclick\nclick\nclick\nclick\nclick\nclick\n");
    EXPECT_EQ(r.status, 0) << c.define << "\n" << r.err;
    EXPECT_EQ(r.TextLines(), c.printed) << c.define;
  }
}

// ゾ is 0x83 0x5D in Shift-JIS: its second byte is the code of ']' and must not close the tag.
TEST(Interpreter, TagLineEndsAtTheBracketNotInsideACharacter) {
  struct Case {
    const char* hook;
    const char* tagSeen;
  } cases[] = {
      {"gettaglog $2,0\ngettag $1\nreturn", "ゾロ"},
      {"gettaglog $2,0\nreturn", "ゾロ"},  // no gettag: the line still continues behind the tag
  };
  for (const Case& c : cases) {
    RunResult r = RunScript(std::string("*define\npretextgosub *pt\ngame\n*start\n[ゾロ]こんにちは\nend\n*pt\n") +
                            c.hook + "\n");
    ASSERT_EQ(r.status, 0) << c.hook << "\n" << r.err;
    EXPECT_EQ(r.Var("$2"), c.tagSeen) << c.hook;
    EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"こんにちは"})) << c.hook;
  }
}

// With zenkakko a line opening with 【 is a tag line up to the first 】; the line is run twice, the second time
// from the script text the first run rewrote.
TEST(Interpreter, ZenkakkoMakesTheFirstBracketPairATag) {
  struct Case {
    const char* define;
    const char* line;
    const char* tags;
    const char* printed;
  } cases[] = {
      {"zenkakko", "【太郎】こんにちは", "<太郎><太郎>", "こんにちは"},
      {"zenkakko", "【太郎】「【はい】」", "<太郎><太郎>", "「【はい】」"},
      {"", "【太郎】こんにちは", "<><>", "【太郎】こんにちは"},  // without it the hook sees no tag
  };
  for (const Case& c : cases) {
    RunResult r = RunScript(std::string("*define\npretextgosub *pt\n") + c.define + "\ngame\n*start\n" + c.line +
                            "\nadd %1,1\nif %1<2 goto *start\nend\n*pt\ngettag $2\nmov $3,$3+\"<\"+$2+\">\"\nreturn\n");
    ASSERT_EQ(r.status, 0) << c.line << "\n" << r.err;
    EXPECT_EQ(r.Var("$3"), c.tags) << c.line;
    EXPECT_EQ(r.TextLines(), (std::vector<std::string>{c.printed, c.printed})) << c.line;
  }
}

// The hook's first run resets; every line after *start then still runs the hook once (%300 is global).
TEST(Interpreter, ResetInsideThePretextHookStartsAfresh) {
  struct Case {
    const char* firstLine;
    const char* tags;
  } cases[] = {
      {"[名]あ", "名//"},
      {"あ", "//"},
  };
  for (const Case& c : cases) {
    RunResult r = RunScript(std::string("*define\npretextgosub *pt\ngame\n*start\n") + c.firstLine +
                            "\nいう\nend\n*pt\nadd %300,1\nif %300==1 reset\ngettag $302\nmov $301,$301+$302+\"/\"\n"
                            "return\n");
    ASSERT_EQ(r.status, 0) << c.firstLine << "\n" << r.err;
    EXPECT_EQ(r.Var("%300"), "3") << c.firstLine;
    EXPECT_EQ(r.Var("$301"), c.tags) << c.firstLine;
    EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"あ", "いう"})) << c.firstLine;
  }
}

// The menu's reset waits for the statement in progress (here a click wait) and then starts again from *start with
// the local variables cleared; %300 is global and counts the starts.
TEST(Interpreter, MenuResetTakesEffectBeforeTheNextStatement) {
  struct Case {
    const char* events;
    int starts;
    const char* keptLocal;
  } cases[] = {
      {"menu RESET\nclick\nclick\n", 2, "0"},
      {"menu RESET\nanswer no\nclick\n", 1, "7"},
  };
  for (const Case& c : cases) {
    RunResult r = RunScript("*define\ngame\n*start\nadd %300,1\nif %300==1 mov %3,7\nmov %1,5\nあ@\nmov %2,%1\nend\n",
                            c.events);
    ASSERT_EQ(r.status, 0) << c.events << r.err;
    EXPECT_EQ(r.Var("%300"), std::to_string(c.starts)) << c.events;
    EXPECT_EQ(r.Var("%3"), c.keptLocal) << c.events;
    EXPECT_EQ(r.Var("%2"), "5") << c.events;
    EXPECT_EQ(r.TextLines(), std::vector<std::string>(static_cast<size_t>(c.starts), "あ@")) << c.events;
  }
}

// A reset inside a subroutine forgets its return: the next return has no gosub to go back to.
TEST(Interpreter, ResetEmptiesTheCallStack) {
  RunResult r = RunScript("*define\ngame\n*start\nadd %300,1\nif %300==2 return\ngosub *sub\nend\n*sub\nreset\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "スタックエラー\nreturnとgosub文が正しく対応していません。")) << r.err;
  EXPECT_EQ(r.Var("%300"), "2");
}

TEST(Interpreter, TextAfterGameIsNotReached) {
  RunResult r = RunScript("*define\ngame\nmov %300,1\n*start\nend\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%300"), "0");
}

// --- Errors: every message of the loop and the readers, with its location -----------------------------------

TEST(Errors, EveryReaderAndLoopMessageIsReported) {
  std::string longToken(255, 'a');
  std::string longLiteral(2047, 'x');
  std::string okLiteral(2046, 'x');
  std::string longLine;
  for (int i = 0; i < 250; ++i) longLine += "あ";
  const std::string cases[][3] = {
      {"mov %1 5", "構文エラー", "コンマが必要なところにコンマが有りません。"},
      {longToken, "命令エラー", "長すぎるトークンです:" + longToken},
      {"mov %1,1234567890123456789", "構文エラー", "数字が長すぎます。:1234567890123456789"},
      {"mov %1,\"a\"", "構文エラー", "数字がくるべきところに数字がありません。"},
      {"mov $1,\"abc", "構文エラー", "文字列中に改行が有ります。"},
      {"mov $1,\"" + longLiteral + "\"", "構文エラー", "文字列が長すぎます。:" + longLiteral},
      {"mov $1,5", "構文エラー", "文字列が来るべきところに文字列がありません。"},
      {"mov $1,(\"a.bmp\"\"x\"\"y\"", "エラー", "ファイル文字列指定は(\"ファイル名\")という形式です。"},
      {"mov $1,[*start \"x\"\"y\"", "エラー", "ファイル文字列指定は(\"ファイル名\")という形式です。"},
      {"labelexist %1,\"abc\"", "実行時エラー",
       "ラベル名を指定すべきところで文字列が代わりに指定されましたが、文字列の先頭が*ではありません。"},
      {"labelexist %1,abc", "構文エラー", "ラベル名が来るべきところにラベル名が来ませんでした。"},
      {"abc123", "構文エラー", "不正な命令\"abc123\"です。"},
      {"mov %1,1", "スクリプトエラー", "ファイルの終端に達しました。"},
      {"defsub _x", "エラー", "defsubサブルーチンの一文字目に_は使えません。"},
      {"mov %4096,1", "エラー", "変数番号4096は範囲外です（0～4095）"},
      {"mov $1,$-1", "エラー", "変数番号-1は範囲外です（0～4095）"},
      {"mov $1,\"" + okLiteral + "\"\nmov $2,$1+$1", "構文エラー", "文字列が長すぎます。"},
      {longLine, "エラー", "表示文が長すぎます（展開後499バイトまで）"},
      {"bg #75fg1b,1", "構文エラー", "カラー指定が間違っています。HTMLと同じ形式（例：#75fe1b）で指定してください。"},
  };
  for (const auto& c : cases) {
    bool endsWithEnd = c[1] != "スクリプトエラー";
    RunResult r = RunScript("*define\ngame\n*start\n" + c[0] + (endsWithEnd ? "\nend\n" : "\n"));
    EXPECT_EQ(r.status, 1) << c[2];
    EXPECT_TRUE(Contains(r.err, c[1] + "\n" + c[2])) << "expected: " << c[2] << "\ngot: " << r.err.substr(0, 300);
  }
}

TEST(Errors, LongestAcceptedTokenNumberAndLiteral) {
  std::string token(254, 'a');
  RunResult r = RunScript("*define\ngame\n*start\n" + token + "\n");
  EXPECT_TRUE(Contains(r.err, "不正な命令\"" + token + "\"です。")) << r.err.substr(0, 200);
  r = RunScript("*define\ngame\n*start\nmov %1,000000000000000042\nmov $1,\"" + std::string(2046, 'y') + "\"\nend\n");
  EXPECT_EQ(r.status, 0) << r.err.substr(0, 200);
  EXPECT_EQ(r.Var("%1"), "42");
  EXPECT_EQ(r.Var("$1").size(), 2046u);
  std::string fullLine;  // 249 double-byte characters and one byte: exactly what a display line holds
  for (int i = 0; i < 249; ++i) fullLine += "あ";
  fullLine += "x";
  r = RunScript("*define\ngame\n*start\n" + fullLine + "\nend\n");
  EXPECT_EQ(r.status, 0) << r.err.substr(0, 200);
  EXPECT_EQ(r.TextLines(), std::vector<std::string>{fullLine});
}

TEST(Errors, DisplayLineInsideDefineBlock) {
  RunResult r = RunScript("*define\nこんにちは\ngame\n*start\nend\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "定義ブロックエラー\n*defineブロックには、表示文はおけません。")) << r.err;
}

TEST(Errors, UserCommandRecursionOverflowsTheStack) {
  RunResult r = RunScript("*define\ndefsub deep\ngame\n*start\ndeep\n*deep\ninc %1:deep\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "スタックエラー\ndefsub文のせいでスタックが溢れました。")) << r.err;
  // Calls at depths 0 to 999 are taken; the call made with 1000 frames on the stack is the one refused.
  EXPECT_EQ(r.Var("%1"), "1000");
}

TEST(Errors, LocationLineAndExcerpt) {
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\ngoto_nowhere\n", "0.txt");
  game.WriteScript("line1\nline2\nline3\nline4\nline5\nmov %1,1\nmov %1 2\n", "02.txt");
  game.WriteScript("*define\ngame\n*start\nmov %1,1\nmov %1 2\n", "0.txt");
  RunResult r = game.Run();
  EXPECT_EQ(r.status, 1);
  // The error is in 0.txt line 5; the excerpt shows the two lines before it and the current line up to the error.
  EXPECT_TRUE(Contains(r.err, "0.txt line:5\n\n|*start\n|mov %1,1\n>mov %1 ")) << r.err;
}

TEST(Errors, ExcerptIsBoundedAndKeepsTheErrorPosition) {
  RunResult r = RunScript("*define\ngame\n*start\n;" + std::string(5000, 'x') + "\nmov %1 2\n");
  EXPECT_EQ(r.status, 1);
  size_t location = r.err.find("0.txt line:5\n");
  ASSERT_NE(location, std::string::npos) << r.err.substr(0, 200);
  size_t start = location + 13, end = r.err.find(">mov %1 ", start);
  ASSERT_NE(end, std::string::npos) << r.err.substr(0, 200);
  std::string excerpt = r.err.substr(start, end + 8 - start);
  EXPECT_LE(excerpt.size(), 2000u);
  EXPECT_EQ(excerpt.substr(excerpt.size() - 10), "x\n>mov %1 ");
}

TEST(Errors, LocationNamesTheZeroPaddedFileWhenOnlyItExists) {
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\ngoto_slot2\n", "0.txt");
  game.WriteScript("*define2\n", "1.txt");
  game.WriteScript("a1\na2\na3\na4\na5\na6\nbad7\n", "02.txt");
  // Reach 02.txt by falling through: 0.txt ends with a command that runs into 1.txt and 2.txt.
  game.WriteScript("*define\ngame\n*start\nmov %1,1\n", "0.txt");
  game.WriteScript("mov %1,2\n", "1.txt");
  game.WriteScript("mov %1,3\n\n\n\n\n\nmov %1 7\n", "02.txt");
  RunResult r = game.Run();
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "02.txt line:7")) << r.err;
  game.WriteScript("mov %1,3\n\n\n\n\n\nmov %1 7\n", "2.txt");
  r = game.Run();
  EXPECT_TRUE(Contains(r.err, "\n2.txt line:7")) << r.err;  // 2.txt takes precedence and is named
}

TEST(Errors, MissingStartLabel) {
  RunResult r = RunScript("*define\ngame\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "ラベルエラー\nラベル*startは存在しません")) << r.err;
}

TEST(Errors, NoScriptAtAllSaysSoAndAScriptWithoutDefineReportsTheMissingLabel) {
  GameFolder game;
  game.WriteFile("readme.txt", "not a script");
  RunResult r = game.Run();
  EXPECT_EQ(r.status, 1);
  // The folder holds none of the files a script is read from: the report says so and names the folder.
  EXPECT_TRUE(Contains(r.err, "起動エラー\nスクリプトが見つかりません。" + game.dir() + " には")) << r.err;
  EXPECT_FALSE(Contains(r.err, "define")) << r.err;
  // The search starts from the top of the script, so that is where the report points.
  game.WriteScript("*start\nend\n");
  r = game.Run();
  EXPECT_TRUE(Contains(r.err, "ラベル*defineは存在しません\n\n0.txt line:1\n")) << r.err;
}

// --- Script sources and headers -----------------------------------------------------------------------------

TEST(Loading, PackedScriptsAndTheirPrecedence) {
  const std::string body = "*define\ngame\n*start\nmov %1,%d\nend\n";
  auto withValue = [&](int v) {
    std::string s = body;
    s.replace(s.find("%d"), 2, std::to_string(v));
    return s;
  };
  {
    GameFolder game;  // both packed files: .zat wins
    game.WriteFile("qscript.zat", Packed(withValue(1), build_settings::keyZat));
    game.WriteFile("qscript.dat", Packed(withValue(2), build_settings::keyDat));
    EXPECT_EQ(game.Run().Var("%1"), "1");
  }
  {
    GameFolder game;  // 00.txt present: text files win over qscript.dat
    game.WriteScript(withValue(3), "00.txt");
    game.WriteFile("qscript.dat", Packed(withValue(2), build_settings::keyDat));
    EXPECT_EQ(game.Run().Var("%1"), "3");
  }
  {
    GameFolder game;  // a packed script's error names the line counted from its start
    game.WriteFile("qscript.dat", Packed("*define\ngame\n*start\n\nmov %1 1\n", build_settings::keyDat));
    RunResult r = game.Run();
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "qscript.dat line:5")) << r.err;
  }
  {
    GameFolder game;  // a packed name that cannot be read as a file is reported by name, with no line to show
    game.WriteFile("qscript.dat/member", "");
    RunResult r = game.Run();
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "スクリプトエラー\nqscript.datを読み込めませんでした：フォルダです。")) << r.err;
    EXPECT_FALSE(Contains(r.err, "line:")) << r.err;
  }
}

class LoaderInFolder : public ::testing::Test {
protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    oldDir = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    ASSERT_EQ(::chdir(game.dir().c_str()), 0);
    screenWidth = 640, screenHeight = 480, globalBorder = 200;
  }
  void TearDown() override {
    if (::chdir(oldDir.c_str()) != 0) {
    }
  }
  GameFolder game;
  std::string oldDir;
};

TEST_F(LoaderInFolder, SlotsAreJoinedWithOneLineFeedEach) {
  game.WriteFile("0.txt", "a\r\nb");
  game.WriteFile("1.txt", "c\x1a" "ignored");
  game.WriteFile("05.txt", "e\n");
  game.WriteFile("01.txt", "not read");  // 1.txt fills slot 1
  LoadScript();
  std::string expected = "a\nb\nc\n\n\n\ne\n\n" + std::string(94, '\n');
  EXPECT_EQ(script.text, expected);
  EXPECT_TRUE(script.fromTextFiles);
  EXPECT_EQ(script.fileEnd[0], 3);
  EXPECT_EQ(script.fileEnd[5], 11);
  EXPECT_EQ(LocateOffset(2).line, 2);
  EXPECT_EQ(LocateOffset(8).slot, 4);
  EXPECT_EQ(LocateOffset(9).slot, 5);
}

// A script of hundreds of megabytes is read in one pass into one buffer: the load takes about the script's own
// size in memory, not copies of it.
TEST_F(LoaderInFolder, ALargeScriptTakesAboutItsOwnSizeInMemory) {
  const std::string line = ";" + std::string(97, 'x') + "\r\n";
  std::string half;
  for (int i = 0; i < 240000; ++i) half += line;  // 24 MB
  game.WriteFile("0.txt", "*define\r\ngame\r\n*start\r\nend\r\n" + half);
  game.WriteFile("1.txt", half);
  const int64_t loaded = 2 * static_cast<int64_t>(half.size()) / 100 * 99;  // the CRs go
  int64_t growth = PeakMemoryGrowth([&] {
    LoadScript();
    if (script.length < loaded) _exit(2);
  });
  ASSERT_GT(growth, 0);
  EXPECT_LT(growth, loaded + loaded / 2) << "for a script of " << loaded << " bytes";
}

// Only a carriage return right before a line feed goes; a 0x1A byte ends the file there.
TEST_F(LoaderInFolder, TextModeDropsOnlyTheReturnOfAReturnAndLineFeed) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\r\rb\r\n", "a\r\rb\n"}, {"a\r", "a\r"}, {"a\r\x1a\nb", "a\r"}, {"\r\n\r\n", "\n\n"},
      {"\r\r\n", "\r\n"},          {"", ""},
  };
  for (const auto& [file, loaded] : cases) {
    game.WriteFile("0.txt", file);
    LoadScript();
    EXPECT_EQ(script.text.substr(0, script.fileEnd[0]), loaded) << file;
  }
}

TEST_F(LoaderInFolder, NothingAtAllGivesOneHundredLineFeeds) {
  LoadScript();
  EXPECT_EQ(script.text, std::string(100, '\n'));
}

TEST_F(LoaderInFolder, PackedBytesKeepTheirLineEnds) {
  game.WriteFile("qscript.dat", Packed("a\r\nb", build_settings::keyDat));
  LoadScript();
  EXPECT_EQ(script.text, "a\r\nb\n");
  EXPECT_FALSE(script.fromTextFiles);
}

TEST_F(LoaderInFolder, HeaderLines) {
  struct Case {
    const char* firstLine;
    int width, height, border;
  } cases[] = {
      {";mode800,value300", 800, 600, 300}, {";mode640,value300", 640, 480, 200}, {";value500", 640, 480, 500},
      {";mode400", 400, 300, 200},          {";mode320,value10", 320, 240, 10},  {"; mode800", 640, 480, 200},
      // Beyond 32 bits the number saturates as the standard conversion does; it never wraps to a negative border.
      {";value4294967295", 640, 480, INT_MAX}, {";value -12x", 640, 480, -12},   {";valuex", 640, 480, 0},
  };
  for (const Case& c : cases) {
    screenWidth = 640, screenHeight = 480, globalBorder = 200;
    game.WriteFile("0.txt", std::string(c.firstLine) + "\n*define\n");
    LoadScript();
    EXPECT_EQ(screenWidth, c.width) << c.firstLine;
    EXPECT_EQ(screenHeight, c.height) << c.firstLine;
    EXPECT_EQ(globalBorder, c.border) << c.firstLine;
  }
}

TEST(Loading, GlobalBorderDecidesWhatTheResetClears) {
  for (auto [header, cleared] : {std::pair{";value300", true}, std::pair{";value200", false}}) {
    RunResult r = RunScript(std::string(header) + "\n*define\nmov %250,5:mov $250,\"k\"\ngame\n*start\nend\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Var("%250"), cleared ? "0" : "5") << header;
    EXPECT_EQ(r.Var("$250"), cleared ? "" : "k") << header;
  }
}

// --- Readers in process -------------------------------------------------------------------------------------

// A picture shown with the file log on makes ("name") items choose their first text; the name is compared
// without letter case and with either slash. Label items go by the labels the play has passed.
TEST(Readers, ConditionalItemsFollowTheFileAndLabelLogs) {
  // 1 x 1 pixel, 24 bits: file header, info header, one padded row.
  const std::string bmp = std::string("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0", 30) +
                          std::string(24, '\0') + std::string("\0\0\xff\0", 4);
  GameFolder game;
  game.WriteFile("cg/bg1.bmp", bmp);
  game.WriteScript(
      "*define\nfilelog\ngame\n*start\nbg \"cg/bg1.bmp\",1\n"
      "mov $1,(\"CG\\BG1.BMP\")\"seen\"\"new\"\nmov $2,(\"cg/bg2.bmp\")\"seen\"\"new\"\n"
      "mov $3,[*start]\"seen\"\"new\"\nmov $4,[*later]\"seen\"\"new\"\nend\n*later\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "seen");
  EXPECT_EQ(r.Var("$2"), "new");
  EXPECT_EQ(r.Var("$3"), "seen");
  EXPECT_EQ(r.Var("$4"), "new");
}

TEST(Readers, ColoursInBothCasesAndTheirError) {
  EXPECT_EQ(ParseColor("75FE1B"), 0x75FE1Bu);
  EXPECT_EQ(ParseColor("75fe1b"), 0x75FE1Bu);
  try {
    ParseColor("75fg1b");
    FAIL() << "no error";
  } catch (const ScriptError& thrown) {
    ScriptErrorText e = InUtf8(thrown);
    EXPECT_EQ(e.title, "構文エラー");
    EXPECT_EQ(e.text, "カラー指定が間違っています。HTMLと同じ形式（例：#75fe1b）で指定してください。");
  }
}

// A string variable may hold more than a joined string (readfile fills it from a file); reading it as an item
// must refuse it rather than copy it into the fixed buffer.
TEST(Readers, StringVariableTooLongForAnItemIsRefused) {
  StringBuffer out;
  variables.text[1].Assign(std::string(kJoinedStringLimit, 'y'));
  UseScriptText("$1");
  ReadStringItem(out);
  EXPECT_EQ(out.length, kJoinedStringLimit);
  variables.text[1].Assign(std::string(3000, 'y'));
  UseScriptText("$1");
  try {
    ReadStringItem(out);
    ADD_FAILURE() << "no error";
  } catch (const ScriptError& thrown) {
    ScriptErrorText e = InUtf8(thrown);
    EXPECT_EQ(e.title, "構文エラー");
    EXPECT_EQ(e.text, "文字列が長すぎます。:" + std::string(64, 'y'));
  }
  variables.text[1].Assign({});
}

TEST(Readers, TokensBlanksAndCommas) {
  UseScriptText("  MoV\t %0 ,5");
  TokenBuffer token;
  EXPECT_EQ(ReadToken(token), '%');
  EXPECT_EQ(token.view(), "mov");
  UseScriptText("9abc");
  EXPECT_EQ(ReadToken(token), '9');
  EXPECT_EQ(token.length, 0);
  UseScriptText(" ,  x");
  ExpectComma();
  EXPECT_EQ(CursorByte(), 'x');
}

// --- OwnedString ----------------------------------------------------------------------------------------------

TEST(OwnedStrings, CopiesAreDeepAndAStringMayBeBuiltFromItself) {
  OwnedString fresh;
  EXPECT_FALSE(fresh.IsAbsent());
  EXPECT_STREQ(fresh.c_str(), "");
  OwnedString a("ab");
  OwnedString b = a;
  b.Append("c");
  EXPECT_EQ(a.view(), "ab");
  EXPECT_EQ(b.view(), "abc");
  a.Append(a.view());  // the appended text lies in the buffer being replaced
  EXPECT_EQ(a.view(), "abab");
  a.Assign(a.view().substr(1));
  EXPECT_EQ(a.view(), "bab");
  const OwnedString& same = a;
  a = same;
  EXPECT_EQ(a.view(), "bab");
  OwnedString absent = OwnedString::Absent();
  OwnedString copy = absent;
  EXPECT_TRUE(copy.IsAbsent());
  EXPECT_STREQ(copy.c_str(), "");
  copy.Assign("x");
  EXPECT_EQ(copy.view(), "x");
  copy.Reserve(16);
  EXPECT_TRUE(copy.empty());
}

TEST(OwnedStrings, CompareIsUnsignedByteOrderAndLowerCaseFoldsOnlyAToZ) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"a", "b", -1}, {"b", "a", 1}, {"ab", "a", 1}, {"a", "ab", -1}, {"", "", 0}, {"abc", "abc", 0},
      {"\x81\x40", "z", 1},  // a Shift-JIS lead byte sorts above ASCII
  };
  for (const Case& c : cases) {
    int r = OwnedString(c.a).Compare(c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
  }
  OwnedString s("@AZ[`az{_09");
  s.LowerCase();
  EXPECT_EQ(s.view(), "@az[`az{_09");
}

// --- The packing tool --------------------------------------------------------------------------------------

TEST(PackTool, PacksAFolderThatThenRunsAndUnpacksAgain) {
  GameFolder source;
  source.WriteScript("*define\ngame\n", "0.txt");
  source.WriteScript("*start\nmov %1,7\nend\n", "1.txt");
  GameFolder packed;
  std::string tool = std::string(QUORIN_TOOLS_DIR) + "/quorin-pack";
  std::string pack = tool + " pack " + source.dir() + " " + packed.Path("qscript.zat");
  ASSERT_EQ(std::system(pack.c_str()), 0);
  RunResult r = packed.Run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "7");
  GameFolder unpacked;
  std::string unpack = tool + " unpack " + packed.Path("qscript.zat") + " " + unpacked.dir();
  ASSERT_EQ(std::system(unpack.c_str()), 0);
  // The files joined as the loader joins them, without lines for the empty slots after the last file.
  EXPECT_EQ(unpacked.ReadFile("0.txt"), ToSjis("*define\ngame\n\n*start\nmov %1,7\nend\n"));
}

TEST(AuthorTools, HelpPrintsTheUsageOnStandardOutputAndSucceeds) {
  for (const char* tool : {"quorin-pack", "quorin-arc"}) {
    std::string command = std::string("'") + QUORIN_TOOLS_DIR + "/" + tool + "' --help 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tool;
    EXPECT_NE(out.find(tool), std::string::npos) << tool << ": " << out;
  }
}

}  // namespace
