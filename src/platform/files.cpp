// File lookup that lets scripts written for case-insensitive file systems find their files here.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/codepage.h"

namespace {

// Finds files whose names may differ from those on disk in letter case, separator or encoding,
// then reads or writes them. Lookup turns a script's name into a real path, trying the exact
// spelling before it scans folders one component at a time. Reading goes through that lookup and
// then through one opener that accepts regular files only and hands over a descriptor the caller
// must close. Writing takes its path as given and replaces the target by a rename. Failures come
// back as a FileProblem where the caller passes a place for one.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// stat follows links, so a link whose target is gone counts as absent, while a folder counts as
// present.
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Finds one component inside dir; empty when absent.
std::string MatchComponent(const std::string& dir, std::string_view component) {
  std::string prefix = dir.empty() ? std::string() : (dir == "/" ? dir : dir + "/");
  std::string exact = prefix + std::string(component);
  // The exact spelling wins over a scan, which matters when a folder holds two names that differ
  // only in case.
  if (Exists(exact)) return exact;
  std::string asUtf8;
  // Bytes that are not UTF-8 are taken as Shift-JIS, so a script's name can match a file stored
  // under its UTF-8 name.
  if (!IsValidUtf8(component)) asUtf8 = SjisToUtf8(component);
  if (!asUtf8.empty() && Exists(prefix + asUtf8)) return prefix + asUtf8;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    std::string_view entry(e->d_name);
    // The first match in readdir's order is taken, and that order is not sorted. Only A to Z are
    // folded; other letters must match exactly.
    if (EqualIgnoringAsciiCase(entry, component) || (!asUtf8.empty() && EqualIgnoringAsciiCase(entry, asUtf8))) {
      found = prefix + std::string(entry);
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string CreatedFileName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

std::string ResolvePath(std::string_view name) {
  if (name.empty()) return {};
  std::string path = CreatedFileName(name);
  // A path that exists as written needs no folder scan.
  if (Exists(path)) return path;
  // The path built so far. Empty stands for the current folder, which keeps relative names
  // relative. With data/bg.png on disk, "Data\BG.PNG" goes from "" to "data" to "data/bg.png".
  std::string current = path[0] == '/' ? "/" : "";
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    std::string_view component(path.data() + pos, slash - pos);
    // After the last component this is size + 1, which ends the loop.
    pos = slash + 1;
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      // Parent steps are kept in the path and not cancelled against the component before, since
      // that one may be a symbolic link.
      current = current.empty() ? ".." : current + "/..";
      continue;
    }
    current = MatchComponent(current, component);
    if (current.empty()) return {};
  }
  return current;
}

bool FileExists(std::string_view name) { return !ResolvePath(name).empty(); }

int64_t FileSizeOf(std::string_view name) {
  std::string path = ResolvePath(name);
  struct stat st;
  // -1 keeps a missing file or a folder apart from an empty file, whose size is 0.
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

const char* FileProblemText(FileProblem problem) {
  switch (problem) {
    case FileProblem::None: return "was read";
    case FileProblem::Missing: return "does not exist";
    case FileProblem::Folder: return "is a folder, not a regular file";
    case FileProblem::Pipe: return "is a named pipe, not a regular file";
    case FileProblem::Device: return "is a device, not a regular file";
    case FileProblem::NotRegular: return "is not a regular file";
    case FileProblem::TooLarge: return "is too large";
    case FileProblem::Unreadable: return "cannot be read";
  }
  return "cannot be read";
}

namespace {

FileProblem ProblemOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileProblem::None;
  if (S_ISDIR(mode)) return FileProblem::Folder;
  if (S_ISFIFO(mode)) return FileProblem::Pipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileProblem::Device;
  return FileProblem::NotRegular;
}

// The result is false in every case, so a caller can record the problem and fail in one return
// statement. A null `problem` is allowed.
bool Refuse(FileProblem found, FileProblem* problem) {
  if (problem != nullptr) *problem = found;
  return false;
}

void SayNotRead(const std::string& path, FileProblem found) {
  std::fprintf(stderr, "quorin: %s %s: not read\n", path.c_str(), FileProblemText(found));
}

}  // namespace

int OpenRegularFd(const std::string& path, FileProblem* problem) {
  if (problem != nullptr) *problem = FileProblem::None;
  struct stat st;
  // Looked at before opening, because opening some devices already does something.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    // A link to nothing is there but cannot be read.
    bool missing = path.empty() || ((errno == ENOENT || errno == ENOTDIR) && ::lstat(path.c_str(), &st) != 0);
    // No message is printed here; a missing file is reported through `problem` alone.
    Refuse(missing ? FileProblem::Missing : FileProblem::Unreadable, problem);
    return -1;
  }
  FileProblem found = ProblemOfMode(st.st_mode);
  if (found != FileProblem::None) {
    SayNotRead(path, found);
    Refuse(found, problem);
    return -1;
  }
  // Without blocking, and checked again on what was opened: the name may have been replaced by a pipe meanwhile.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Refuse(FileProblem::Unreadable, problem);
    return -1;
  }
  found = ::fstat(fd, &st) != 0 ? FileProblem::Unreadable : ProblemOfMode(st.st_mode);
  // O_NONBLOCK was wanted for the open only; it is cleared so that later reads behave as ordinary
  // ones.
  int flags = ::fcntl(fd, F_GETFL);
  if (found == FileProblem::None && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) {
    found = FileProblem::Unreadable;
  }
  if (found != FileProblem::None) {
    if (found != FileProblem::Unreadable) SayNotRead(path, found);
    ::close(fd);
    Refuse(found, problem);
    return -1;
  }
  return fd;
}

FILE* OpenRegularFile(const std::string& path, FileProblem* problem) {
  int fd = OpenRegularFd(path, problem);
  if (fd < 0) return nullptr;
  FILE* f = ::fdopen(fd, "rb");
  // On success the FILE owns the descriptor and fclose closes it; on failure it is still ours to
  // close.
  if (f == nullptr) {
    ::close(fd);
    Refuse(FileProblem::Unreadable, problem);
  }
  return f;
}

bool AppendWholeFile(std::string_view name, std::string& out, int64_t limit, FileProblem* problem) {
  std::string path = ResolvePath(name);
  if (path.empty()) return Refuse(FileProblem::Missing, problem);
  int fd = OpenRegularFd(path, problem);
  if (fd < 0) return false;
  // Bytes already in `out` are kept and do not count against the limit; any failure cuts `out`
  // back to this length.
  const size_t start = out.size();
  struct stat st;
  // If fstat fails, the size counts as 0 and the loop below gathers the file through `beyond`.
  int64_t expected = ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
  FileProblem found = expected > limit ? FileProblem::TooLarge : FileProblem::None;
  // One allocation of the size the file gives, with room for a byte the caller appends. Bytes past that size
  // (a file that grows while it is read) still count against the limit.
  if (found == FileProblem::None) {
    out.reserve(start + static_cast<size_t>(expected) + 1);
    out.resize(start + static_cast<size_t>(expected));
  }
  size_t filled = start;
  char beyond[65536];
  while (found == FileProblem::None) {
    // Reads go straight into `out` until the expected size is filled, then into `beyond`. A file
    // of 100 bytes thus takes one more read, which returns 0 and confirms the end.
    const bool inside = filled < out.size();
    ssize_t got = inside ? ::read(fd, out.data() + filled, out.size() - filled) : ::read(fd, beyond, sizeof beyond);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) found = FileProblem::Unreadable;
    if (got <= 0) break;
    // Checked before the bytes are counted: with a limit of 10 and 8 bytes read, 3 more make 11
    // and the file is refused.
    if (static_cast<int64_t>(filled - start) + got > limit) {
      found = FileProblem::TooLarge;
      break;
    }
    if (!inside) out.append(beyond, static_cast<size_t>(got));
    filled += static_cast<size_t>(got);
  }
  ::close(fd);
  if (found != FileProblem::None) {
    out.resize(start);
    if (found == FileProblem::TooLarge) {
      std::fprintf(stderr, "quorin: %s is larger than %lld bytes: not read\n", path.c_str(),
                   static_cast<long long>(limit));
    }
    return Refuse(found, problem);
  }
  out.resize(filled);  // a file that shrank meanwhile
  return true;
}

// Unlike AppendWholeFile, this drops what `out` held, so `out` is empty after a failure.
bool ReadWholeFile(std::string_view name, std::string& out, int64_t limit, FileProblem* problem) {
  out.clear();
  return AppendWholeFile(name, out, limit, problem);
}

bool WriteFileAtomically(const std::string& path, std::string_view data) {
  // The temporary file sits beside the target, so the rename stays within one file system and
  // readers find either the old contents or the whole new ones.
  std::string temporary = path + ".new";
  // O_TRUNC empties a leftover from an interrupted write, and O_NOFOLLOW makes the open fail if
  // the temporary name is a symbolic link.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      ::close(fd);
      ::unlink(temporary.c_str());
      return false;
    }
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    p += w;
    left -= static_cast<size_t>(w);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on
  // incomplete contents.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself is made durable too, so a power loss cannot bring back the old name's contents.
  size_t slash = path.rfind('/');
  // "save/a.dat" gives "save", "a.dat" gives "." and "/a.dat" gives "/".
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so a folder that cannot be opened does not turn the result
  // into a failure.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}
