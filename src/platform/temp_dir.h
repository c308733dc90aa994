// The engine's private temporary directory: made with mkdtemp (mode 0700), removed with its contents at exit.
#pragma once

#include <string>
#include <string_view>

// Creates the directory under $TMPDIR when that is an absolute path, else under /tmp; false when that is impossible.
bool CreateEngineTempDir();
// Removes the directory and everything left in it.
void RemoveEngineTempDir();
// The directory's path, empty before CreateEngineTempDir.
const std::string& EngineTempDir();
// Creates a new empty file inside the directory for a wanted name and returns its path. Only the last component
// of the name is used, anything that could leave the directory is replaced, and the file is created exclusively
// (O_EXCL | O_NOFOLLOW), so no link can be followed. A name already in use gets a numbered variant.
// Returns an empty string on failure.
std::string CreateTempFile(std::string_view wantedName);
// The path of a regular file (not a link) directly inside the directory under that single-component name, or an
// empty string (also for names such as "..", or with a separator).
std::string ExistingTempFile(std::string_view baseName);
