// The file log (resources the player has seen) and the label log (labels the play has passed): names in the
// order they were first added, each once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

inline constexpr size_t kNameLogCapacity = 10000;
inline constexpr size_t kNameLogNameLimit = 511;

// Names are normalised: a..z in capitals, '/' as '\', byte by byte (second bytes of double-byte characters too).
struct NameLog {
  std::vector<std::string> entries;  // in the order they were added
  std::unordered_set<std::string> index;
};

struct PlayLogs {
  bool fileLogOn = false;   // `filelog`
  bool labelLogOn = false;  // `labellog`
  NameLog files;
  NameLog labels;
};

extern PlayLogs playLogs;

// Adds a name unless the log holds it already; a full log, or a name longer than kNameLogNameLimit, adds nothing.
void AddName(NameLog& log, std::string_view name);
bool HasName(const NameLog& log, std::string_view name);
void ClearNameLog(NameLog& log);

bool FileLogHolds(std::string_view name);
void RecordFile(std::string_view name);
bool LabelLogHolds(std::string_view label);
void RecordLabel(std::string_view label);
