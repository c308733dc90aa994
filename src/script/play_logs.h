// The file log (resources the player has seen) and the label log (labels the play has passed).
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

struct PlayLogs {
  bool fileLogOn = false;   // `filelog`
  bool labelLogOn = false;  // `labellog`
  std::unordered_set<std::string> files;   // upper case, '\' separators
  std::unordered_set<std::string> labels;  // lower case, without '*'
};

extern PlayLogs playLogs;

// Names are compared without regard to case, with '/' taken as '\'.
bool FileLogHolds(std::string_view name);
void RecordFile(std::string_view name);
bool LabelLogHolds(std::string_view label);
void RecordLabel(std::string_view label);
