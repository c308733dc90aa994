// The debug window through the headless runner: what it shows for each command and each variable the readers
// read, written into the --debug-log file and, with `debuglog`, into debuglog.txt; the d key; testfunc; and the
// bound of the window's text.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/debug_window.h"
#include "build_settings.h"
#include "support/game_fixture.h"

namespace {

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

std::string Packed(const std::string& utf8) {
  std::string bytes = ToSjis(utf8);
  for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) ^ build_settings::keyDat);
  return bytes;
}

RunResult RunWithDebugLog(const GameFolder& game, const std::string& events = "") {
  return game.Run(events, {"--debug-log", game.Path(".run/debug.txt")});
}

TEST(DebugWindow, ShowsEachCommandsPlaceAndLineAndEveryReadOfTheReaders) {
  GameFolder game;
  game.WriteScript(
      "*define\n"
      "numalias foo,3\n"
      "dim ?1[2]\n"
      "game\n"
      "*start\n"
      "mov %2,7:mov ?1[1],5:mov $1,\"文字\"\n"
      "mov %1,%2\n"
      "mov %3,?1[1] + foo\n"
      "mov $2,$1+\"x\"\n"
      "%2\n"
      "end\n");
  RunResult r = RunWithDebugLog(game);
  ASSERT_EQ(r.status, 0) << r.err;
  // The window is open from the start: the define block is traced too. Literal numbers and the variables that
  // commands write are not reads; the display line's %2 is read by the readers, though it is no command.
  EXPECT_EQ(game.ReadFile(".run/debug.txt"),
            "0.txt line:2 命令:numalias\n> numalias foo,3\n"
            "0.txt line:3 命令:dim\n> dim ?1[2]\n"
            "0.txt line:4 命令:game\n> game\n"
            "0.txt line:6 命令:mov\n> mov %2,7:mov ?1[1],5:mov $1,\"文字\"\n"
            "0.txt line:6 命令:mov\n> mov %2,7:mov ?1[1],5:mov $1,\"文字\"\n"
            "0.txt line:6 命令:mov\n> mov %2,7:mov ?1[1],5:mov $1,\"文字\"\n"
            "0.txt line:7 命令:mov\n> mov %1,%2\n"
            "数字変数%2へアクセス：値7\n"
            "0.txt line:8 命令:mov\n> mov %3,?1[1] + foo\n"
            "配列変数?1へアクセス：値5\n"
            "エイリアスfooへアクセス：値3\n"
            "0.txt line:9 命令:mov\n> mov $2,$1+\"x\"\n"
            "文字列変数$1へアクセス：値\"文字\"\n"
            "数字変数%2へアクセス：値7\n"
            "0.txt line:11 命令:end\n> end\n");
  EXPECT_EQ(r.Var("%3"), "8");
}

TEST(DebugWindow, CommandsMetAgainAreTracedInFullThoughTheirArgumentsWereKept) {
  GameFolder game;
  // Traced from the start, every round shows every read. Opened after the first round, when the commands and their
  // lone-number arguments have been kept, the two rounds after it show them all the same.
  game.WriteScript(
      "*define\ngame\n*start\nmov %2,7\n"
      "*again\n"
      "mov %1,%2\nadd %1,%2\nif %2==7 mov %4,%2\n"
      "inc %5\nif %5==1 createdebugwindow\nif %5<3 goto *again\n"
      "end\n");
  RunResult r = RunWithDebugLog(game);  // (open from the start, then createdebugwindow does nothing)
  ASSERT_EQ(r.status, 0) << r.err;
  GameFolder late;
  late.WriteScript(
      "*define\ngame\n*start\ndebuglog 1\nmov %2,7\n"
      "*again\n"
      "mov %1,%2\nadd %1,%2\nif %2==7 mov %4,%2\n"
      "inc %5\nif %5==1 createdebugwindow\nif %5<3 goto *again\n"
      "end\n");
  RunResult lateRun = late.Run();
  ASSERT_EQ(lateRun.status, 0) << lateRun.err;
  // Four reads of %2 a round: mov, add, the condition and the mov behind it.
  EXPECT_EQ(CountOf(game.ReadFile(".run/debug.txt"), "数字変数%2へアクセス：値7\n"), 12u);
  std::string file = ToUtf8(late.ReadFile("debuglog.txt"));
  EXPECT_EQ(CountOf(file, "数字変数%2へアクセス：値7\r\n"), 8u) << file;
  EXPECT_EQ(CountOf(file, "命令:add\r\n> add %1,%2\r\n"), 2u) << file;
}

TEST(DebugWindow, DebuglogAppendsToTheGameFoldersFileWithCrLfUntilTheNextPass) {
  GameFolder game;
  // The first pass switches the file on and leaves a marker; the second, after definereset, finds the marker and
  // does not switch it on: the window stays open, but nothing more reaches the file.
  game.WriteScript(
      "*define\n"
      "createdebugwindow\n"
      "fileexist %1,\"marker\"\n"
      "if %1==0 debuglog 1\n"
      "game\n"
      "*start\n"
      "fileexist %1,\"marker\"\n"
      "if %1==1 end\n"
      "filecreate \"marker\"\n"
      "definereset\n");
  RunResult r = game.Run("", {"--time-limit", "10000"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ToUtf8(game.ReadFile("debuglog.txt")),
            "0.txt line:5 命令:game\r\n> game\r\n"
            "0.txt line:7 命令:fileexist\r\n> fileexist %1,\"marker\"\r\n"
            "0.txt line:8 命令:if\r\n> if %1==1 end\r\n"
            "数字変数%1へアクセス：値0\r\n"
            "0.txt line:9 命令:filecreate\r\n> filecreate \"marker\"\r\n"
            "0.txt line:10 命令:definereset\r\n> definereset\r\n");
}

TEST(DebugWindow, WritesNothingWhileClosedOrWithoutDebuglog) {
  struct Case {
    const char* start;
    bool fileWritten;
  } cases[] = {
      {"debuglog 1\nmov %1,%2\n", false},         // the window was never opened
      {"createdebugwindow\nmov %1,%2\n", false},  // debuglog is off
      {"debuglog 1\ncreatedebugwindow\nmov %1,%2\n", true},
  };
  for (const Case& c : cases) {
    GameFolder game;
    game.WriteScript(std::string("*define\ngame\n*start\n") + c.start + "end\n");
    RunResult r = game.Run();
    ASSERT_EQ(r.status, 0) << c.start << r.err;
    EXPECT_EQ(game.Exists("debuglog.txt"), c.fileWritten) << c.start;
  }
}

TEST(DebugWindow, TheDKeyOpensItForAPlainTextScriptOnly) {
  const std::string script = "*define\ndebuglog 1\ngame\n*start\nclick\nmov %1,%2\nend\n";
  {
    GameFolder game;
    game.WriteScript(script);
    RunResult r = game.Run("key d\nclick\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ToUtf8(game.ReadFile("debuglog.txt")),
              "0.txt line:6 命令:mov\r\n> mov %1,%2\r\n数字変数%2へアクセス：値0\r\n"
              "0.txt line:7 命令:end\r\n> end\r\n");
  }
  {
    GameFolder game;
    game.WriteFile("qscript.dat", Packed(script));
    RunResult r = game.Run("key d\nclick\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(game.Exists("debuglog.txt"));
  }
  {
    // The command opens it for a packed script, whose lines count from the script's start.
    GameFolder game;
    game.WriteFile("qscript.dat", Packed("*define\ndebuglog 1\ngame\n*start\ncreatedebugwindow\nmov %1,%2\nend\n"));
    RunResult r = game.Run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CountOf(ToUtf8(game.ReadFile("debuglog.txt")), "qscript.dat line:6 命令:mov\r\n> mov %1,%2\r\n"), 1u);
  }
}

TEST(DebugWindow, ALongLineReachesTheFilesWholeWhileTheWindowsTextStaysWithinItsBuffer) {
  GameFolder game;
  std::string comment(3000, 'x');
  std::string reads;
  for (int i = 0; i < 200; ++i) reads += "mov %1,%2+%3+%4 ;" + comment + "\n";
  game.WriteScript("*define\ngame\n*start\ndebuglog 1\ncreatedebugwindow\n" + reads + "end\n");
  RunResult r = RunWithDebugLog(game);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string log = game.ReadFile(".run/debug.txt");
  EXPECT_EQ(CountOf(log, "> mov %1,%2+%3+%4 ;" + comment + "\n数字変数%2へアクセス：値0\n"), 200u);
  EXPECT_EQ(CountOf(ToUtf8(game.ReadFile("debuglog.txt")), comment + "\r\n"), 200u);
}

TEST(DebugWindow, TestfuncEndsTheRunWithTwoNumbersAsTitleAndText) {
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\ngosub *sub\nend\n*sub\ntestfunc\nreturn\n");
  RunResult r = game.Run();
  EXPECT_EQ(r.status, 1);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.err, m, std::regex("(\\d+) (\\d+)\n(\\d+) (\\d+)\n"))) << r.err;
  EXPECT_EQ(m[1], m[3]);
  EXPECT_EQ(m[2], m[4]);
  EXPECT_EQ(m[2], "1");  // inside one gosub
}

// The window's text: what a command sets and what a trace line adds stay within the buffer and never end inside a
// double-byte character.
TEST(DebugWindowText, StaysWithinItsBufferAndKeepsCharactersWhole) {
  char text[kDebugTextCapacity];
  const std::string kanji = ToSjis("字");  // two bytes
  struct SetCase {
    std::string content;
    int32_t length;
  } sets[] = {
      {"abc", 3},
      {std::string(3000, 'a'), kDebugTextCapacity - 1},
      {std::string(1006, 'a') + kanji, 1006},  // the character would end past the last byte
      {std::string(1005, 'a') + kanji, 1007},
  };
  for (const SetCase& c : sets) {
    EXPECT_EQ(SetDebugText(text, c.content), c.length);
    EXPECT_EQ(std::string(text), c.content.substr(0, static_cast<size_t>(c.length)));
  }

  struct AppendCase {
    std::string earlier, line;
    std::string expected;
  } appends[] = {
      {"a", "b", "a\r\nb"},
      // Earlier text is cut to 999 bytes before the line is added; the whole is cut to the buffer.
      {std::string(1007, 'a'), "xyz", std::string(999, 'a') + "\r\nxyz"},
      {std::string(500, 'a'), std::string(2000, 'b'), std::string(500, 'a') + "\r\n" + std::string(505, 'b')},
      {std::string(998, 'a') + kanji, "z", std::string(998, 'a') + "\r\nz"},
  };
  for (const AppendCase& c : appends) {
    int32_t length = SetDebugText(text, c.earlier);
    length = AppendDebugTextLine(text, length, c.line);
    EXPECT_EQ(length, static_cast<int32_t>(c.expected.size()));
    EXPECT_EQ(std::string(text), c.expected);
  }
}

}  // namespace
