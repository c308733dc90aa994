// Where the files kept across runs live: the folder given on the command line, else the script's save directory
// inside the game folder, else the game folder itself; a game folder that cannot be written is replaced by a
// folder of the user's own data. Every folder in use is locked for the whole run.
#pragma once

#include <string>
#include <string_view>

inline constexpr size_t kSaveDirectoryLimit = 255;

struct SaveLocation {
  std::string overrideFolder;  // --save-dir: every file goes there, whatever the script says
  // The folder that stands for the game folder: the override, "." or the user-data folder.
  std::string baseFolder = ".";
  bool usingUserDataFolder = false;
  bool locked = false;  // the folder is this run's (files kept across runs may be written)
  // `savedir` (and the environment file's copy of it): Shift-JIS, at most 255 bytes, no trailing backslash.
  std::string saveDirectory;
  bool saveDirectorySetByScript = false;  // `savedir` ran in this pass
  // The name logs live in the game folder until `savedir` moves them into the save directory (for the run).
  bool logsInSaveDirectory = false;
};

extern SaveLocation saveLocation;

// At start, once: the folder files go to, which is locked. A second run on the same folder ends this one with
// status 3 and the start-up message.
void ChooseSaveLocation(const std::string& overrideFolder);
// The folder that stands for the game folder: the override when given; else the game folder when it can be
// written; else <dataHome>/quorin/<gameName>; "." when neither is known.
std::string BaseFolderFor(const std::string& overrideFolder, bool gameFolderWritable, const std::string& dataHome,
                          const std::string& gameName);
// `savedir` and the environment file: the save directory for slots, screenshots, globals and read flags.
void SetSaveDirectory(std::string_view directory);

// Files that live in the save directory (slot files, screenshots, the global variables and read-flag files).
// Writing: the path to write, the folder made when missing; empty when it cannot be made.
std::string SaveFileForWriting(std::string_view name);
// Reading: the existing file's path (names matched without regard to case), or empty.
std::string SaveFileForReading(std::string_view name);
// Files that live in the game folder whatever the save directory (the environment file, the logs until
// `savedir`).
std::string GameFolderFileForWriting(std::string_view name);
std::string GameFolderFileForReading(std::string_view name);
