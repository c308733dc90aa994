// Private temporary directory for extracted archive members and other scratch files.
#include "platform/temp_dir.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string tempDirPath;

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// Keeps only a safe last component: no separators, no leading dots, no control bytes.
std::string SafeBaseName(std::string_view wanted) {
  size_t cut = wanted.find_last_of("/\\");
  std::string_view base = cut == std::string_view::npos ? wanted : wanted.substr(cut + 1);
  std::string out;
  for (char c : base) {
    unsigned char u = static_cast<unsigned char>(c);
    out += (u < 0x20 || c == '/' || c == '\\') ? '_' : c;
  }
  while (!out.empty() && out[0] == '.') out[0] = '_';
  if (out.empty()) out = "file";
  if (out.size() > 200) out.resize(200);
  return out;
}

}  // namespace

bool CreateEngineTempDir() {
  if (!tempDirPath.empty()) return true;
  // A relative $TMPDIR named a folder of the directory quorin was started in, and the engine now stands in the
  // game folder: it is not used.
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base == '/' ? base : "/tmp") + "/quorin-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return false;
  tempDirPath = pattern;
  return true;
}

void RemoveEngineTempDir() {
  if (tempDirPath.empty()) return;
  ::nftw(tempDirPath.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  tempDirPath.clear();
}

const std::string& EngineTempDir() { return tempDirPath; }

std::string CreateTempFile(std::string_view wantedName) {
  if (tempDirPath.empty() && !CreateEngineTempDir()) return {};
  std::string base = SafeBaseName(wantedName);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string name = attempt == 0 ? base : std::to_string(attempt) + "_" + base;
    std::string path = tempDirPath + "/" + name;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
  }
  return {};
}

std::string ExistingTempFile(std::string_view baseName) {
  if (tempDirPath.empty() || baseName.empty() || baseName == "." || baseName == ".." ||
      baseName.find_first_of("/\\") != std::string_view::npos || baseName.find('\0') != std::string_view::npos) {
    return {};
  }
  std::string path = tempDirPath + "/" + std::string(baseName);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return path;
}
