// Fuzz target: a whole game run on a script made of the input. The bytes up to the last NUL become 0.txt of a game
// folder (beside the demo's pictures and sounds); the bytes after it are the events, one byte (and perhaps its
// operands) an event. The run is headless on the virtual clock, with a budget of virtual time and one of
// statements, and it runs in this process: the run's ending returns here as it returns to main.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/event_file.h"
#include "app/event_runner.h"
#include "app/run_options.h"
#include "app/startup.h"
#include "fuzz_sandbox.h"
#include "platform/clock.h"
#include "script/input.h"
#include "script/interpreter.h"
#include "script/loader.h"
#include "script/run_end.h"

namespace {

// Five seconds of virtual time hold every wait, effect and sound a short script has; 200,000 statements run in
// well under a second even instrumented.
constexpr int64_t kVirtualTimeBudgetMs = 5000;
constexpr int64_t kStatementBudget = 200000;

// The demo's folders, linked into the game folder so that pictures and sounds of real games load.
const char* const kDemoFolders[] = {"bg", "bgm", "chara", "se", "sp", "voice"};

struct Harness {
  std::string root;      // this process's own folder: the game folder, the engine's temporary files, its lock
  std::string game;
  std::string startDir;  // where the fuzzer was started: its corpus and artifacts are relative to it
};
Harness harness;

void RemoveTree(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    if (DIR* d = ::opendir(path.c_str())) {
      while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") RemoveTree(path + "/" + name);
      }
      ::closedir(d);
    }
    ::rmdir(path.c_str());
    return;
  }
  ::unlink(path.c_str());
}

bool IsDemoFolder(const std::string& name) {
  for (const char* folder : kDemoFolders) {
    if (name == folder) return true;
  }
  return false;
}

// Back to 0.txt alone beside the demo's folders: what the previous script wrote would change this one's run.
void ClearGameFolder() {
  if (DIR* d = ::opendir(harness.game.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != ".." && !IsDemoFolder(name)) RemoveTree(harness.game + "/" + name);
    }
    ::closedir(d);
  }
#ifdef QUORIN_DEMO_ASSETS
  for (const char* folder : kDemoFolders) {
    std::string link = harness.game + "/" + folder;
    struct stat st;
    if (::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) continue;
    RemoveTree(link);
    if (::symlink((std::string(QUORIN_DEMO_ASSETS) + "/" + folder).c_str(), link.c_str()) != 0) std::perror("symlink");
  }
#endif
}

void WriteGameFile(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = harness.game + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size)) __builtin_trap();
  std::fclose(f);
}

const char* const kMenuWords[] = {"SKIP",     "AUTO",      "FULL", "WINDOW", "CLICKDEF",  "CLICKPAGE",
                                  "TEXTSLOW", "TEXTFAST",  "WAVEON", "WAVEOFF", "KIDOKUON", "KIDOKUOFF",
                                  "END",      "RESET",     "TEXTSPEED", "VERSION"};

// One event a byte, by its low four bits; some take the next bytes as operands. Files are never written.
std::string EventText(const uint8_t* p, size_t n) {
  std::string out;
  size_t i = 0;
  auto next = [&]() -> unsigned { return i < n ? p[i++] : 0; };
  auto position = [&]() {
    unsigned x = next() * 640 / 256;
    unsigned y = next() * 480 / 256;
    return std::to_string(x) + " " + std::to_string(y);
  };
  while (i < n) {
    unsigned b = p[i++];
    switch (b & 15) {
      case 0: out += "click\n"; break;
      case 1: out += "click " + position() + "\n"; break;
      case 2: out += "rclick\n"; break;
      case 3: out += "key return\n"; break;
      case 4: out += "key space\n"; break;
      case 5: out += "key escape\n"; break;
      case 6: out += b & 16 ? "key up\n" : "key down\n"; break;
      case 7: out += std::string("key ") + static_cast<char>('a' + next() % 26) + "\n"; break;
      case 8: out += b & 16 ? "wheel up\n" : "wheel down\n"; break;
      case 9: out += "wait " + std::to_string(next() * 10) + "\n"; break;
      case 10: out += "after " + std::to_string(next() * 10) + " click\n"; break;
      case 11: out += b & 16 ? "hold ctrl\n" : "release ctrl\n"; break;
      case 12: out += std::string("menu ") + kMenuWords[next() & 15] + "\n"; break;
      case 13: out += b & 16 ? "answer no\n" : "answer yes\n"; break;
      case 14: out += "move " + position() + "\n"; break;
      case 15: out += b & 16 ? "quit\n" : "input fuzz\n"; break;
    }
  }
  return out;
}

// The engine's per-run records that a process normally starts with; the start-up passes reset the rest.
void StartFreshRun() {
  runOptions = RunOptions{};
  runOptions.headless = true;
  runOptions.gameDir = harness.game;
  runOptions.timeLimitMs = kVirtualTimeBudgetMs;
  SetStatementBudget(kStatementBudget);
  interpreter = InterpreterState{};
  callStack.depth = 0;
  input = InputState{};
  messageQueue.clear();
  screenWidth = 640, screenHeight = 480, globalBorder = 200;
  UseVirtualClock(true);
  SetVirtualClockLimit(static_cast<uint64_t>(kVirtualTimeBudgetMs));
}

std::string CurrentDir() {
  char cwd[PATH_MAX];
  return ::getcwd(cwd, sizeof cwd) ? cwd : "/";
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return harness.startDir;
  return path.substr(0, slash == 0 ? 1 : slash);
}

std::string Absolute(const std::string& path) {
  return path.empty() || path[0] == '/' ? path : harness.startDir + "/" + path;
}

// libFuzzer writes artifacts relative to the current directory, which is the game folder while a script runs:
// without a prefix of its own the start directory is given. The folders it may write are collected for the
// sandbox: the start directory, the corpus folders and where the artifacts go.
std::vector<std::string> PrepareArguments(int* argc, char*** argv) {
  std::vector<std::string> writable = {harness.root, harness.startDir};
  bool prefixed = false;
  for (int i = 1; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    if (arg.rfind("-artifact_prefix=", 0) == 0) {
      prefixed = true;
      writable.push_back(FolderOf(Absolute(arg.substr(17) + "x")));
    } else if (arg.rfind("-exact_artifact_path=", 0) == 0) {
      writable.push_back(FolderOf(Absolute(arg.substr(21))));
    } else if (!arg.empty() && arg[0] != '-') {
      writable.push_back(Absolute(arg));
    }
  }
  if (!prefixed) {
    static std::string prefix = "-artifact_prefix=" + harness.startDir + "/";
    static std::vector<char*> extended;
    extended.assign(*argv, *argv + *argc);
    extended.push_back(prefix.data());
    extended.push_back(nullptr);
    *argv = extended.data();
    ++*argc;
  }
  return writable;
}

// A helper process removes the folder once this one has ended, however it ends (a crash too): the sandbox keeps
// this process from removing the folder itself. It waits for the end of a pipe that only this process holds open.
void RemoveFolderWhenDone(const std::string& root) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[1]);
    char byte;
    for (;;) {
      ssize_t n = ::read(fds[0], &byte, 1);
      if (n == 0 || (n < 0 && errno != EINTR)) break;
    }
    RemoveTree(root);
    _exit(0);
  }
  ::close(fds[0]);
  ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);  // no program the sanitizers start may keep it open
}

}  // namespace

// Neither shell nor winexec starts a program from a fuzzed script.
extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
  return ENOSYS;
}
extern "C" int posix_spawn(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                           char* const[], char* const[]) {
  return ENOSYS;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  harness.startDir = CurrentDir();
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/quorin-script-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) __builtin_trap();
  harness.root = pattern;
  harness.game = harness.root + "/game";
  if (::mkdir(harness.game.c_str(), 0700) != 0) __builtin_trap();
  RemoveFolderWhenDone(harness.root);
  // The engine's temporary directory and its lock files go into this process's folder too.
  ::setenv("TMPDIR", harness.root.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", harness.root.c_str(), 1);
  std::vector<std::string> writable = PrepareArguments(argc, argv);
  if (!ConfineWritesTo(writable)) {
    std::fprintf(stderr, "script_fuzz: this kernel has no Landlock: scripts may write outside %s\n",
                 harness.root.c_str());
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t scriptSize = size;
  for (size_t i = size; i-- > 0;) {
    if (data[i] == 0) {
      scriptSize = i;
      break;
    }
  }
  ClearGameFolder();
  WriteGameFile("0.txt", data, scriptSize);
  std::string events = scriptSize < size ? EventText(data + scriptSize + 1, size - scriptSize - 1) : std::string();
  EventParseResult parsed = ParseEventText(events, "events");
  if (!parsed.error.empty()) __builtin_trap();  // every event the bytes make is one of the grammar's

  if (::chdir(harness.game.c_str()) != 0) __builtin_trap();
  StartFreshRun();
  StartEventRunner(std::move(parsed.lines));
  RunEngine();
  if (::chdir(harness.startDir.c_str()) != 0) __builtin_trap();
  return 0;
}
