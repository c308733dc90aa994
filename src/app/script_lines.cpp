// The line table of the loaded script: one scan, then a binary search per offset.
#include "app/script_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "script/loader.h"

// Turns script offsets into a file name and a line number. One scan records where lines start, and
// later lookups are binary searches over that table. The table also keeps the text pointer, length
// and file ends it was built from, so a caller can test it for staleness and rebuild before
// locating anything.
void BuildScriptLines(ScriptLines& lines) {
  lines.lineStarts.clear();
  const char* text = script.text.c_str();
  const char* end = text + script.length;
  lines.lineStarts.push_back(0);
  for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))));) {
    ++p;
    lines.lineStarts.push_back(static_cast<int32_t>(p - text));
  }
  lines.text = text;
  lines.length = script.length;
  lines.fromTextFiles = script.fromTextFiles;
  std::copy(std::begin(script.fileEnd), std::end(script.fileEnd), lines.fileEnd);
  if (!script.fromTextFiles) {
    lines.slotNames[0] = script.packedName.empty() ? "qscript.dat" : script.packedName;
    return;
  }
  for (int slot = 0; slot < 100; ++slot) {
    int32_t start = slot == 0 ? 0 : script.fileEnd[slot - 1] + 1;
    lines.slotFirstLine[slot] = static_cast<int32_t>(
        std::lower_bound(lines.lineStarts.begin(), lines.lineStarts.end(), start) - lines.lineStarts.begin());
    char name[16];
    std::snprintf(name, sizeof name, "%d.txt", slot);
    if (slot < 10 && !FileExists(name)) std::snprintf(name, sizeof name, "0%d.txt", slot);
    lines.slotNames[slot] = name;
  }
}

// The old pointer is only compared, never read through. Length and file ends are compared too,
// since a reloaded script may sit at the same address.
bool ScriptLinesStale(const ScriptLines& lines) {
  return lines.text != script.text.c_str() || lines.length != script.length ||
         lines.fromTextFiles != script.fromTextFiles ||
         !std::equal(std::begin(script.fileEnd), std::end(script.fileEnd), lines.fileEnd);
}

ScriptPlace LocateLine(const ScriptLines& lines, int32_t offset) {
  offset = std::clamp(offset, 0, std::max(lines.length, 0));
  // The start at 0 keeps the index from going negative. With starts 0, 4 and 9, offset 4 gives 2 -
  // 1 = 1, the second line.
  const int32_t index = static_cast<int32_t>(
      std::upper_bound(lines.lineStarts.begin(), lines.lineStarts.end(), offset) - lines.lineStarts.begin() - 1);
  if (!lines.fromTextFiles) return {&lines.slotNames[0], index + 1};
  // The slot whose closing line feed is the first at or after the offset.
  int slot = static_cast<int>(std::lower_bound(std::begin(lines.fileEnd), std::end(lines.fileEnd), offset) -
                              std::begin(lines.fileEnd));
  if (slot > 99) slot = 99;
  return {&lines.slotNames[slot], index - lines.slotFirstLine[slot] + 1};
}
