// Save slots end to end: one headless run saves, a second run on the same save folder loads.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <ctime>
#include <string>
#include <vector>

#include "persist_fixtures.h"

namespace {

// The first line after *start loads slot 1 when it exists, so the same script saves in one run and resumes in
// the next.
constexpr const char* kLoadWhenSaved = "savefileexist %90,1:if %90==1 loadgame 1\n";

void WriteScenePictures(const GameFolder& game) {
  game.WriteFile("bg.bmp", SolidBmp(320, 240, 0x305080));
  game.WriteFile("stand.bmp", SolidBmp(40, 300, 0xc0c000));
  // Two cells side by side: red, then blue.
  std::string cells = SolidBmp(16, 8, 0xff0000);
  for (size_t row = 0; row < 8; ++row) {
    for (size_t x = 8; x < 16; ++x) {
      size_t at = 54 + row * 48 + x * 3;
      cells[at] = static_cast<char>(0xff), cells[at + 1] = 0, cells[at + 2] = 0;
    }
  }
  game.WriteFile("cells.bmp", cells);
  game.WriteFile("sp2.bmp", SolidBmp(20, 10, 0x00ff80));
}

TEST(SaveAndLoad, TheSavedPageComesBackWithEverythingItHeld) {
  SaveGame g;
  WriteScenePictures(g.game);
  g.game.WriteScript(std::string("*define\ndim ?0[3]\ngame\n*start\n") + kLoadWhenSaved +
                     "setwindow 40,300,20,4,20,20,2,4,0,1,0,#203040,20,290,620,460\n"
                     "bg \"bg.bmp\",1\n"
                     "ld c,\":c;stand.bmp\",1\n"
                     "lsp 5,\":c/2,0,3;cells.bmp\",100,50,160\n"
                     "cell 5,1\n"
                     "lsp2 7,\":c;sp2.bmp\",500,150,200,100,45\n"
                     "bar 2,30,10,10,100,8,60,#00ff00\n"
                     "prnum 3,77,500,10,16,16,#ffffff\n"
                     "print 1\n"
                     "mov %1,42:mov $2,\"二番\":mov ?0[1],7\n"
                     "#ffff00ページ一\\\n"
                     "ページ二\\\n"
                     "gosub *scene\n"
                     "戻った\\\n"
                     "getlog $10,1:getlog $11,2:getlog $12,3:getlog $13,4\n"
                     "end\n"
                     "*scene\n"
                     "mov %3,5\n"
                     "ページ三@\n"
                     "三の二@\n"
                     "三の三@\n"
                     "savegame 1\n"
                     "続き\\\n"
                     "return\n");
  const std::string shotA = g.game.Path("a.png"), shotB = g.game.Path("b.png");
  RunResult saving = g.Run("click\nclick\nshot " + shotA + "\nclick\nclick\nclick\nclick\nclick\n");
  ASSERT_EQ(saving.status, 0) << saving.err;
  ASSERT_FALSE(g.SlotBytes(1).empty());

  RunResult loading = g.Run("shot " + shotB + "\nclick\nclick\nclick\nclick\nclick\n");
  ASSERT_EQ(loading.status, 0) << loading.err;
  // Play resumes at the start of the saved page, inside the subroutine, and returns from it.
  EXPECT_EQ(loading.TextLines(),
            (std::vector<std::string>{"ページ三@", "三の二@", "三の三@", "続き\\", "戻った\\"}));
  // Variables, arrays and the lookback (read after the page that followed) are as in the run that saved.
  EXPECT_EQ(loading.vars, saving.vars);
  EXPECT_EQ(loading.Var("%1"), "42");
  EXPECT_EQ(loading.Var("$2"), "二番");
  EXPECT_EQ(loading.Var("?0[1]"), "7");
  EXPECT_EQ(loading.Var("%3"), "5");
  EXPECT_EQ(loading.Var("$10"), "戻った");
  EXPECT_EQ(loading.Var("$12"), "ページ二");
  EXPECT_EQ(loading.Var("$13"), "ページ一");
  // The window, its text colour, the background, the standing picture, the sprite on its second cell at its
  // opacity, the transformed sprite, the bar and the number display.
  std::string a = g.game.ReadFile("a.png"), b = g.game.ReadFile("b.png");
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "the loaded page does not look like the saved one";
}

}  // namespace

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// *define, the given define lines, game, *start, the load line, then the body.
std::string SavingScript(const std::string& body, const std::string& define = "") {
  return "*define\n" + define + "game\n*start\n" + kLoadWhenSaved + body;
}

TEST(SaveAndLoad, SavingTwiceWithoutANewSavePointWritesTheSameFile) {
  SaveGame g;
  // Text committed between the two saves is not added to the second: it reuses the first one's lookback.
  g.game.WriteScript(SavingScript("ページ一\\\n文@\nsavegame 1\ntextcommit\n次@\nsavegame 2\nend\n"));
  RunResult r = g.Run("click\nclick\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(g.SlotBytes(1).empty());
  EXPECT_TRUE(g.SlotBytes(1) == g.SlotBytes(2));
}

TEST(SaveAndLoad, TheSaveCommentIsReadBackUntilAPlainSaveReplacesIt) {
  SaveGame g;
  g.game.WriteScript(SavingScript("ページ\\\n"
                                  "savegame2 3,\"Chapter 2\"\ngetsavestr $1,3\ngetret %1\n"
                                  "savegame 3\ngetsavestr $2,3\ngetret %2\n"
                                  "mov $3,\"x\":getsavestr $3,5\ngetret %3\nend\n"));
  RunResult r = g.Run("click\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "Chapter 2");
  EXPECT_EQ(r.Var("%1"), "0");
  EXPECT_EQ(r.Var("$2"), "");
  // A slot that was never saved: an empty comment and the failure in the result.
  EXPECT_EQ(r.Var("$3"), "");
  EXPECT_EQ(r.Var("%3"), "1");
}

TEST(SaveAndLoad, TheSavedPositionIsALineAndAStatementOfTheScript) {
  const std::string before = "前\\\n";
  const std::string saved = "保存@\nsavegame 1\n後\\\nend\n";
  {
    SaveGame g;
    g.game.WriteScript(SavingScript(before + saved));
    ASSERT_EQ(g.Run("click\nclick\nclick\n").status, 0);
    // A line inserted before the saved line: the load comes back one line too early.
    g.game.WriteScript(SavingScript("挿入\\\n" + before + saved));
    RunResult r = g.Run("click\nclick\nclick\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"前\\", "保存@", "後\\"}));
  }
  {
    SaveGame g;
    g.game.WriteScript(SavingScript("inc %7:保存@\nsavegame 1\n後\\\nend\n"));
    ASSERT_EQ(g.Run("click\nclick\n").status, 0);
    // The save point was the second statement of its line: the first is not run again.
    RunResult r = g.Run("click\nclick\n");
    EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"保存@", "後\\"}));
    EXPECT_EQ(r.Var("%7"), "1");
  }
  {
    SaveGame g;
    // Far down the script: every script holds a line feed for each of its 100 file slots.
    g.game.WriteScript(SavingScript(std::string(150, '\n') + before + saved));
    ASSERT_EQ(g.Run("click\nclick\nclick\n").status, 0);
    // A script that no longer reaches the saved line refuses the slot and goes on where it was.
    g.game.WriteScript("*define\ngame\n*start\nmov %2,3:loadgame 1:mov %1,9:end\n");
    RunResult r = g.Run();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "エラー\nセーブデータが壊れています。")) << r.err;
    EXPECT_EQ(r.Var("%1"), "9");
    EXPECT_EQ(r.Var("%2"), "3");
  }
}

TEST(SaveAndLoad, SavePointsFollowSaveonAndSaveoff) {
  struct Case {
    const char* body;
    std::vector<std::string> resumed;
  };
  const Case cases[] = {
      // Off: the save keeps the state where save points went off.
      {"ページ一\\\nsaveoff\nページ二\\\nページ三@\nsavegame 1\nend\n", {"ページ二\\", "ページ三@"}},
      {"ページ一\\\nsaveoff\nページ二\\\nsaveon\nページ三@\nsavegame 1\nend\n", {"ページ三@"}},
  };
  for (const Case& c : cases) {
    SaveGame g;
    g.game.WriteScript(SavingScript(c.body));
    ASSERT_EQ(g.Run("click\nclick\nclick\n").status, 0) << c.body;
    RunResult r = g.Run("click\nclick\n");
    EXPECT_EQ(r.TextLines(), c.resumed) << c.body;
  }
}

// The snapshot is the state at the last statement before the page's text, however many statements came first,
// and not what a text hook changed after the text began.
TEST(SaveAndLoad, TheSnapshotIsTheStateAtTheLastStatementBeforeThePagesText) {
  SaveGame g;
  g.game.WriteScript(SavingScript("for %1=1 to 300\nnext\n文@\n後\\\nend\n"
                                  "*hook\ninc %60\nsavegame 1\nreturn\n",
                                  "textgosub *hook\n"));
  ASSERT_EQ(g.Run("click\nclick\n").status, 0);
  RunResult r = g.Run("click\nclick\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "301");
  // The hook ran at @ and at \ after the load, from the 0 the slot holds (a slot taken after the hook's change
  // would make it 3).
  EXPECT_EQ(r.Var("%60"), "2");
  EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"文@", "後\\"}));
}

TEST(SaveAndLoad, LoadgosubRunsAfterEveryLoad) {
  SaveGame g;
  g.game.WriteScript(SavingScript("ページ@\nsavegame 1\nend\n*afterload\nmov %50,%50+1\nreturn\n",
                                  "loadgosub *afterload\n"));
  ASSERT_EQ(g.Run("click\n").status, 0);
  RunResult r = g.Run("click\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%50"), "1");
  EXPECT_EQ(r.TextLines(), std::vector<std::string>{"ページ@"});
}

// A saved call stack already at its limit leaves loadgosub no room: the slot is refused, not half loaded.
TEST(SaveAndLoad, AFullCallStackRefusesTheLoadWhenLoadgosubMustBeCalled) {
  SaveGame g;
  g.game.WriteScript(SavingScript("gosub *deep\nend\n"
                                  "*deep\ninc %5\nif %5<1000 gosub *deep\n"
                                  "if %5==1000 ページ@\nif %5==1000 savegame 1:mov %5,1001\nreturn\n"
                                  "*afterload\nreturn\n",
                                  "loadgosub *afterload\n"));
  ASSERT_EQ(g.Run("click\n").status, 0);
  g.game.WriteScript(std::string("*define\nloadgosub *afterload\ngame\n*start\nmov %2,3:loadgame 1:mov %1,9:end\n") +
                     std::string(1000, '\n') + "*afterload\nreturn\n");
  RunResult r = g.Run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.err, "スタックエラー\ngosub文のせいでスタックが溢れました。")) << r.err;
  EXPECT_EQ(r.Var("%1"), "9");
}

TEST(SaveAndLoad, ErrorsaveKeepsTheGameInSlot999BeforeTheErrorEndsIt) {
  SaveGame g;
  g.game.WriteScript("*define\nerrorsave\ngame\n*start\n"
                     "savefileexist %90,999:if %90==1 loadgame 999\n"
                     "ページ一\\\nページ二@\nmov %1,%1+1\nnosuchcommand\n");
  RunResult first = g.Run("click\nclick\n");
  EXPECT_EQ(first.status, 1);
  ASSERT_TRUE(g.saves.Exists("save999.dat"));
  RunResult second = g.Run("click\n");
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.TextLines(), std::vector<std::string>{"ページ二@"});
  EXPECT_EQ(second.Var("%1"), "1");
}

TEST(SaveAndLoad, NothingIsWrittenBeforeTheFirstSavePoint) {
  SaveGame g;
  // Globals (from 200 on) outlive the start of play.
  g.game.WriteScript("*define\nsavegame 1\ngetret %300\ngame\n*start\nend\n");
  RunResult r = g.Run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%300"), "1");
  EXPECT_FALSE(g.saves.Exists("save1.dat"));
}

TEST(SaveAndLoad, SlotsThatCannotBeWrittenReportItInTheResult) {
  GameFolder game;
  game.WriteFile("blocked", "a file where the save folder would be");
  game.WriteScript("*define\nsavedir \"blocked\"\ngame\n*start\nページ\\\n"
                   "savegame 1\ngetret %1\nsavegame2 2,\"c\"\ngetret %2\nend\n");
  RunResult r = game.Run("click\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
  EXPECT_EQ(r.Var("%2"), "1");
}

TEST(SaveAndLoad, SavedirPutsTheSlotsIntoTheGameFolder) {
  GameFolder game;
  // One trailing backslash is dropped: slot 1 is save, a separator, save1.dat.
  game.WriteScript(SavingScript("ページ\\\nsavegame 1\ngetret %1\nend\n", "savedir \"save\\\"\n"));
  RunResult r = game.Run("click\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "0");
  EXPECT_TRUE(game.Exists("save/save1.dat"));
  EXPECT_FALSE(game.Exists("save1.dat"));
}

TEST(SaveAndLoad, SlotExistenceAndTimes) {
  SaveGame g;
  g.game.WriteScript(SavingScript("ページ\\\n"
                                  "savefileexist %1,4\n"
                                  "mov %10,99:mov %11,99:savetime 4,%10,%11,%12,%13\n"
                                  "mov %20,99:mov %21,99:savetime2 4,%20,%21,%22,%23,%24\n"
                                  "savegame 4\nsavefileexist %2,4\n"
                                  "savetime 4,%30,%31,%32,%33\nsavetime2 4,%40,%41,%42,%43,%44\n"
                                  "loadgame 6\nmov %3,1\nend\n"));
  RunResult r = g.Run("click\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "0");
  // A missing slot sets only the month.
  EXPECT_EQ(r.Var("%10"), "0");
  EXPECT_EQ(r.Var("%11"), "99");
  EXPECT_EQ(r.Var("%20"), "99");
  EXPECT_EQ(r.Var("%21"), "0");
  EXPECT_EQ(r.Var("%2"), "1");
  // Loading a slot that was never saved does nothing.
  EXPECT_EQ(r.Var("%3"), "1");
  struct stat st;
  ASSERT_EQ(::stat(g.saves.Path("save4.dat").c_str(), &st), 0);
  std::tm local{};
  ::localtime_r(&st.st_mtime, &local);
  const std::vector<std::pair<std::string, int>> expected = {
      {"%30", local.tm_mon + 1}, {"%31", local.tm_mday}, {"%32", local.tm_hour}, {"%33", local.tm_min},
      {"%40", local.tm_year},    {"%41", local.tm_mon + 1}, {"%42", local.tm_mday}, {"%43", local.tm_hour},
      {"%44", local.tm_min}};
  for (const auto& [name, value] : expected) EXPECT_EQ(r.Var(name), std::to_string(value)) << name;
}

TEST(SaveAndLoad, CommandErrors) {
  struct Case {
    std::string line;
    const char* title;
    std::string text;
  };
  std::vector<Case> cases = {
      {"savefileexist 1,1", "エラー", "savefileexistの第一引数は数字変数です。"},
      {"getsavestr %1,1", "構文エラー", "getsavestrの第一引数は文字変数です。"},
  };
  const char* ordinals[] = {"第二", "第三", "第四", "第五", "第六"};
  for (int bad = 0; bad < 4; ++bad) {
    std::string args = "savetime 1";
    for (int i = 0; i < 4; ++i) args += i == bad ? ",1" : ",%" + std::to_string(i + 1);
    cases.push_back({args, "構文エラー", std::string("savedateの") + ordinals[bad] + "引数は数字変数です。"});
  }
  for (int bad = 0; bad < 5; ++bad) {
    std::string args = "savetime2 1";
    for (int i = 0; i < 5; ++i) args += i == bad ? ",1" : ",%" + std::to_string(i + 1);
    cases.push_back({args, "構文エラー", std::string("savedate2の") + ordinals[bad] + "引数は数字変数です。"});
  }
  for (const Case& c : cases) {
    GameFolder game;
    game.WriteScript("*define\ngame\n*start\n" + c.line + "\nend\n");
    ExpectScriptError(game.Run(), c.title, c.text, c.line);
  }
}

TEST(SaveAndLoad, NoloaderrorPassesOverMissingPicturesAndSounds) {
  GameFolder game;
  game.WriteScript("*define\nnoloaderror\ngame\n*start\n"
                   "lsp 1,\"missing.bmp\",0,0\nbg \"nothing.bmp\",1\nbgm \"missing.ogg\"\nwave \"missing.wav\"\n"
                   "mov %1,1\nend\n");
  RunResult r = game.Run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
}

TEST(SaveAndLoad, TheScreenshotPictureIsWrittenAndReleased) {
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nbg white,1\n"
                   "getscreenshot 80,60\nsavescreenshot \"one.bmp\"\nsavescreenshot \"released.bmp\"\n"
                   "getscreenshot 32,24\nsavescreenshot2 \"kept1.bmp\"\nsavescreenshot2 \"kept2.bmp\"\n"
                   "deletescreenshot\nsavescreenshot \"deleted.bmp\"\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  std::string one = game.ReadFile("one.bmp");
  ASSERT_GE(one.size(), 54u);
  auto le32 = [&](const std::string& s, size_t at) {
    return static_cast<int>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
  };
  EXPECT_EQ(le32(one, 18), 80);
  EXPECT_EQ(le32(one, 22), 60);
  // The white screen, averaged down, is still white.
  EXPECT_EQ(static_cast<unsigned char>(one[54]), 255);
  EXPECT_FALSE(game.Exists("released.bmp"));
  EXPECT_TRUE(game.Exists("kept1.bmp"));
  EXPECT_TRUE(game.Exists("kept2.bmp"));
  EXPECT_EQ(le32(game.ReadFile("kept2.bmp"), 18), 32);
  EXPECT_FALSE(game.Exists("deleted.bmp"));
}

TEST(SaveLocation, NamesAreFoundWhateverTheirLetterCase) {
  SaveGame g;
  g.game.WriteScript(SavingScript("ページ@\nsavegame 1\nend\n"));
  ASSERT_EQ(g.Run("click\n").status, 0);
  g.saves.WriteFile("SAVE1.DAT", g.SlotBytes(1));
  ::unlink(g.saves.Path("save1.dat").c_str());
  RunResult r = g.Run("click\n");
  EXPECT_EQ(r.TextLines(), std::vector<std::string>{"ページ@"});
  // Saved again, it is written over the file that is there, not beside it.
  EXPECT_FALSE(g.saves.Exists("save1.dat"));
  EXPECT_TRUE(g.saves.Exists("SAVE1.DAT"));
}

// Root may write anywhere, so the fallback can only be seen by another user.
TEST(SaveLocation, AGameFolderThatCannotBeWrittenSavesIntoTheUsersDataFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  GameFolder game, data;
  game.WriteScript("*define\ngame\n*start\nページ@\nsavegame 1\nend\n");
  ::chmod(game.dir().c_str(), 0555);
  const char* old = std::getenv("XDG_DATA_HOME");
  std::string saved = old != nullptr ? old : "";
  ::setenv("XDG_DATA_HOME", data.dir().c_str(), 1);
  RunResult r = game.Run("click\n");
  if (old != nullptr) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  ::chmod(game.dir().c_str(), 0755);
  EXPECT_EQ(r.status, 0) << r.err;
  std::string name = game.dir().substr(game.dir().rfind('/') + 1);
  EXPECT_TRUE(data.Exists("quorin/" + name + "/save1.dat")) << r.err;
  EXPECT_FALSE(game.Exists("save1.dat"));
}

// A script that keeps the engine running and pumping until it is killed.
constexpr const char* kBusyScript = "*define\ngame\n*start\n*loop\nwait 10\ngoto *loop\n";

TEST(SaveLocation, ASecondRunOnTheSameSaveFolderIsRefused) {
  SaveGame g;
  g.game.WriteScript(kBusyScript);
  BackgroundRun first(g.game, {"--headless", "--save-dir", g.saves.dir(), g.game.dir()});
  for (int i = 0; i < 1000 && !FolderLockHeld(g.saves.dir()); ++i) ::usleep(10000);
  ASSERT_TRUE(FolderLockHeld(g.saves.dir()));
  GameFolder other;
  other.WriteScript("*define\ngame\n*start\nmov %1,1\nend\n");
  RunResult second = other.Run("", {"--save-dir", g.saves.dir()});
  EXPECT_EQ(second.status, 3);
  EXPECT_TRUE(Contains(second.err, "起動エラー\n同時に二つ実行しないでください")) << second.err;
  // Another save folder is free, whatever else runs.
  GameFolder elsewhere;
  RunResult third = other.Run("", {"--save-dir", elsewhere.dir()});
  EXPECT_EQ(third.status, 0) << third.err;
  EXPECT_EQ(third.Var("%1"), "1");
  EXPECT_TRUE(first.Running());
}

}  // namespace
