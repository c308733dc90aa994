// What a fuzz target that runs whole scripts may do to the machine: write only beneath the folders it is given.
// A fuzzed script names any path in filecreate, csvopen or fileremove; the kernel's Landlock rules keep those
// writes inside the target's own folders. Header only: every .cpp of fuzz/ is a target of its own.
#pragma once

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

// Forbids creating, changing and removing files anywhere but beneath `folders` (and writing to /dev/null).
// False when the kernel has no Landlock: the caller decides whether to run anyway.
inline bool ConfineWritesTo(const std::vector<std::string>& folders) {
  long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (abi < 1) return false;
  uint64_t writes = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                    LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                    LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
                    LANDLOCK_ACCESS_FS_MAKE_SYM;
  uint64_t fileWrites = LANDLOCK_ACCESS_FS_WRITE_FILE;
#ifdef LANDLOCK_ACCESS_FS_REFER
  if (abi >= 2) writes |= LANDLOCK_ACCESS_FS_REFER;
#endif
#ifdef LANDLOCK_ACCESS_FS_TRUNCATE
  if (abi >= 3) {
    writes |= LANDLOCK_ACCESS_FS_TRUNCATE;
    fileWrites |= LANDLOCK_ACCESS_FS_TRUNCATE;
  }
#endif
  landlock_ruleset_attr ruleset{};
  ruleset.handled_access_fs = writes;
  int rulesetFd = static_cast<int>(syscall(SYS_landlock_create_ruleset, &ruleset, sizeof ruleset, 0));
  if (rulesetFd < 0) return false;
  auto allow = [&](const std::string& path, uint64_t access) {
    int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return;
    landlock_path_beneath_attr rule{};
    rule.allowed_access = access;
    rule.parent_fd = fd;
    syscall(SYS_landlock_add_rule, rulesetFd, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    ::close(fd);
  };
  for (const std::string& folder : folders) allow(folder, writes);
  allow("/dev/null", fileWrites);
  bool confined = ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                  syscall(SYS_landlock_restrict_self, rulesetFd, 0) == 0;
  ::close(rulesetFd);
  return confined;
}
