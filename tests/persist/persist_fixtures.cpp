// Fixtures of the persistence tests.
#include "persist_fixtures.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Builds test pictures in memory and starts the engine on test folders. A SaveGame run puts its
// save folder ahead of the caller's arguments and hands over to the game folder's own run. A
// BackgroundRun spawns the engine and keeps its pid, which the destructor uses to kill it. The
// lock probe lets a test wait until an engine holds its save folder.
extern char** environ;

namespace {

std::string Le(uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  return out;
}

}  // namespace

std::string SolidBmp(int32_t width, int32_t height, uint32_t rgb) {
  // Rows are padded to a multiple of four bytes: width 5 has 15 colour bytes, (15 + 3) / 4 * 4 =
  // 16, so one zero byte follows.
  const int32_t stride = (width * 3 + 3) / 4 * 4;
  std::string row;
  for (int32_t x = 0; x < width; ++x) {
    row += static_cast<char>(rgb & 0xff);
    row += static_cast<char>((rgb >> 8) & 0xff);
    row += static_cast<char>((rgb >> 16) & 0xff);
  }
  row.resize(static_cast<size_t>(stride), '\0');
  std::string pixels;
  for (int32_t y = 0; y < height; ++y) pixels += row;
  std::string file = "BM" + Le(54 + static_cast<uint32_t>(pixels.size()), 4) + Le(0, 4) + Le(54, 4);
  file += Le(40, 4) + Le(static_cast<uint32_t>(width), 4) + Le(static_cast<uint32_t>(height), 4) + Le(1, 2) +
          Le(24, 2) + Le(0, 4) + Le(static_cast<uint32_t>(pixels.size()), 4) + std::string(16, '\0');
  return file + pixels;
}

RunResult SaveGame::Run(const std::string& events, std::vector<std::string> extra) const {
  extra.insert(extra.begin(), {"--save-dir", saves.dir()});
  return game.Run(events, extra);
}

BackgroundRun::BackgroundRun(const GameFolder& game, const std::vector<std::string>& args) {
  std::vector<std::string> argStore = {QUORIN_BINARY};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argStore's strings, so it must not change before the spawn; envp
  // depends on envStore the same way.
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    // Inherited values are dropped so that the child finds only the ones appended below.
    if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 && std::strncmp(*e, "TMPDIR=", 7) != 0) envStore.push_back(*e);
  }
  envStore.push_back("XDG_RUNTIME_DIR=" + game.Path(".run"));
  envStore.push_back("TMPDIR=" + game.Path(".run"));
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // With pid at -1 after a failed spawn, Running returns false and Kill returns at once.
  if (posix_spawn(&pid, QUORIN_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
}

BackgroundRun::~BackgroundRun() { Kill(); }

bool BackgroundRun::Running() { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }

void BackgroundRun::Kill() {
  if (pid <= 0) return;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  pid = -1;
}

bool FolderLockHeld(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // EWOULDBLOCK means the lock is held through another open of the folder; if the try succeeds,
  // the probe itself holds the lock until the next line.
  bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  if (!held) ::flock(fd, LOCK_UN);
  ::close(fd);
  return held;
}
