// Files of the game folder: the one resolver for existing names, and safe whole-file reads and writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Finds an existing file or folder for a name written by a script: '\' is '/', each component is matched
// without regard to ASCII case, and a Shift-JIS component is tried as its bytes and as UTF-8.
// Returns the path as it exists on disk, or an empty string.
std::string ResolvePath(std::string_view name);
bool FileExists(std::string_view name);
// Size in bytes of an existing regular file, or -1.
int64_t FileSizeOf(std::string_view name);

// Why a file was not read.
enum class FileProblem : uint8_t { None, Missing, Folder, Pipe, Device, NotRegular, TooLarge, Unreadable };
// The problem in words, for the command line's messages ("is a named pipe, not a regular file").
const char* FileProblemText(FileProblem problem);

// The one way the engine opens an existing file (a path as it is on disk) for reading. Only a regular file is
// opened, after links are followed: a named pipe would block the engine for ever, a device or a folder feed it
// without end or nothing. Something else of that name is refused with a line on stderr saying what it is.
// Returns -1 or nullptr when it is not opened; `problem` (when given) says why.
int OpenRegularFd(const std::string& path, FileProblem* problem = nullptr);
FILE* OpenRegularFile(const std::string& path, FileProblem* problem = nullptr);
// Reads the whole file found by ResolvePath, at most `limit` bytes: a larger one is refused (with a line on
// stderr), and the limit holds while reading too, whatever the size said. False when it is missing, not a
// regular file, too large or unreadable; `problem` says which.
bool ReadWholeFile(std::string_view name, std::string& out, int64_t limit, FileProblem* problem = nullptr);
// The same, appending to out (which keeps what it held when the read fails).
bool AppendWholeFile(std::string_view name, std::string& out, int64_t limit, FileProblem* problem = nullptr);
// A name for a file the engine creates: '\' becomes '/', nothing else changes.
std::string CreatedFileName(std::string_view name);
// Writes a new file beside the target and renames it over, so a crash leaves the old file whole.
bool WriteFileAtomically(const std::string& path, std::string_view data);
