// Starting other programs for shell and winexec: posix_spawn of an argument vector, never through a shell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The argument vector that opens a document, folder or address with the desktop's default handler:
// {"xdg-open", target}. A target naming an existing file or folder (any letter case, '\' separators) is passed
// as its path on disk; anything else as UTF-8. Empty (nothing to start) for an empty target and for one that
// would read as an option ('-' first) without being a file.
std::vector<std::string> ShellOpenArguments(std::string_view sjisTarget);
// A command line split into words: blanks separate words except inside double quotes, the quotes are removed,
// and a backslash escapes a quote ("\"" is a quote; "\\\"" a backslash and the end of quoting); other
// backslashes, also the second byte of a double-byte character, stay as they are. The words are UTF-8. A first
// word naming an existing file (any letter case) becomes that file's path, so it is not searched on PATH.
std::vector<std::string> CommandLineArguments(std::string_view sjisCommandLine);

// Starts argv[0] (searched on PATH when it holds no '/') with argv; the child's process id, or -1.
int32_t StartProcess(const std::vector<std::string>& argv);
// Waits up to waitMs on the real clock; true once the child has ended (it is then reaped) or cannot be waited for.
bool WaitForProcessEnd(int32_t pid, uint32_t waitMs);
// Hands a child nobody waits for to the engine, which reaps it after it ends, so it does not stay a zombie.
void DetachProcess(int32_t pid);

// The folder of the running executable (from /proc/self/exe), empty when it cannot be told.
std::string ExecutableDirectory();
