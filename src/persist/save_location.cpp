// The folders of the files kept across runs, and their locks.
#include "persist/save_location.h"

#include <cstdio>

#include "platform/codepage.h"
#include "platform/data_dirs.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/window.h"
#include "script/engine_hooks.h"
#include "script/run_end.h"

// Turns bare file names into paths on disk, with this one global as the shared state.
// ChooseSaveLocation has to come first, as it settles baseFolder and takes its lock;
// SetSaveDirectory may then add a directory below it, locked as well. The four lookups at the end
// differ in the folder they start from, the save directory or baseFolder. Writing creates the
// folder, and both directions try ResolvePath first, so a file already there under another letter
// case is reused, not doubled.
SaveLocation saveLocation;

namespace {

// An absolute name ignores the folder, and "." adds no prefix: a file "a.dat" stays "a.dat" in "."
// but becomes "/s/a.dat" in "/s".
std::string Join(const std::string& folder, std::string_view name) {
  std::string file = CreatedFileName(name);
  if (!file.empty() && file[0] == '/') return file;
  if (folder.empty() || folder == ".") return file;
  return folder + "/" + file;
}

void LockOrEnd(const std::string& folder) {
  // Only a lock held by another run leaves the switch and ends this one; an unavailable lock is
  // reported and play goes on.
  switch (LockSaveLocation(folder)) {
    case InstanceLockResult::Acquired: return;
    case InstanceLockResult::Unavailable:
      std::fprintf(stderr, "quorin: cannot lock the save folder %s; running without its lock\n", folder.c_str());
      return;
    case InstanceLockResult::HeldByAnother: break;
  }
  std::fprintf(stderr, "quorin: another run is using the save folder %s\n", folder.c_str());
  ShowMessageBox(Utf8ToSjis("起動エラー"), Utf8ToSjis("同時に二つ実行しないでください"), MessageBoxButtons::Ok,
                 MessageBoxIcon::Stop);
  EndRun(kExitCannotStart);
}

// The save directory as a folder on disk: an existing folder of that name in any letter case, else the name.
std::string SaveFolder(const std::string& base) {
  if (!saveLocation.overrideFolder.empty() || saveLocation.saveDirectory.empty()) return base;
  std::string wanted = Join(base, saveLocation.saveDirectory);
  std::string found = ResolvePath(wanted);
  return found.empty() ? wanted : found;
}

// The existing file in the folder, or the path it would be created under.
std::string FileIn(const std::string& folder, std::string_view name) {
  std::string wanted = Join(folder, name);
  std::string found = ResolvePath(wanted);
  return found.empty() ? wanted : found;
}

std::string ForWriting(const std::string& folder, std::string_view name) {
  if (folder != "." && !MakeDirectories(folder)) return {};
  return FileIn(folder, name);
}

// A game folder that cannot be written is still where files a game ships with are read from.
std::string ForReading(const std::string& folder, const std::string& gameFolderEquivalent, std::string_view name) {
  std::string found = ResolvePath(Join(folder, name));
  if (found.empty() && saveLocation.usingUserDataFolder) found = ResolvePath(Join(gameFolderEquivalent, name));
  return found;
}

}  // namespace

std::string BaseFolderFor(const std::string& overrideFolder, bool gameFolderWritable, const std::string& dataHome,
                          const std::string& gameName) {
  if (!overrideFolder.empty()) return overrideFolder;
  if (gameFolderWritable || dataHome.empty() || gameName.empty()) return ".";
  return dataHome + "/quorin/" + gameName;
}

void ChooseSaveLocation(const std::string& overrideFolder) {
  saveLocation.overrideFolder = overrideFolder;
  std::string base = BaseFolderFor(overrideFolder, DirectoryWritable("."), UserDataDirectory(), CurrentDirectoryName());
  // Only the user-data folder gives way to the game folder when it cannot be made; an override
  // stays as given, so later writes fail there rather than land elsewhere.
  if (base != "." && !MakeDirectories(base) && overrideFolder.empty()) base.assign(1, '.');
  saveLocation.baseFolder = base;
  saveLocation.usingUserDataFolder = overrideFolder.empty() && base != ".";
  if (saveLocation.usingUserDataFolder) {
    std::fprintf(stderr, "quorin: the game folder cannot be written; saves are kept in %s\n", base.c_str());
  }
  LockOrEnd(base);
  saveLocation.locked = true;
}

void SetSaveDirectory(std::string_view directory) {
  std::string stored(directory.substr(0, kSaveDirectoryLimit));
  if (!stored.empty() && stored.back() == '\\') stored.pop_back();
  saveLocation.saveDirectory = stored;
  if (!saveLocation.overrideFolder.empty() || stored.empty()) return;
  std::string folder = SaveFolder(saveLocation.baseFolder);
  // Made at once so that there is a folder to lock; on failure nothing is locked here, and
  // ForWriting tries to create it again at the next write.
  if (MakeDirectories(folder)) LockOrEnd(folder);
}

std::string SaveFileForWriting(std::string_view name) {
  return ForWriting(SaveFolder(saveLocation.baseFolder), name);
}

std::string SaveFileForReading(std::string_view name) {
  // The second folder is the same save directory inside the game folder, so while saves are kept
  // in user data, a slot missing there is still found beside the game.
  return ForReading(SaveFolder(saveLocation.baseFolder), SaveFolder("."), name);
}

std::string GameFolderFileForWriting(std::string_view name) { return ForWriting(saveLocation.baseFolder, name); }

std::string GameFolderFileForReading(std::string_view name) { return ForReading(saveLocation.baseFolder, ".", name); }
