// Files the authoring commands write: always inside the game folder (the current directory).
#pragma once

#include <string>
#include <string_view>

// The name as a script writes it ('\' or '/' between parts) as a path inside the game folder; a directory part
// that exists is taken as ResolvePath finds it. False for an absolute name or one whose ".." parts climb out of
// the folder.
bool GameFolderPath(std::string_view name, std::string& path);
// Makes a directory inside the game folder; true when it exists afterwards.
bool MakeGameFolderDirectory(std::string_view name);
