// Files of the game folder: the one resolver for existing names, and safe whole-file reads and writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Finds an existing file or folder for a name written by a script: '\' is '/', each component is matched
// without regard to ASCII case, and a Shift-JIS component is tried as its bytes and as UTF-8.
// Returns the path as it exists on disk, or an empty string.
std::string ResolvePath(std::string_view name);
bool FileExists(std::string_view name);
// Size in bytes of an existing regular file, or -1.
int64_t FileSizeOf(std::string_view name);
// Reads the whole file found by ResolvePath; false when it is missing or unreadable.
bool ReadWholeFile(std::string_view name, std::string& out);
// A name for a file the engine creates: '\' becomes '/', nothing else changes.
std::string CreatedFileName(std::string_view name);
// Writes a new file beside the target and renames it over, so a crash leaves the old file whole.
bool WriteFileAtomically(const std::string& path, std::string_view data);
