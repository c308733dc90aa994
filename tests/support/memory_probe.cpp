// PeakMemoryGrowth: fork, read the peak resident size (VmHWM) before and after the work, report it by a pipe.
#include "support/memory_probe.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int64_t PeakResidentBytes() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  int64_t kb = -1;
  while (std::fgets(line, sizeof line, f)) {
    // The kernel gives the figure in kB: "VmHWM: 2048 kB" is read as 2048 and returned as 2097152
    // bytes.
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtoll(line + 6, nullptr, 10);
  }
  std::fclose(f);
  return kb < 0 ? -1 : kb * 1024;
}

}  // namespace

int64_t PeakMemoryGrowth(const std::function<void()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::close(fds[0]);
    // The peak never falls, so work that stays below the level already reached counts as growth 0.
    int64_t before = PeakResidentBytes();
    work();
    int64_t after = PeakResidentBytes();
    int64_t growth = before < 0 || after < 0 ? -1 : after - before;
    ssize_t written = ::write(fds[1], &growth, sizeof growth);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be flushed twice.
    _exit(written == sizeof growth ? 0 : 1);
  }
  ::close(fds[1]);
  int64_t growth = -1;
  // The parent has closed its own write end, so a child that dies early ends this read with 0
  // bytes instead of leaving it waiting.
  if (::read(fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? growth : -1;
}
