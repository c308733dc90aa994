// How runs end outside the script's own `end`: a signal, or no display to open a window on.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "support/x_display.h"

namespace {

namespace fs = std::filesystem;

// The engine's private temporary directories left in the folder's .run.
int TemporaryDirectories(const GameFolder& game) {
  int count = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(game.Path(".run"))) {
    count += e.is_directory() && e.path().filename().string().rfind("quorin", 0) == 0;
  }
  return count;
}

struct SignalCase {
  const char* name;
  int signal;
  int status;
  const char* script;  // after *start
};

// A signal is heard at the next message pump, or between statements of a script that never waits; the run ends
// as a close without confirmation does, with 128 + the signal's number.
TEST(Endings, TermAndIntEndAHeadlessRunAfterWritingWhatMustBeKept) {
  const SignalCase cases[] = {
      {"SIGTERM while waiting", SIGTERM, 143, "*loop\nwait 1000\ngoto *loop\n"},
      {"SIGINT while waiting", SIGINT, 130, "*loop\nwait 1000\ngoto *loop\n"},
      {"SIGTERM in a loop that never waits", SIGTERM, 143, "*loop\ngoto *loop\n"},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    // The file it creates shows that the run has reached its loop.
    game.WriteScript(std::string("*define\ngame\n*start\nmov %1,5\nfilecreate \"started\"\n") + c.script);
    pid_t engine = SpawnProgram(
        {QUORIN_BINARY, "--headless", "--dump-vars", game.Path(".run/vars.txt"), game.dir()},
        {"XDG_RUNTIME_DIR=" + game.Path(".run"), "TMPDIR=" + game.Path(".run")}, -1, game.Path(".run/stderr"));
    ASSERT_GT(engine, 0);
    // Signalled once it loops (a loaded machine may take a while to get there).
    for (int i = 0; i < 2000 && !game.Exists("started"); ++i) ::usleep(10000);
    ASSERT_TRUE(game.Exists("started")) << game.ReadFile(".run/stderr");
    ASSERT_EQ(TemporaryDirectories(game), 1);
    ASSERT_EQ(::kill(engine, c.signal), 0);
    int status = WaitForExit(engine, std::chrono::seconds(20));
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << game.ReadFile(".run/stderr");
    EXPECT_EQ(WEXITSTATUS(status), c.status) << game.ReadFile(".run/stderr");
    EXPECT_EQ(game.ReadFile(".run/vars.txt"), "%1=5\n");
    EXPECT_EQ(TemporaryDirectories(game), 0);
  }
}

// Without a display the engine says so in one line and ends at once instead of running unseen.
TEST(Endings, WithoutADisplayAWindowedRunSaysSoInOneLineAndFails) {
  const std::vector<std::string> environments[] = {
      {"DISPLAY=", "WAYLAND_DISPLAY="},
      {"DISPLAY=:9999", "WAYLAND_DISPLAY="},  // no server there
  };
  for (const std::vector<std::string>& env : environments) {
    SCOPED_TRACE(env[0]);
    GameFolder game;
    game.WriteScript("*define\ngame\n*start\nclick\nend\n");
    std::vector<std::string> all = env;
    all.insert(all.end(), {"XDG_RUNTIME_DIR=" + game.Path(".run"), "TMPDIR=" + game.Path(".run"),
                           "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=dummy", kNoLeakCheck});
    pid_t engine = SpawnProgram({QUORIN_BINARY, game.dir()}, all, -1, game.Path(".run/stderr"));
    ASSERT_GT(engine, 0);
    int status = WaitForExit(engine, std::chrono::seconds(20));
    std::string err = game.ReadFile(".run/stderr");
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), 1) << err;
    EXPECT_EQ(err.rfind("quorin: cannot open a window: ", 0), 0u) << err;
    EXPECT_NE(err.find("; use --headless to run without one\n"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(TemporaryDirectories(game), 0);
  }
}

}  // namespace
