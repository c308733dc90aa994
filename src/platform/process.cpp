// Child processes: argument vectors for the opener and for command lines, posix_spawn, waiting and reaping.
#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/codepage.h"
#include "platform/files.h"

// Builds argument vectors from Shift_JIS text and runs them without a shell. ShellOpenArguments
// and CommandLineArguments produce the words, StartProcess spawns them with this environment, and
// the pid it returns goes to WaitForProcessEnd or DetachProcess. Detached pids share one table
// without a lock, and the next StartProcess sweeps it.
extern char** environ;

namespace {

bool IsSjisLead(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A resolved relative path gets "./" so it can be neither an option nor a name searched on PATH.
std::string AsLocalPath(std::string path) {
  return path.empty() || path[0] == '/' || path[0] == '.' ? path : "./" + path;
}

// Children started without waiting; each start reaps those that have ended. A full table only leaves a zombie
// until the engine exits.
constexpr int kDetachedCapacity = 64;
struct DetachedChildren {
  int32_t pids[kDetachedCapacity] = {};
  int count = 0;
};
DetachedChildren detached;

void ReapDetached() {
  int kept = 0;
  for (int i = 0; i < detached.count; ++i) {
    pid_t done = ::waitpid(detached.pids[i], nullptr, WNOHANG);
    // Zero means the child is still running, so its pid moves down into the kept part; an ended
    // child or a waitpid error drops the entry.
    if (done == 0) detached.pids[kept++] = detached.pids[i];
  }
  detached.count = kept;
}

}  // namespace

std::vector<std::string> ShellOpenArguments(std::string_view sjisTarget) {
  if (sjisTarget.empty()) return {};
  std::string onDisk = ResolvePath(sjisTarget);
  if (!onDisk.empty()) return {"xdg-open", AsLocalPath(onDisk)};
  if (sjisTarget[0] == '-') return {};
  return {"xdg-open", SjisToUtf8(sjisTarget)};
}

std::vector<std::string> CommandLineArguments(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    // Both bytes go in together because the second can equal a backslash: 0x83 0x5C is one
    // character and must not start an escape.
    if (IsSjisLead(c) && i + 1 < line.size()) {
      word.append(line.substr(i, 2));
      inWord = true;
      i += 2;
    } else if (c == '\\') {
      size_t run = 0;
      while (i + run < line.size() && line[i + run] == '\\') ++run;
      i += run;
      bool beforeQuote = i < line.size() && line[i] == '"';
      // Three backslashes and a quote give one backslash and a literal quote; two give one
      // backslash and leave the quote to toggle quoting on the next pass. Without a quote after it
      // the run is kept whole.
      word.append(beforeQuote ? run / 2 : run, '\\');
      if (beforeQuote && run % 2 == 1) word.push_back('"'), ++i;
      inWord = true;
    } else if (c == '"') {
      quoted = !quoted;
      // Set for the quote itself, so that a bare pair of quotes still yields an empty word.
      inWord = true;
      ++i;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
      ++i;
    } else {
      word.push_back(c);
      inWord = true;
      ++i;
    }
  }
  if (inWord) words.push_back(word);
  for (size_t w = 0; w < words.size(); ++w) {
    std::string program = w == 0 ? ResolvePath(words[0]) : std::string();
    words[w] = program.empty() ? SjisToUtf8(words[w]) : AsLocalPath(program);
  }
  return words;
}

int32_t StartProcess(const std::vector<std::string>& argv) {
  ReapDetached();
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The pointers borrow the strings in argv, and posix_spawnp needs the closing null to find the
  // end.
  args.push_back(nullptr);
  // The child starts with no blocked signals and default handlers, whatever the engine has set up.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  int failed = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  return failed ? -1 : static_cast<int32_t>(pid);
}

bool WaitForProcessEnd(int32_t pid, uint32_t waitMs) {
  for (uint32_t waited = 0;; ++waited) {
    pid_t done = ::waitpid(pid, nullptr, WNOHANG);
    // An error other than an interruption, such as a child already reaped, also ends the wait.
    if (done == pid || (done < 0 && errno != EINTR)) return true;
    // Tested after the check, so a waitMs of 0 still looks once without sleeping, and 3 gives four
    // looks with three sleeps between them.
    if (waited >= waitMs) return false;
    timespec oneMs{0, 1000000};
    ::nanosleep(&oneMs, nullptr);
  }
}

void DetachProcess(int32_t pid) {
  if (pid > 0 && detached.count < kDetachedCapacity) detached.pids[detached.count++] = pid;
}

std::string ExecutableDirectory() {
  char path[4096];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string exe(path, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  // A slash at index 0 is kept: "/run" gives "/", while "/opt/game/run" gives "/opt/game".
  return slash == std::string::npos ? std::string() : exe.substr(0, slash == 0 ? 1 : slash);
}
