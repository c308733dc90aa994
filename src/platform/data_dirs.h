// Folders the engine keeps a player's files in: whether one can be written, making one, the user's data folder,
// and a file's modification time in local time.
#pragma once

#include <cstdint>
#include <string>

// True when the folder exists and this process may create files in it.
bool DirectoryWritable(const std::string& path);
// Creates the folder and every missing parent (mode 0755); true when it exists afterwards.
bool MakeDirectories(const std::string& path);
// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share; empty when neither is known.
std::string UserDataDirectory();
// The last component of the current directory ("/" gives "").
std::string CurrentDirectoryName();

struct LocalFileTime {
  int32_t year = 0;  // years since 1900
  int32_t month = 0;  // 1 to 12
  int32_t day = 0, hour = 0, minute = 0;
};
// The file's last modification in local time; false when the file cannot be examined.
bool FileModificationTime(const std::string& path, LocalFileTime& out);
// Removes a file; true when it is gone (also when it was not there).
bool RemoveFile(const std::string& path);
