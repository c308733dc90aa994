// Start-up end to end: the single-instance lock, definereset passes, and menu commands from the event file.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <dirent.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "archive/qra_writer.h"
#include "build_settings.h"
#include "platform/instance_lock.h"
#include "support/game_fixture.h"

extern char** environ;

namespace {

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// A script that keeps the engine busy and pumping messages until something ends it.
constexpr const char* kPumpingScript = "*define\ngame\n*start\nmenu_window\nreset\n";

// True when some process holds the flock on the file or folder (our own try would block).
bool LockIsHeld(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

class ScopedVariable {
public:
  ScopedVariable(const char* name, const std::string& value) : name(name) {
    const char* old = std::getenv(name);
    hadValue = old != nullptr;
    if (hadValue) oldValue = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (hadValue) ::setenv(name, oldValue.c_str(), 1);
    else ::unsetenv(name);
  }

private:
  const char* name;
  bool hadValue = false;
  std::string oldValue;
};

// The first engine, started in the background with the fixture's per-folder lock directory.
class BackgroundEngine {
public:
  explicit BackgroundEngine(const GameFolder& game) {
    std::vector<std::string> argStore = {QUORIN_BINARY, "--headless", game.dir()};
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The spawned engine inherits our environment with the lock and temporary directories of the folder.
    ScopedVariable runtime("XDG_RUNTIME_DIR", game.Path(".run"));
    ScopedVariable tmp("TMPDIR", game.Path(".run"));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, QUORIN_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~BackgroundEngine() { Stop(); }
  bool Running() { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }
  void Stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }

private:
  pid_t pid = -1;
};

// A headless engine takes no single-instance lock; it locks the folder its files are kept in, here the game
// folder, and a second run on that folder is refused the same way.
TEST(SingleInstance, SecondEngineIsRefusedWhileTheFirstRuns) {
  GameFolder game;
  game.WriteScript(kPumpingScript);
  BackgroundEngine first(game);
  std::string lockFile = game.dir();
  for (int i = 0; i < 1000 && !LockIsHeld(lockFile); ++i) ::usleep(10000);
  ASSERT_TRUE(LockIsHeld(lockFile)) << "the first engine never took the lock";
  EXPECT_FALSE(LockIsHeld(game.Path(".run/MutexDesu2")));

  RunResult second = game.RunRaw({"--headless", game.dir()});
  EXPECT_EQ(second.status, 3);
  EXPECT_NE(second.err.find("起動エラー\n同時に二つ実行しないでください"), std::string::npos) << second.err;
  EXPECT_TRUE(first.Running());

  // The lock goes with its holder, however that ends.
  first.Stop();
  game.WriteScript("*define\ngame\n*start\n終わり\nend\n");
  RunResult third = game.Run();
  EXPECT_EQ(third.status, 0) << third.err;
  EXPECT_EQ(third.TextLines(), std::vector<std::string>{"終わり"});
}

// Only a windowed engine takes the single-instance lock, so the lock itself is tried here in-process.
TEST(SingleInstance, ALinkPlantedAsTheLockFileIsNotFollowed) {
  GameFolder game;
  ASSERT_EQ(::symlink(game.Path("victim").c_str(), game.Path(".run/MutexDesu2").c_str()), 0);
  ScopedVariable runtime("XDG_RUNTIME_DIR", game.Path(".run"));
  EXPECT_EQ(AcquireInstanceLock("MutexDesu2"), InstanceLockResult::Unavailable);
  ReleaseInstanceLock();
  EXPECT_FALSE(game.Exists("victim"));
}

// Names in the folder that start with the engine's temporary-directory prefix.
std::vector<std::string> TempDirsIn(const std::string& folder) {
  std::vector<std::string> found;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (std::strncmp(e->d_name, "quorin-", 7) == 0) found.push_back(e->d_name);
    }
    ::closedir(d);
  }
  return found;
}

TEST(Shutdown, TheTemporaryDirectoryGoesHoweverTheRunEnds) {
  // An archive member read as CSV lies in the temporary directory while the run ends.
  struct Case {
    const char* ending;
    int status;
  };
  const Case cases[] = {{"end", 0}, {"nosuchcommand", 1}, {"*loop\nwait 10\ngoto *loop", 4}, {"click", 0}};
  for (const Case& c : cases) {
    GameFolder game;
    game.WriteFile("arc.qra", BuildQraArchive({StoredMember("t.csv", "1,2")}));
    game.WriteScript(std::string("*define\nqra\ngame\n*start\ncsvopen \"t.csv\",\"r\"\n") + c.ending + "\n");
    // Virtual time: the waiting loop reaches the limit at once, the other endings long before it.
    RunResult r = game.Run("", {"--time-limit", c.status == 4 ? "500" : "30000"});
    EXPECT_EQ(r.status, c.status) << c.ending << "\n" << r.err;
    EXPECT_EQ(TempDirsIn(game.Path(".run")), std::vector<std::string>{}) << c.ending;
  }
}

TEST(Definereset, EveryPassReloadsRerunsTheDefineBlockAndStartsAgain) {
  GameFolder game;
  // The define block counts in %201 and play sets %200: with no global variables file kept, each pass starts
  // from nothing, so a rerun define block shows 1 and play shows 0 for what the pass before set.
  game.WriteScript(
      "*define\nmov %201,%201+1\ngame\n"
      "*start\n開始%201と%200\nmov %200,9\ndefinereset\n後\n");
  // The passes go on until the time limit (printing and the pause before *start take engine time).
  RunResult r = game.Run("", {"--time-limit", "3000"});
  EXPECT_EQ(r.status, 4) << r.err;
  std::vector<std::string> lines = r.TextLines();
  EXPECT_GE(lines.size(), 3u);
  for (const std::string& line : lines) EXPECT_EQ(line, "開始１と０");
}

// Width and height from the header of a BMP file (0 x 0 when it is none).
std::pair<int32_t, int32_t> BmpSize(const std::string& bmp) {
  if (bmp.size() < 26 || bmp.compare(0, 2, "BM") != 0) return {0, 0};
  auto le32 = [&](size_t at) {
    return static_cast<int32_t>(static_cast<uint8_t>(bmp[at]) | static_cast<uint8_t>(bmp[at + 1]) << 8 |
                                static_cast<uint8_t>(bmp[at + 2]) << 16 | static_cast<uint32_t>(bmp[at + 3]) << 24);
  };
  int32_t height = le32(22);
  return {le32(18), height < 0 ? -height : height};
}

TEST(Definereset, ADefineBlockThatRestartsAtOnceCanStillBeEnded) {
  // The passes never reach *start, so no wait ever pumps messages on its own.
  struct Case {
    const char* events;
    const char* timeLimit;  // long enough for a loaded machine to reach the first pump before it
    int status;
  };
  const Case cases[] = {{"", "1000", 4}, {"after 0 quit\n", "20000", 0}};
  GameFolder game;
  game.WriteScript("*define\ndefinereset\ngame\n*start\nend\n");
  for (const Case& c : cases) {
    RunResult r = game.Run(c.events, {"--time-limit", c.timeLimit});
    EXPECT_EQ(r.status, c.status) << c.events << r.err;
  }
}

TEST(Definereset, DefineSwitchesOfTheLastPassAreGone) {
  // Only the first pass's define block gives nodv; in the second, a missing voice is the load error again.
  GameFolder game;
  game.WriteScript("*define\nfileexist %200,\"mark\"\nif %200==0 nodv\ngame\n*start\n"
                   "dwave 1,\"missing.wav\"\nmov %201,%201+1\nfilecreate \"mark\"\nif %200==0 definereset\nend\n");
  RunResult r = game.Run();
  ExpectScriptError(r, "ロードエラー", "ファイルmissing.wavを開けません。", "second pass");
  EXPECT_EQ(r.Var("%201"), "0");  // globals start from nothing in each pass: this is the second one's
}

TEST(Definereset, TheNextPassReadsTheScriptAgainWithItsHeaderAndLabels) {
  // The first script writes a new 0.txt and restarts: the new pass must load that file (its ;mode400 header
  // sizes the screen), index its labels and run its define block and *start.
  GameFolder game;
  game.WriteScript(
      "*define\ngame\n*start\n一回目\ncsvopen \"0.txt\",\"w\"\n"
      "csvwrite \";mode400\"\ncsvwrite \"*define\"\ncsvwrite \"mov %201,%201+1\"\ncsvwrite \"game\"\n"
      "csvwrite \"*start\"\ncsvwrite \"goto *later\"\ncsvwrite \"*later\"\ncsvwrite \"二回目\"\n"
      "csvwrite \"end\"\ncsvclose\ndefinereset\n");
  RunResult r = game.Run("", {"--screenshot", game.Path("end.bmp")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"一回目", "二回目"}));
  EXPECT_EQ(r.Var("%201"), "1");
  EXPECT_EQ(BmpSize(game.ReadFile("end.bmp")), std::make_pair(400, 300));
}

// A mono 16-bit wave of silence at 8000 Hz, `ms` long.
std::string SilentWave(int ms) {
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  const uint32_t dataBytes = static_cast<uint32_t>(ms) * 16;
  return "RIFF" + le32(36 + dataBytes) + "WAVEfmt " + le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(8000) +
         le32(16000) + std::string("\x02\x00\x10\x00", 4) + "data" + le32(dataBytes) + std::string(dataBytes, '\0');
}

TEST(Definereset, TheNewPassStartsSilent) {
  // The first pass starts a three-second wave and restarts; in automatic mode the second pass's click wait ends
  // 100 ms after it began once no voice plays, and a wave left over from the first pass would hold it.
  GameFolder game;
  game.WriteFile("long.wav", SilentWave(3000));
  game.WriteScript(
      "*define\nautomode\nautomode_time 100\ngame\n*start\nfileexist %1,\"mark\"\n"
      "if %1==0 filecreate \"mark\":wave \"long.wav\":definereset\nresettimer\nclick\ngettimer %2\nend\n");
  RunResult r = game.Run("menu AUTO\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
  EXPECT_EQ(r.Var("%2"), "100");
}

TEST(StartFolder, TheGameIsFoundWhereverTheEngineIsStartedFrom) {
  // Started from elsewhere, the folder named on the command line holds the script and the files the script
  // makes; output files named on the command line stay relative to where the engine was started. Without a
  // folder, the current directory is the game when it holds a script.
  struct Case {
    const char* scriptFolder;  // inside the fixture's folder, where the engine is started
    std::vector<std::string> args;
    const char* made;          // where the script's filecreate lands
  };
  const Case cases[] = {
      {"game/", {"--headless", "--dump-vars", "vars.txt", "game"}, "game/made.txt"},
      {"game/", {"--headless", "--dump-vars", "vars.txt", "./game/"}, "game/made.txt"},
      {"", {"--headless", "--dump-vars", "vars.txt"}, "made.txt"},
      {"game/", {"--headless", "--dump-vars", "vars.txt", "--audio-out", "sound.wav", "game"}, "game/made.txt"},
  };
  for (const Case& c : cases) {
    GameFolder game;
    game.WriteScript("*define\ngame\n*start\nmov %1,7\nfilecreate \"made.txt\"\nend\n",
                     std::string(c.scriptFolder) + "0.txt");
    RunResult r = game.RunRaw(c.args);
    EXPECT_EQ(r.status, 0) << c.args.back() << "\n" << r.err;
    EXPECT_EQ(game.ReadFile("vars.txt"), "%1=7\n") << c.args.back();
    EXPECT_TRUE(game.Exists(c.made)) << c.args.back();
    bool recorded = std::find(c.args.begin(), c.args.end(), "--audio-out") != c.args.end();
    EXPECT_EQ(game.Exists("sound.wav"), recorded) << c.args.back();
  }
}

TEST(Winexec, StopsTheWavePlayingBeforeIt) {
  // The probe of the silent new pass: in automatic mode a click wait ends 100 ms after it began once no wave plays.
  struct Case {
    const char* between;
    bool stopped;
  };
  const Case cases[] = {{"winexec \"/bin/true\",1\n", true}, {"winexec \"/bin/true\",0\n", true}, {"", false}};
  GameFolder game;
  game.WriteFile("long.wav", SilentWave(3000));
  for (const Case& c : cases) {
    game.WriteScript(std::string("*define\nautomode\nautomode_time 100\ngame\n*start\nwave \"long.wav\"\n") +
                     c.between + "resettimer\nclick\ngettimer %1\nend\n");
    RunResult r = game.Run("menu AUTO\n");
    EXPECT_EQ(r.status, 0) << r.err;
    int elapsed = std::atoi(r.Var("%1").c_str());
    if (c.stopped) {
      EXPECT_EQ(elapsed, 100) << c.between;
    } else {
      EXPECT_GE(elapsed, 2500) << "the probe no longer sees a playing wave";
    }
  }
}

TEST(StartFolder, WithoutAFolderOrAScriptHereTheDemoPlays) {
  GameFolder here;  // holds no script
  here.WriteFile("events.txt", "wait 500\nclick 100 356\n");  // the demo's title: はじめから
  RunResult r = here.RunRaw({"--headless", "--events", "events.txt", "--text-log", "text.log"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(here.ReadFile("text.log").find("放課後の屋上。"), std::string::npos) << here.ReadFile("text.log");
}

TEST(MenuEvents, CloseAnsweredNoKeepsRunningAndTheVersionBoxShows) {
  GameFolder game;
  game.WriteScript(kPumpingScript);
  RunResult r = game.Run("after 0 menu END\nanswer no\nafter 0 menu VERSION\nafter 0 quit\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(CountOf(r.err, "終了確認\n終了しますか？\n"), 1u) << r.err;
  EXPECT_NE(r.err.find("バージョン情報\nQuorin Version 2.81\n"), std::string::npos) << r.err;
}

TEST(MenuEvents, VersionBoxShowsTheScriptsOwnStrings) {
  GameFolder game;
  game.WriteScript("*define\nversionstr \"私のゲーム 1.0\",\"作者より\"\ngame\n*start\nclick\nend\n");
  RunResult r = game.Run("menu VERSION\nclick\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("バージョン情報\n私のゲーム 1.0\n作者より\n"), std::string::npos) << r.err;
}

TEST(MenuEvents, VersionItemWithTheDebugMarkerSetsAVariable) {
  GameFolder game;
  game.WriteScript(kPumpingScript);
  game.WriteFile(build_settings::debugMarker, "");
  // Both answers are read like atoi: trailing junk ends the number, and one too large saturates.
  RunResult r = game.Run(
      "after 0 menu VERSION\ninput 250\ninput -42x\n"
      "after 0 menu VERSION\ninput 251\ninput 3000000000\n"
      "after 0 menu VERSION\ninput 252\ninput -3000000000\nafter 0 quit\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%250"), "-42");
  EXPECT_EQ(r.Var("%251"), "2147483647");
  EXPECT_EQ(r.Var("%252"), "-2147483648");
  EXPECT_EQ(r.err.find("バージョン情報"), std::string::npos) << r.err;
}

TEST(MenuEvents, MenuKeywordsChangeTheStateLaterCommandsRead) {
  GameFolder game;
  game.WriteScript(
      "*define\ngame\n*start\nclick\nisfull %1\nisskip %2\ngetmousepos %4,%5\nmenu_window\nisfull %3\n"
      "getmousepos %6,%7\nend\n");
  // FULL leaves the click wait waiting; SKIP ends it by skipping. Neither switch moves the player's pointer.
  RunResult r = game.Run("move 100 200\nmenu FULL\nmenu SKIP\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
  EXPECT_EQ(r.Var("%2"), "1");
  EXPECT_EQ(r.Var("%3"), "0");
  for (const char* x : {"%4", "%6"}) EXPECT_EQ(r.Var(x), "100") << x;
  for (const char* y : {"%5", "%7"}) EXPECT_EQ(r.Var(y), "200") << y;
}

TEST(MenuEvents, ScriptMenuCommandsHaveTakenEffectWhenTheNextStatementRuns) {
  // With no event lines left, a click wait that really waits ends the run there.
  struct Case {
    const char* define;
    const char* play;
    const char* events;
    const char* reached;  // the variables set, as the dump lists them
  };
  const Case cases[] = {
      {"", "menu_full\nisfull %1\nmenu_window\nisfull %2\nmov %3,1\n", "", "%1=1\n%3=1\n"},
      {"", "menu_click_page\n一@\nmov %1,1\nmenu_click_def\n二@\nmov %2,1\n", "", "%1=1\n"},
      {"automode\n", "menu_automode\nclick\nmov %1,1\n", "", "%1=1\n"},
      {"automode\n", "click\nmov %1,1\n", "", ""},
      {"", "mov %3,3\nmenu_end\nmov %1,1\n", "answer no\n", "%1=1\n%3=3\n"},
      {"", "mov %3,3\nmenu_end\nmov %1,1\n", "answer yes\n", "%3=3\n"},
  };
  GameFolder game;
  for (const Case& c : cases) {
    game.WriteScript(std::string("*define\n") + c.define + "game\n*start\n" + c.play + "end\n");
    RunResult r = game.Run(c.events);
    EXPECT_EQ(r.status, 0) << c.play << r.err;
    EXPECT_EQ(game.ReadFile(".run/vars.txt"), c.reached) << c.play;
  }
}

TEST(MenuEvents, ResetAsksAndYesStartsAgainFromStart) {
  struct Case {
    const char* answer;
    const char* starts;
  };
  const Case cases[] = {{"answer yes\n", "2"}, {"answer no\n", "1"}};
  GameFolder game;
  // %200 is global, so it survives the new start and counts the starts.
  game.WriteScript("*define\ngame\n*start\nmov %200,%200+1\nclick\nend\n");
  for (const Case& c : cases) {
    RunResult r = game.Run(std::string("menu RESET\n") + c.answer + "click\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CountOf(r.err, "リセット確認\nリセットしますか？\n"), 1u) << r.err;
    EXPECT_EQ(r.Var("%200"), c.starts) << c.answer;
  }
}

TEST(MenuEvents, PageModeIsNotTakenDuringAPageWait) {
  // The menu's page mode is chosen in the first wait; with it the later @ is passed over and %1 is set, without
  // it the run ends in that wait when the event lines are gone.
  struct Case {
    const char* firstWait;
    const char* passedOver;
  };
  const Case cases[] = {{"一@", "1"}, {"一\\", "0"}};
  for (const Case& c : cases) {
    // A folder of its own: the page mode chosen is kept across runs in the game folder's settings.
    GameFolder game;
    game.WriteScript(std::string("*define\ngame\n*start\n") + c.firstWait + "\n二@三\nmov %1,1\nend\n");
    RunResult r = game.Run("menu CLICKPAGE\nclick\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Var("%1"), c.passedOver) << c.firstWait;
  }
}

TEST(MenuEvents, CustomisationErrorsEndTheRun) {
  struct Case {
    const char* define;
    const char* message;
  };
  const Case cases[] = {
      {"resetmenu\ninsertmenu \"x\",foo\n", "メニューカスタマイズ指定が間違っています。"},
      {"resetmenu\nresetmenu\n", "resetmenuは一度だけしか使えません。"},
      {"insertmenu \"終了\",END\n", "resetmenuを使わないとメニューをカスタムできません。"},
  };
  for (const Case& c : cases) {
    RunResult r = RunScript(std::string("*define\n") + c.define + "game\n*start\nend\n");
    EXPECT_EQ(r.status, 1) << c.define;
    EXPECT_NE(r.err.find(std::string("エラー\n") + c.message), std::string::npos) << r.err;
  }
}

TEST(MenuEvents, CustomisedMenuSurvivesDefinereset) {
  // The menu is rebuilt by the define block of every pass; only a second resetmenu in one pass is an error.
  GameFolder game;
  game.WriteScript("*define\nresetmenu\ninsertmenu \"終了\",END\ngame\n*start\n開始\ndefinereset\n");
  RunResult passes = game.Run("", {"--time-limit", "3000"});
  EXPECT_EQ(passes.status, 4) << passes.err;
  EXPECT_GE(passes.TextLines().size(), 3u);
}

TEST(KeyEvents, OnlyAPlainNStartsSkipping) {
  // The key is pressed in the first click wait; a skip ends that wait at once, else the click does.
  struct Case {
    const char* define;
    const char* keys;
    const char* skipping;
  };
  const Case cases[] = {
      {"", "key n\n", "1"},
      {"", "hold shift\nkey n\nrelease shift\n", "0"},  // a capital N
      {"", "hold alt\nkey n\nrelease alt\n", "0"},      // Alt keys give no character
      {"kidokuskip\n", "key n\n", "0"},                  // skipping only read text, and this was never read
  };
  GameFolder game;
  for (const Case& c : cases) {
    game.WriteScript(std::string("*define\n") + c.define + "game\n*start\nclick\nisskip %1\nend\n");
    RunResult r = game.Run(std::string(c.keys) + "click\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Var("%1"), c.skipping) << c.define << c.keys;
  }
}

TEST(KeyEvents, NSkipsTextReadBeforeWhenOnlyReadTextIsSkipped) {
  // The same click wait twice: n is refused the first time (never read) and skips the second time.
  GameFolder game;
  game.WriteScript("*define\nkidokuskip\ngame\n*start\n*again\nclick\nisskip %1\nif %2==0 mov %3,%1+10\n"
                   "add %2,1\nif %2<2 goto *again\nend\n");
  RunResult r = game.Run("key n\nclick\nkey n\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%3"), "10");
  EXPECT_EQ(r.Var("%1"), "1");
  EXPECT_EQ(r.Var("%2"), "2");
}

TEST(KeyEvents, NWhileTextIsPrintedSkipsTheRestAndTheClickWait) {
  // Ten characters at 100 ms each; n is pressed after the third: the rest comes at once and @ does not wait.
  GameFolder game;
  game.WriteScript("*define\ndefaultspeed 100,100,100\ngame\n*start\nresettimer\nあいうえおかきくけこ@\n"
                   "gettimer %1\nisskip %2\nend\n");
  RunResult r = game.Run("after 250 key n\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.TextLines(), std::vector<std::string>{"あいうえおかきくけこ@"});
  EXPECT_EQ(r.Var("%2"), "1");
  int elapsed = std::atoi(r.Var("%1").c_str());
  EXPECT_GE(elapsed, 250);
  EXPECT_LT(elapsed, 400);
}

}  // namespace
