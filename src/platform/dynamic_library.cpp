// Plug-in library cache over dlopen.
#include "platform/dynamic_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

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

bool EndsWithDll(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view tail = name.substr(name.size() - 4);
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return tail[0] == '.' && lower(tail[1]) == 'd' && lower(tail[2]) == 'l' && lower(tail[3]) == 'l';
}

LibraryHandle OpenLibraryFile(std::string_view name) {
  std::string path = ResolvePath(name);
  if (path.empty()) return nullptr;
  // Without a slash dlopen would search the system's library paths instead of the game folder.
  if (path.find('/') == std::string::npos) path = "./" + path;
  // Only a regular file: dlopen would wait for ever on a named pipe of that name.
  int fd = OpenRegularFd(path);
  if (fd < 0) return nullptr;
  ::close(fd);
  return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

LibraryHandle LoadLibraryByName(std::string_view name) {
  if (EndsWithDll(name)) {
    std::string shared = std::string(name.substr(0, name.size() - 4)) + ".so";
    if (LibraryHandle handle = OpenLibraryFile(shared)) return handle;
  }
  return OpenLibraryFile(name);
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
