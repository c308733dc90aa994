// The single-instance lock on Linux: flock on a lock file, released by close or by the process exit.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int lockFd = -1;

struct HeldFolder {
  dev_t device;
  ino_t inode;
  int fd;
};
std::vector<HeldFolder> heldFolders;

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

InstanceLockResult LockSaveLocation(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return InstanceLockResult::Unavailable;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return InstanceLockResult::Unavailable;
  }
  // The same folder reached under another name is the same lock.
  for (const HeldFolder& held : heldFolders) {
    if (held.device == st.st_dev && held.inode == st.st_ino) {
      ::close(fd);
      return InstanceLockResult::Acquired;
    }
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? InstanceLockResult::HeldByAnother : InstanceLockResult::Unavailable;
  }
  heldFolders.push_back({st.st_dev, st.st_ino, fd});
  return InstanceLockResult::Acquired;
}
