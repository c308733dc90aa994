// The files kept across runs, end to end: two headless runs on one save folder share global variables, read
// flags, the player's settings and the name logs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "build_settings.h"
#include "persist_fixtures.h"

namespace {

std::string ScrambledName(const std::string& name) {
  std::string out;
  for (char c : name) out += static_cast<char>(c ^ build_settings::keyDat);
  return out;
}

// The int32 of numeric variable n in a globals file whose strings are all empty (global border 200).
int32_t GlobalInFile(const std::string& bytes, int n) {
  size_t at = static_cast<size_t>(n - 200) * 5;
  if (bytes.size() < at + 4) return -1;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

TEST(GlobalVariables, ComeBackInTheNextRunHoweverTheRunEnded) {
  struct Case {
    const char* ending;
    const char* events;
    std::vector<std::string> args;
    int status;
  };
  const std::vector<Case> cases = {
      {"end", "", {}, 0},
      {"nosuchcommand", "", {}, 1},
      {"*l\nwait 10\ngoto *l", "", {"--time-limit", "2000"}, 4},
      {"ページ\\", "quit\n", {}, 0},
  };
  for (const Case& c : cases) {
    SaveGame g;
    g.game.WriteScript(std::string("*define\nglobalon\ngame\n*start\nmov %300,%300+5:mov $300,\"残る\"\n") + c.ending +
                       "\n");
    RunResult first = g.Run(c.events, c.args);
    EXPECT_EQ(first.status, c.status) << c.ending << "\n" << first.err;
    g.game.WriteScript("*define\ngame\n*start\nend\n");
    RunResult second = g.Run();
    EXPECT_EQ(second.Var("%300"), "5") << c.ending;
    EXPECT_EQ(second.Var("$300"), "残る") << c.ending;
  }
}

TEST(GlobalVariables, AreWrittenOnlyWithGlobalon) {
  SaveGame g;
  g.game.WriteScript("*define\ngame\n*start\nmov %300,5\nend\n");
  ASSERT_EQ(g.Run().status, 0);
  EXPECT_FALSE(g.saves.Exists("gloval.sav"));
  g.game.WriteScript("*define\ngame\n*start\nend\n");
  EXPECT_EQ(g.Run().Var("%300"), "0");
  // With the default border the file holds 3,896 records; all 0 and empty, it is 19,480 zero bytes.
  g.game.WriteScript("*define\nglobalon\ngame\n*start\nend\n");
  ASSERT_EQ(g.Run().status, 0);
  EXPECT_EQ(g.saves.ReadFile("gloval.sav"), std::string(19480, '\0'));
}

// A click wait or a button wait that lasts over a second saves the globals then; the save at the end is made
// impossible here (the save directory becomes a file), so what is on disk is the save made during the wait.
TEST(GlobalVariables, ALongWaitSavesThemDuringTheWait) {
  struct Case {
    const char* wait;
    const char* events;
    bool saved;
  };
  const Case cases[] = {
      {"click", "wait 1500\nclick\n", true},
      {"btnwait %0", "wait 1500\nclick 5 5\n", true},
      {"click", "click\n", false},
  };
  for (const Case& c : cases) {
    GameFolder game;
    game.WriteFile("blocked", "");
    game.WriteScript(std::string("*define\nglobalon\ngame\n*start\nmov %300,1\n") + c.wait +
                     "\nmov %300,2\nsavedir \"blocked\"\nend\n");
    RunResult r = game.Run(c.events);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(game.Exists("gloval.sav"), c.saved) << c.wait << c.events;
    if (c.saved) {
      EXPECT_EQ(GlobalInFile(game.ReadFile("gloval.sav"), 300), 1) << c.wait;
    }
  }
}

// Pages read in one run are skipped in the next by the skip that stops at unread text; it stops at the first
// page the first run never reached, unless skipping read text only was switched off.
TEST(ReadFlags, TextReadInOneRunIsSkippedInTheNext) {
  // The first run stops after two pages; once the file "second" exists the script goes on.
  const std::string script = "*define\nkidokuskip\ngame\n*start\n一頁\\\n二頁\\\n"
                             "fileexist %9,\"second\":if %9==0 end\n三頁\\\n四頁\\\nmov %5,1\nend\n";
  SaveGame g;
  g.game.WriteScript(script);
  ASSERT_EQ(g.Run("click\nclick\n").status, 0);
  ASSERT_TRUE(g.saves.Exists("kidoku.dat"));
  g.game.WriteFile("second", "");
  RunResult r = g.Run("menu SKIP\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"一頁\\", "二頁\\", "三頁\\"}));
  // Read flags of a fresh folder: nothing was read, so the skip does not even start.
  SaveGame fresh;
  fresh.game.WriteScript(script);
  fresh.game.WriteFile("second", "");
  EXPECT_EQ(fresh.Run("menu SKIP\n").TextLines(), std::vector<std::string>{"一頁\\"});
  // With read-text skipping switched off in the menu (kept in the settings), everything is skipped.
  SaveGame off;
  off.game.WriteScript(script);
  ASSERT_EQ(off.Run("menu KIDOKUOFF\n").status, 0);
  off.game.WriteFile("second", "");
  RunResult all = off.Run("menu SKIP\n");
  EXPECT_EQ(all.Var("%5"), "1") << all.err;
}

// Without kidokuskip there are no read flags, and no file for them.
TEST(ReadFlags, NeedKidokuskip) {
  SaveGame g;
  g.game.WriteScript("*define\ngame\n*start\n一頁\\\nend\n");
  ASSERT_EQ(g.Run("click\n").status, 0);
  EXPECT_FALSE(g.saves.Exists("kidoku.dat"));
}

TEST(Environment, MenuSettingsAndVolumesChosenInOneRunAreInForceInTheNext) {
  SaveGame g;
  // (Page mode cannot be chosen during a page wait, so the menu commands come at a click wait.)
  g.game.WriteScript("*define\ngame\n*start\nvoicevol 40\nページ@\nend\n");
  ASSERT_EQ(g.Run("menu TEXTFAST\nmenu CLICKPAGE\nclick\n").status, 0);
  ASSERT_TRUE(g.saves.Exists("envdata"));
  // The define block's volume is replaced by the stored one; the menu's text speed makes printing instant; page
  // mode lets the click wait pass, so one click ends the page.
  const std::string next = "*define\ndefvoicevol 100\ngame\n*start\ngetvoicevol %1\ntextspeeddefault\n"
                           "resettimer\nあいうえおかきくけこ\ngettimer %2\n一@\n二\\\nmov %5,1\nend\n";
  g.game.WriteScript(next);
  RunResult r = g.Run("click\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "40");
  EXPECT_LT(std::stoi(r.Var("%2")), 50);
  EXPECT_EQ(r.Var("%5"), "1");
  // The same script without the settings file.
  SaveGame fresh;
  fresh.game.WriteScript(next);
  RunResult d = fresh.Run("click\n");
  EXPECT_EQ(d.Var("%1"), "100");
  EXPECT_GE(std::stoi(d.Var("%2")), 50);
  EXPECT_EQ(d.Var("%5"), "0");
}

// The environment keeps the save directory: the next run finds its slots there before the define block runs.
TEST(Environment, TheSaveDirectoryIsFoundAgainAtTheNextStart) {
  GameFolder game;
  game.WriteScript("*define\nsavedir \"mysave\"\ngame\n*start\nページ\\\nsavegame 1\nend\n");
  ASSERT_EQ(game.Run("click\n").status, 0);
  ASSERT_TRUE(game.Exists("mysave/save1.dat"));
  game.WriteScript("*define\ngame\n*start\nsavefileexist %1,1\nend\n");
  EXPECT_EQ(game.Run().Var("%1"), "1");
}

TEST(NameLogs, FilesShownAndLabelsPassedAreKnownInTheNextRun) {
  SaveGame g;
  g.game.WriteFile("pic/red.bmp", SolidBmp(4, 4, 0xff0000));
  g.game.WriteScript("*define\nfilelog\nlabellog\ngame\n*start\nlsp 1,\"Pic/Red.bmp\",0,0\ngoto *seen\n"
                     "*seen\nend\n");
  ASSERT_EQ(g.Run().status, 0);
  const std::string queries = "*start\nif fchk \"PIC\\RED.BMP\" mov %1,1\nif fchk \"other.bmp\" mov %2,1\n"
                              "if lchk *seen mov %3,1\nif lchk *never mov %4,1\nend\n";
  g.game.WriteScript("*define\nfilelog\nlabellog\ngame\n" + queries);
  RunResult r = g.Run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
  EXPECT_EQ(r.Var("%2"), "0");
  EXPECT_EQ(r.Var("%3"), "1");
  EXPECT_EQ(r.Var("%4"), "0");
  // Without labellog the label log is not read at start (the labels of this run are still recorded).
  g.game.WriteScript("*define\nfilelog\ngame\n" + queries);
  EXPECT_EQ(g.Run().Var("%3"), "0");
  // The label log file: the count, then each label in capitals between quotes, scrambled with the key.
  const std::string file = g.saves.ReadFile("Quorllog.dat");
  ASSERT_FALSE(file.empty());
  std::string plain;
  for (char ch : file.substr(file.find('\n') + 1)) {
    plain += ch == '"' ? '"' : static_cast<char>(ch ^ build_settings::keyDat);
  }
  EXPECT_NE(plain.find("\"SEEN\""), std::string::npos) << plain;
  EXPECT_EQ(plain.find("\"SEEN\""), plain.rfind("\"SEEN\""));
}

// `savedir` empties both logs and keeps them in the save directory from then on.
TEST(NameLogs, SavedirMovesThem) {
  GameFolder game;
  game.WriteFile("a.bmp", SolidBmp(4, 4, 0));
  game.WriteScript("*define\nfilelog\nsavedir \"keep\"\ngame\n*start\nlsp 1,\"a.bmp\",0,0\nend\n");
  ASSERT_EQ(game.Run().status, 0);
  EXPECT_TRUE(game.Exists("keep/Quorflog.dat"));
  EXPECT_FALSE(game.Exists("Quorflog.dat"));
}

// Damaged files never stop the engine: a short globals file reads what it holds, a log cut inside an entry keeps
// the entries before it, a read-flag file longer than the bitmap is cut to it.
TEST(KeptFiles, DamagedFilesAreReadAsFarAsTheyGo) {
  struct Case {
    const char* file;
    std::string bytes;
  };
  const std::string key(1, static_cast<char>('A' ^ build_settings::keyDat));
  const std::vector<Case> cases = {
      {"gloval.sav", std::string("\x07\0\0", 3)},
      {"gloval.sav", std::string(1 << 20, '\x41')},
      {"envdata", std::string("\x01", 1)},
      {"envdata", std::string(5000, '\xff')},
      {"Quorflog.dat", "99999999999999999999\n\"" + key + "\"\"" + key},
      {"Quorflog.dat", "-5\n\"\""},
      {"Quorflog.dat", std::string("\xff\xfe\"", 3)},
      {"kidoku.dat", std::string(100000, '\xff')},
      {"kidoku.dat", ""},
  };
  for (const Case& c : cases) {
    SaveGame g;
    g.saves.WriteFile(c.file, c.bytes);
    g.game.WriteScript("*define\nkidokuskip\nfilelog\nglobalon\ngame\n*start\nif fchk \"A\" mov %1,1\n一頁\\\n"
                       "mov %2,1\nend\n");
    RunResult r = g.Run("click\n");
    EXPECT_EQ(r.status, 0) << c.file << "\n" << r.err;
    EXPECT_EQ(r.Var("%2"), "1") << c.file;
  }
}

}  // namespace

namespace {

// A run that ends before it has read a file back (an error in the define block, before the settings and the logs
// are read) does not write that file: the player's settings and logs survive it.
TEST(KeptFiles, ARunThatEndsBeforeReadingAFileLeavesItAlone) {
  SaveGame g;
  g.game.WriteFile("a.bmp", SolidBmp(4, 4, 0));
  g.game.WriteScript("*define\nfilelog\ngame\n*start\nvoicevol 30\nlsp 1,\"a.bmp\",0,0\nページ@\nend\n");
  ASSERT_EQ(g.Run("menu TEXTFAST\nclick\n").status, 0);
  const std::string environment = g.saves.ReadFile("envdata"), log = g.saves.ReadFile("Quorflog.dat");
  ASSERT_FALSE(environment.empty());
  g.game.WriteScript("*define\nfilelog\nnosuchcommand\ngame\n");
  EXPECT_EQ(g.Run().status, 1);
  EXPECT_EQ(g.saves.ReadFile("envdata"), environment);
  EXPECT_EQ(g.saves.ReadFile("Quorflog.dat"), log);
  g.game.WriteScript("*define\nfilelog\ngame\n*start\ngetvoicevol %1\nif fchk \"a.bmp\" mov %2,1\nend\n");
  RunResult r = g.Run();
  EXPECT_EQ(r.Var("%1"), "30");
  EXPECT_EQ(r.Var("%2"), "1");
}

// Every file kept across runs is written whole or not at all: an engine killed at many moments of a loop of long
// waits, each of which writes them all, leaves files that read back whole.
TEST(KeptFiles, KillingTheEngineWhileTheyAreWrittenLeavesThemWhole) {
  SaveGame g;
  g.game.WriteFile("a.bmp", SolidBmp(4, 4, 0));
  std::string events;
  for (int i = 0; i < 5000; ++i) events += "wait 1100\nclick\n";
  g.game.WriteFile("events.txt", events);
  g.game.WriteScript("*define\nglobalon\nkidokuskip\nfilelog\nlabellog\ngame\n*start\n"
                     "*loop\ninc %300\nitoa $300,%300\nmov $301,$300\nlsp 1,\"a.bmp\",0,0\nclick\ngoto *loop\n");
  // Each file, once it exists, reads back whole: the globals' counter and its text written by the same save.
  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> files = {
      {"gloval.sav",
       [](const std::string& bytes) {
         const int32_t counter = GlobalInFile(bytes, 300);
         ASSERT_GT(counter, 0);
         const std::string text = std::to_string(counter);
         EXPECT_EQ(bytes.size(), 3896u * 5 + 2 * text.size());
         EXPECT_NE(bytes.find(text + '\0' + std::string(4, '\0') + text + '\0'), std::string::npos);
       }},
      {"envdata", [](const std::string& bytes) { EXPECT_EQ(bytes.size(), 60u); }},
      {"Quorflog.dat", [](const std::string& bytes) { EXPECT_EQ(bytes, "1\n\"" + ScrambledName("A.BMP") + "\""); }},
      {"kidoku.dat", [](const std::string& bytes) { EXPECT_FALSE(bytes.empty()); }},
  };
  std::set<std::string> existed;
  // The first round runs until every file exists, which measures how long that takes on this machine; the later
  // rounds are killed at moments spread over twice that time.
  int64_t reachMs = 0;
  auto allWritten = [&] {
    for (const auto& file : files) {
      if (!g.saves.Exists(file.first)) return false;
    }
    return true;
  };
  std::srand(11);
  for (int round = 0; round < 16; ++round) {
    BackgroundRun run(g.game, {"--headless", "--events", g.game.Path("events.txt"), "--save-dir", g.saves.dir(),
                               g.game.dir()});
    for (int i = 0; i < 5000 && !FolderLockHeld(g.saves.dir()) && run.Running(); ++i) ::usleep(2000);
    if (round == 0) {
      for (; reachMs < 60000 && !allWritten(); reachMs += 2) ::usleep(2000);
    } else {
      ::usleep(static_cast<useconds_t>(std::rand() % (2 * reachMs + 100) * 1000));
    }
    run.Kill();
    for (const auto& [name, check] : files) {
      SCOPED_TRACE(name + " in round " + std::to_string(round));
      if (!g.saves.Exists(name)) {
        EXPECT_EQ(existed.count(name), 0u) << "it vanished";
        continue;
      }
      existed.insert(name);
      check(g.saves.ReadFile(name));
    }
  }
  EXPECT_EQ(existed.size(), files.size()) << "the loop never wrote every file";
}

}  // namespace
