// File names and line numbers of script offsets, for the reports that name many places (the check, the trace).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptLines {
  std::vector<int32_t> lineStarts;  // the offset of every line's first byte, ascending
  int32_t slotFirstLine[100] = {};  // index into lineStarts of each text file's first line
  std::string slotNames[100];       // "0.txt" or "00.txt" as the game folder holds it
  // The script the table was built for.
  const char* text = nullptr;
  int32_t length = -1;
  int32_t fileEnd[100] = {};
  bool fromTextFiles = false;
};

struct ScriptPlace {
  const std::string* file;
  int line;
};

// Builds the table for the script loaded now (the current directory is the game folder).
void BuildScriptLines(ScriptLines& lines);
// True when the table no longer describes the loaded script (a new pass loaded it again).
bool ScriptLinesStale(const ScriptLines& lines);
ScriptPlace LocateLine(const ScriptLines& lines, int32_t offset);
