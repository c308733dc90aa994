// Plug-in library cache over dlopen, confined to the game folder; the held error of calls into plug-in code.
#include "platform/dynamic_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/codepage.h"
#include "platform/files.h"

namespace {

struct LibrarySlot {
  std::string name;
  LibraryHandle handle = nullptr;
  bool taken = false;
};

struct LibraryCache {
  LibrarySlot slots[kLibraryCacheSlots];
};
LibraryCache libraryCache;

struct PluginCallState {
  int depth = 0;
  std::exception_ptr held;
};
PluginCallState pluginCalls;

bool EndsWithDll(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view tail = name.substr(name.size() - 4);
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return tail[0] == '.' && lower(tail[1]) == 'd' && lower(tail[2]) == 'l' && lower(tail[3]) == 'l';
}

// A relative name without "..": it cannot name a file outside the game folder by itself.
bool NameStaysInFolder(const std::string& path) {
  if (path.empty() || path[0] == '/') return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (path.compare(start, slash - start, "..") == 0) return false;
    start = slash + 1;
  }
  return true;
}

// A symbolic link inside the folder may still point out of it.
bool ResolvesInsideFolder(const std::string& path) {
  char folder[PATH_MAX], file[PATH_MAX];
  if (::realpath(".", folder) == nullptr || ::realpath(path.c_str(), file) == nullptr) return false;
  std::string prefix(folder);
  if (prefix != "/") prefix += '/';
  return std::string_view(file).substr(0, prefix.size()) == prefix;
}

// dlopen of one candidate name; on failure, `reason` says why (unless the file is simply not there).
LibraryHandle OpenLibraryFile(std::string_view name, std::string& reason) {
  std::string path = ResolvePath(name);
  if (path.empty()) return nullptr;
  // Only a regular file: dlopen would wait for ever on a named pipe of that name.
  FileProblem problem = FileProblem::None;
  int fd = OpenRegularFd(path, &problem);
  if (fd < 0) {
    reason = FileProblemText(problem);
    return nullptr;
  }
  ::close(fd);
  if (!ResolvesInsideFolder(path)) {
    reason = "the file lies outside the game folder";
    return nullptr;
  }
  // Without a slash dlopen would search the system's library paths instead of the game folder.
  if (path.find('/') == std::string::npos) path = "./" + path;
  // A library's constructors are plug-in code too.
  EnterPluginCode();
  LibraryHandle handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = ::dlerror();
    reason = error != nullptr ? error : "it cannot be loaded";
  }
  LeavePluginCode();
  return handle;
}

LibraryHandle LoadLibraryByName(std::string_view name) {
  std::string reason;
  LibraryHandle handle = nullptr;
  if (name.empty()) {
    reason = "no library name";
  } else if (!NameStaysInFolder(CreatedFileName(name))) {
    reason = "the name leaves the game folder";
  } else {
    if (EndsWithDll(name)) {
      std::string shared = std::string(name.substr(0, name.size() - 4)) + ".so";
      handle = OpenLibraryFile(shared, reason);
    }
    if (handle == nullptr) handle = OpenLibraryFile(name, reason);
    if (handle == nullptr && reason.empty()) reason = "no such file in the game folder";
  }
  if (handle == nullptr) {
    std::fprintf(stderr, "quorin: plug-in library %s not loaded: %s\n", SjisToUtf8(name).c_str(), reason.c_str());
  }
  return handle;
}

void RaiseHeldError() {
  if (!pluginCalls.held) return;
  std::exception_ptr error = std::move(pluginCalls.held);
  pluginCalls.held = nullptr;
  std::rethrow_exception(error);
}

}  // namespace

LibraryHandle FindCachedLibrary(std::string_view libraryName) {
  for (LibrarySlot& slot : libraryCache.slots) {
    if (!slot.taken) {
      slot.taken = true;
      slot.name = std::string(libraryName);
      slot.handle = LoadLibraryByName(libraryName);
      return slot.handle;
    }
    if (slot.name == libraryName) return slot.handle;
  }
  return nullptr;
}

void* FindLibraryEntry(LibraryHandle library, const char* entryName) {
  return library == nullptr ? nullptr : ::dlsym(library, entryName);
}

void* FindPluginEntry(std::string_view libraryName, const char* entryName) {
  return FindLibraryEntry(FindCachedLibrary(libraryName), entryName);
}

bool InsidePluginCode() { return pluginCalls.depth > 0; }

void HoldPluginError(std::exception_ptr error) {
  if (!pluginCalls.held) pluginCalls.held = std::move(error);
}

bool PluginErrorHeld() { return static_cast<bool>(pluginCalls.held); }

void EnterPluginCode() { ++pluginCalls.depth; }

void LeavePluginCode() {
  --pluginCalls.depth;
  RaiseHeldError();
}

void AbandonPluginCode() {
  --pluginCalls.depth;
  RaiseHeldError();
}
