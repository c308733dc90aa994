// The system menu in a real window on a virtual X display, opened by a real right click and used by real clicks.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "sysmenu_helpers.h"

extern char** environ;

namespace {

bool Executable(const char* path) { return ::access(path, X_OK) == 0; }

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int stdoutFd,
            const std::string& errFile) {
  std::vector<std::string> argStore = args;
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore(extraEnv);
  for (char** e = environ; *e; ++e) {
    bool replaced = false;
    for (const std::string& x : extraEnv) replaced |= std::strncmp(*e, x.c_str(), x.find('=') + 1) == 0;
    if (!replaced) envStore.push_back(*e);
  }
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, argStore[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// A private X server that picks a free display itself; it goes when the test ends.
class VirtualDisplay {
public:
  explicit VirtualDisplay(const std::string& logFile) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid = Spawn({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, fds[1],
                logFile);
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) name = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  std::string name;

private:
  pid_t pid = -1;
};

std::string RunTool(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// The engine's top-level window and its height, from xwininfo: `0x200008 (has no name): ("quorin" "quorin")  640x500+0+0`.
bool FindEngineWindow(const std::string& display, std::string& id, int& height) {
  std::istringstream lines(RunTool("DISPLAY=" + display + " xwininfo -root -children 2>/dev/null"));
  std::string line;
  while (std::getline(lines, line)) {
    size_t start = line.find("0x"), size = line.find(")  ");
    if (line.find("(\"quorin\"") == std::string::npos || start == std::string::npos || size == std::string::npos) continue;
    int width = 0;
    if (std::sscanf(line.c_str() + size + 3, "%dx%d", &width, &height) != 2) continue;
    id = line.substr(start, line.find(' ', start) - start);
    return true;
  }
  return false;
}

using Clock = std::chrono::steady_clock;

// Polls until the text log holds the line, for at most `seconds` (a loaded machine with a cold font cache is slow).
bool WaitForLogLine(const GameFolder& game, const std::string& utf8, int seconds) {
  auto until = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < until) {
    std::istringstream log(game.ReadFile(".run/text.log"));
    for (std::string line; std::getline(log, line);) {
      if (line == utf8) return true;
    }
    ::usleep(50000);
  }
  return false;
}

int WaitForExit(pid_t engine) {
  int status = -1;
  for (int i = 0; i < 3000; ++i) {
    if (::waitpid(engine, &status, WNOHANG) == engine) return status;
    ::usleep(10000);
  }
  ::kill(engine, SIGKILL);
  ::waitpid(engine, nullptr, 0);
  return -1;
}

TEST(SystemMenuWindow, ARealRightClickOpensTheMenuAndRealClicksSaveFromIt) {
  if (!Executable("/usr/bin/Xvfb") || !Executable("/usr/bin/xwininfo") || !Executable("/usr/bin/xdotool")) {
    GTEST_SKIP() << "Xvfb, xwininfo or xdotool is not installed (tools/setup-debian installs them)";
  }
  GameFolder game;
  VirtualDisplay display(game.Path(".run/xvfb.log"));
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  game.WriteScript(Game(kMenu, "あいう@\nmov %2,1\nend\n"));
  // The event lines only hold the engine in its waits: each new wait (the menu, the slot menu, the question)
  // drops the rest of one, and the input comes from the X server.
  std::string holds;
  for (int i = 0; i < 8; ++i) holds += "wait 50000\n";
  game.WriteFile(".run/events.txt", holds);
  pid_t engine = Spawn({QUORIN_BINARY, "--events", game.Path(".run/events.txt"), "--text-log", game.Path(".run/text.log"),
                        "--dump-vars", game.Path(".run/vars.txt"), "--save-dir", game.Path(".run"), "--time-limit",
                        "100000", game.dir()},
                       {"DISPLAY=" + display.name, "XDG_RUNTIME_DIR=" + game.Path(".run"), "TMPDIR=" + game.Path(".run"),
                        "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=detect_leaks=0"},
                       -1, game.Path(".run/stderr"));
  ASSERT_GT(engine, 0);

  std::string window;
  int height = 0;
  ASSERT_TRUE(WaitForLogLine(game, "あいう@", 30)) << game.ReadFile(".run/stderr");
  ASSERT_TRUE(FindEngineWindow(display.name, window, height));
  const int bar = height - 480;  // the game picture lies under the menu bar
  ASSERT_GE(bar, 0);
  auto press = [&](int x, int y, int button) {
    ::usleep(300000);  // the engine has entered the wait the line before opened
    RunTool("DISPLAY=" + display.name + " xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
            std::to_string(y + bar) + " click " + std::to_string(button));
  };
  press(300, 300, 3);
  press(300, 198 + 28 * kSave, 1);
  ASSERT_TRUE(WaitForLogLine(game, "＜セーブ＞", 20)) << "the menu did not take the save entry\n"
                                                      << game.ReadFile(".run/text.log");
  press(300, 166 + 28 * 2, 1);
  ASSERT_TRUE(WaitForLogLine(game, "しおり３にセーブします。よろしいですか？", 20)) << game.ReadFile(".run/text.log");
  press(230, 280, 1);
  // Back in the click wait: the next click ends it and the script ends the run.
  auto until = Clock::now() + std::chrono::seconds(20);
  while (!game.Exists(".run/save3.dat") && Clock::now() < until) ::usleep(50000);
  EXPECT_TRUE(game.Exists(".run/save3.dat"));
  press(300, 100, 1);

  int status = WaitForExit(engine);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << game.ReadFile(".run/stderr");
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.ReadFile(".run/stderr");
  EXPECT_NE(game.ReadFile(".run/vars.txt").find("%2=1"), std::string::npos);
}

}  // namespace
