// The single-instance lock on Linux: flock on a lock file, released by close or by the process exit.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

int lockFd = -1;

std::string LockDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/') return runtime;
  const char* tmp = std::getenv("TMPDIR");
  if (tmp != nullptr && *tmp == '/') return tmp;
  return "/tmp";
}

}  // namespace

InstanceLockResult AcquireInstanceLock(const char* name) {
  if (lockFd >= 0) return InstanceLockResult::Acquired;
  std::string path = LockDirectory() + "/" + name;
  // O_NOFOLLOW: a link planted under the name in a shared directory is never followed.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return InstanceLockResult::Unavailable;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? InstanceLockResult::HeldByAnother : InstanceLockResult::Unavailable;
  }
  lockFd = fd;
  return InstanceLockResult::Acquired;
}

void ReleaseInstanceLock() {
  if (lockFd < 0) return;
  ::close(lockFd);
  lockFd = -1;
}
