// Names of files written into the game folder, checked to stay inside it.
#include "platform/game_folder_files.h"

#include <sys/stat.h>

#include "platform/files.h"

// Turns script names into paths below the game folder and makes directories there. GameFolderPath
// counts the depth part by part, then resolves just the folder, as the last part may not exist
// yet; MakeGameFolderDirectory builds on its result.
bool GameFolderPath(std::string_view name, std::string& path) {
  std::string created = CreatedFileName(name);
  if (created.empty() || created[0] == '/') return false;
  int depth = 0;
  for (size_t pos = 0; pos <= created.size();) {
    size_t slash = created.find('/', pos);
    if (slash == std::string::npos) slash = created.size();
    std::string_view part(created.data() + pos, slash - pos);
    pos = slash + 1;
    // a/../b counts 1, 0, 1 and passes; a/../../b reaches -1 and is refused at once.
    if (part == "..") --depth;
    else if (!part.empty() && part != ".") ++depth;
    if (depth < 0) return false;
  }
  size_t lastSlash = created.rfind('/');
  if (lastSlash == std::string::npos) {
    path = created;
    return true;
  }
  std::string folder = ResolvePath(created.substr(0, lastSlash));
  path = (folder.empty() ? created.substr(0, lastSlash) : folder) + created.substr(lastSlash);
  return true;
}

bool MakeGameFolderDirectory(std::string_view name) {
  std::string path;
  if (!GameFolderPath(name, path)) return false;
  if (!ResolvePath(path).empty()) return true;
  // Creates one level, so the parent must already exist.
  return ::mkdir(path.c_str(), 0777) == 0;
}
