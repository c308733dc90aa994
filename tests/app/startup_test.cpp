// Start-up end to end: the single-instance lock, definereset passes, and menu commands from the event file.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "build_settings.h"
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

// True when some process holds the flock on the file (our own try would block).
bool LockIsHeld(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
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

TEST(SingleInstance, SecondEngineIsRefusedWhileTheFirstRuns) {
  GameFolder game;
  game.WriteScript(kPumpingScript);
  BackgroundEngine first(game);
  std::string lockFile = game.Path(".run/MutexDesu2");
  for (int i = 0; i < 1000 && !LockIsHeld(lockFile); ++i) ::usleep(10000);
  ASSERT_TRUE(LockIsHeld(lockFile)) << "the first engine never took the lock";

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

TEST(MenuEvents, CloseAnsweredNoKeepsRunningAndTheVersionBoxShows) {
  GameFolder game;
  game.WriteScript(kPumpingScript);
  RunResult r = game.Run("after 0 menu END\nanswer no\nafter 0 menu VERSION\nafter 0 quit\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(CountOf(r.err, "終了確認\n終了しますか？\n"), 1u) << r.err;
  EXPECT_NE(r.err.find("バージョン情報\nQuorin Version 2.81\n"), std::string::npos) << r.err;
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

TEST(MenuEvents, PageModeIsNotTakenDuringAPageWait) {
  // The menu's page mode is chosen in the first wait; with it the later @ is passed over and %1 is set, without
  // it the run ends in that wait when the event lines are gone.
  struct Case {
    const char* firstWait;
    const char* passedOver;
  };
  const Case cases[] = {{"一@", "1"}, {"一\\", "0"}};
  GameFolder game;
  for (const Case& c : cases) {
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
    const char* keys;
    const char* skipping;
  };
  const Case cases[] = {
      {"key n\n", "1"},
      {"hold shift\nkey n\nrelease shift\n", "0"},  // a capital N
      {"hold alt\nkey n\nrelease alt\n", "0"},      // Alt keys give no character
  };
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nclick\nisskip %1\nend\n");
  for (const Case& c : cases) {
    RunResult r = game.Run(std::string(c.keys) + "click\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Var("%1"), c.skipping) << c.keys;
  }
}

}  // namespace
