// File and message-box commands through the headless runner.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "archive/archive_fixture.h"
#include "build_settings.h"
#include "persist/define_switches.h"
#include "script/commands.h"
#include "support/game_fixture.h"
#include "support/script_errors.h"

namespace {

// A harmless program of the test's own: after a pause it creates a marker file and records its arguments.
void WriteLateProgram(const GameFolder& game) {
  // late.txt is made last, so once it exists args.txt is complete. The pause keeps the program
  // running long enough to tell a script that waits for it from one that goes on. Each argument
  // gets a line of its own, which shows where the words were divided.
  game.WriteFile("late.sh", "#!/bin/sh\nsleep 0.3\nprintf '%s\\n' \"$@\" > args.txt\n: > late.txt\n");
  // Without the execute permission the script could not be started as a program.
  std::filesystem::permissions(game.Path("late.sh"), std::filesystem::perms::owner_all);
}

bool AppearsWithin(const GameFolder& game, const std::string& name, int ms) {
  for (int waited = 0; waited < ms; waited += 20) {
    if (game.Exists(name)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // One more look after the last pause, for a file that appeared during it.
  return game.Exists(name);
}

TEST(FileCommands, ExistReadCreateAndRemove) {
  GameFolder game;
  // The name on disk has other letter case than the script uses, and the script writes it once
  // with a backslash and once with a slash.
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

TEST(FileCommands, ArchiveMembersCountOnlyWhileArchivesAreInUse) {
  // The archive is in the folder in both rows; only the define line differs. Without it the member
  // does not exist for fileexist, and readfile leaves "keep" in place.
  struct Case {
    const char* define;
    const char* exists;
    const char* text;
  };
  const Case cases[] = {{"qra\n", "1", "書庫の中"}, {"", "0", "keep"}};
  for (const Case& c : cases) {
    GameFolder game;
    game.WriteFile("arc.qra", BuildQraArchive({LzssMember("data\\note.txt", ToSjis("書庫の中"))}));
    game.WriteScript(std::string("*define\n") + c.define + "game\n*start\nfileexist %1,\"DATA/NOTE.TXT\"\n"
                     "mov $1,\"keep\"\nreadfile $1,\"data\\note.txt\"\nend\n");
    RunResult r = game.Run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Var("%1"), c.exists) << c.define;
    EXPECT_EQ(r.Var("$1"), c.text) << c.define;
  }
}

TEST(FileCommands, FileremoveLeavesFoldersAlone) {
  GameFolder game;
  ASSERT_TRUE(std::filesystem::create_directory(game.Path("Save")));
  game.WriteFile("Old.dat", "x");
  // Both names are written in lower case. Since old.dat is found and removed, the folder does not
  // survive because its name failed to match, but because fileremove takes files only.
  game.WriteScript("*define\ngame\n*start\nfileremove \"save\"\nfileremove \"old.dat\"\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(game.Exists("Save"));
  EXPECT_FALSE(game.Exists("Old.dat"));
}

TEST(FileCommands, MessageBoxesTakeTheirAnswersFromTheEventFile) {
  GameFolder game;
  game.WriteScript(
      "*define\ngame\n*start\nmesbox \"本文\",\"題\"\nyesnobox %1,\"Quit?\",\"Title\"\n"
      "okcancelbox %2,\"OK?\",\"T\"\nyesnobox %3,\"Again?\",\"T\"\nend\n");
  // The answers are used up in order, and mesbox takes one too: the first ok belongs to it, "no"
  // gives 0 to %1, and the last ok gives 1 to %2. Without the first line the later answers would
  // all move up by one box.
  RunResult r = game.Run("answer ok\nanswer no\nanswer ok\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // A headless run prints the box to the error output, title first.
  EXPECT_NE(r.err.find("題\n本文"), std::string::npos) << r.err;
  EXPECT_EQ(r.Var("%1"), "0");
  EXPECT_EQ(r.Var("%2"), "1");
  EXPECT_EQ(r.Var("%3"), "1");  // no answer line left: Yes
}

TEST(FileCommands, WinexecWaitsForItsChildWhenAsked) {
  GameFolder game;
  WriteLateProgram(game);
  // The trailing 1 asks for waiting, so late.txt must exist by the next command in spite of the
  // pause. The command line is divided at blanks; its first word is the program, found in any
  // letter case, and the others become its arguments.
  game.WriteScript("*define\ngame\n*start\nwinexec \"LATE.SH 字 b\",1\nfileexist %1,\"late.txt\"\n"
                   "winexec \"/bin/true\",1\nwinexec \"no-such-program.exe x\",1\nmov %2,1\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
  EXPECT_EQ(r.Var("%2"), "1");  // a program that cannot start is skipped
  EXPECT_EQ(game.ReadFile("args.txt"), "字\nb\n");  // words handed over as UTF-8, never through a shell
}

TEST(FileCommands, WinexecWithoutWaitingGoesOnAtOnce) {
  GameFolder game;
  WriteLateProgram(game);
  // With 0 the script goes on while the program is still in its pause, so the marker is not there
  // yet.
  game.WriteScript("*define\ngame\n*start\nwinexec \"late.sh\",0\nfileexist %1,\"late.txt\"\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "0");
  // The wait also protects the cleanup: the program still writes into the game folder, which must
  // not be removed under it.
  EXPECT_TRUE(AppearsWithin(game, "late.txt", 5000));  // it was started, and has finished before the folder goes
}

TEST(FileCommands, FilesAreWrittenIntoFoldersOfAnyCase) {
  GameFolder game;
  game.WriteFile("Save/Old.TXT", "old");
  // An existing file or folder is used under the name it has on disk, so save\old.txt empties
  // Save/Old.TXT instead of making a second file. The missing part, new.txt, gets its name from
  // the script. Missing folders are not created.
  game.WriteScript(
      "*define\ngame\n*start\nfilecreate \"save\\old.txt\"\nfilecreate \"SAVE\\new.txt\"\n"
      "filecreate \"no\\such\\dir\\x.txt\"\ncsvopen \"save\\t.csv\",\"w\"\ncsvwrite 1\ncsvclose\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;  // a file that cannot be created is skipped
  EXPECT_EQ(game.ReadFile("Save/Old.TXT"), "");
  EXPECT_TRUE(game.Exists("Save/new.txt"));
  EXPECT_EQ(game.ReadFile("Save/t.csv"), "1");
}

TEST(FileCommands, APipeInTheGameFolderNeverBlocksTheEngine) {
  struct Case {
    const char* lines;
    int status;
  };
  // Opening a pipe normally waits until the other end is opened as well, and here nobody does
  // that, so a plain open would hang the run. The file commands must skip the pipe and let the
  // script go on, while csvopen must report that the file cannot be opened.
  const Case cases[] = {
      {"filecreate \"pipe\"\nreadfile $1,\"pipe\"\ngetini $2,\"pipe\",\"s\",\"k\"\nfileexist %1,\"pipe\"", 0},
      {"csvopen \"pipe\",\"w\"", 1},
      {"csvopen \"pipe\",\"r\"", 1},
  };
  for (const Case& c : cases) {
    GameFolder game;
    ASSERT_EQ(::mkfifo(game.Path("pipe").c_str(), 0600), 0);
    game.WriteScript(std::string("*define\ngame\n*start\n") + c.lines + "\nend\n");
    RunResult r = game.Run();
    EXPECT_EQ(r.status, c.status) << c.lines << "\n" << r.err;
    if (c.status == 1) {
      EXPECT_NE(r.err.find("エラー\ncsvファイルが開けません。"), std::string::npos) << r.err;
    }
  }
}

TEST(FileCommands, ReadfileRefusesAFileLargerThanAStringShouldHold) {
  GameFolder game;
  // One byte over the limit, while the other file has exactly 1048576 bytes and must still be
  // read.
  game.WriteFile("big.txt", std::string(1024 * 1024 + 1, 'x'));
  game.WriteFile("fits.txt", std::string(1024 * 1024, 'y'));
  game.WriteScript("*define\ngame\n*start\nreadfile $1,\"fits.txt\"\nreadfile $2,\"big.txt\"\nend\n");
  RunResult r = game.Run();
  EXPECT_EQ(r.status, 1);
  // Variables can be read back even though the script ended in an error, so the first readfile is
  // known to have succeeded.
  EXPECT_EQ(r.Var("$1"), std::string(1024 * 1024, 'y'));
  EXPECT_NE(r.err.find("readfileで読むファイルbig.txtが大きすぎます（1MBまで）"), std::string::npos) << r.err;
}

TEST(FileCommands, DefineSwitchesKeepTheirValues) {
  auto run = RunBuiltinCommand;
  // The switches are shared by the process, so the test starts from the defaults and restores them
  // at the end, for itself and for the tests after it.
  ResetDefineSwitches();
  EXPECT_FALSE(defineSwitches.globalOn);
  EXPECT_EQ(defineSwitches.saveNumber, 9);
  run("globalon", "");
  EXPECT_TRUE(defineSwitches.globalOn);
  // Values outside 0 to 20 are moved to the nearer end: 21 becomes 20 and -3 becomes 0.
  const std::pair<const char*, int32_t> numbers[] = {{"12", 12}, {"0", 0}, {"20", 20}, {"21", 20}, {"-3", 0}};
  for (const auto& [text, expected] : numbers) {
    run("savenumber", text);
    EXPECT_EQ(defineSwitches.saveNumber, expected) << text;
  }
  ResetDefineSwitches();
  EXPECT_FALSE(defineSwitches.globalOn);
  EXPECT_EQ(defineSwitches.saveNumber, 9);
}

TEST(FileCommands, ChkdbgSeesOnlyItsOwnMarkerFile) {
  struct Case {
    const char* marker;  // the file put into the game folder, if any
    const char* found;
  };
  // The second row puts a different marker into the folder, so chkdbg must look for its own name.
  // The variable starts at 5, which shows that a 0 is stored and not just left over.
  const Case cases[] = {{build_settings::chkdbgMarker, "1"}, {build_settings::debugMarker, "0"}, {nullptr, "0"}};
  for (const Case& c : cases) {
    GameFolder game;
    if (c.marker) game.WriteFile(c.marker, "");
    game.WriteScript("*define\ngame\n*start\nmov %1,5\nchkdbg %1\nend\n");
    RunResult r = game.Run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Var("%1"), c.found) << (c.marker ? c.marker : "no marker");
  }
}

TEST(FileCommands, OnlyCsveofAppliesTheVariablesLimits) {
  // %1 is limited to 5..10; each command stores 0 or 1 into it.
  struct Case {
    const char* command;
    const char* value;
  };
  // The 0 of the first four commands stays although it is below 5. csveof answers 1 because no
  // file is open, and the limits raise that to 5.
  const Case cases[] = {
      {"yesnobox %1,\"a\",\"b\"", "0"}, {"okcancelbox %1,\"a\",\"b\"", "0"}, {"fileexist %1,\"none\"", "0"},
      {"chkdbg %1", "0"},                 {"csveof %1", "5"},
  };
  GameFolder game;
  for (const Case& c : cases) {
    game.WriteScript(std::string("*define\nintlimit 1,5,10\ngame\n*start\nmov %1,7\n") + c.command + "\nend\n");
    // The answer is used by the two box rows, where "no" gives 0; the other commands ask nothing.
    RunResult r = game.Run("answer no\n");
    ASSERT_EQ(r.status, 0) << c.command << r.err;
    EXPECT_EQ(r.Var("%1"), c.value) << c.command;
  }
}

TEST(FileCommands, FirstArgumentErrors) {
  // fileexist reports a wrong first argument under the general error title, the other commands
  // under the syntax error title, so the title is part of each row.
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
