// The label index: every `*name` line of the script with the offset where execution continues.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/owned_string.h"

inline constexpr int kMaxLabels = 10000;

struct LabelEntry {
  int32_t offset;
  OwnedString name;     // lower case, without '*'
  bool logged = false;  // already handed to the label log this pass (until the log is emptied or read anew)
};

struct LabelIndex {
  std::vector<LabelEntry> entries;  // in script order
  // Names are unique, so the hash finds exactly what a search from the first entry finds.
  std::unordered_map<std::string_view, int32_t> byName;
};

extern LabelIndex labelIndex;

// What the indexer refuses, handed to a caller that wants to hear of every fault instead of the first: with it,
// a second label of a name is left out (the first one stands) and labels past the limit are still indexed.
struct LabelIndexFaults {
  void* context = nullptr;
  void (*duplicate)(void* context, std::string_view name, int32_t offset, int32_t firstOffset) = nullptr;
  void (*tooMany)(void* context, int32_t offset) = nullptr;  // once, at the first label past the limit
};

// Reports the first fault through ReportError, unless `faults` is given.
void BuildLabelIndex(const LabelIndexFaults* faults = nullptr);
// Offset of a label (any case), or -1.
int32_t FindLabel(std::string_view name);
// Moves the script cursor to the label and records it in the label log; reports a missing label.
void JumpToLabel(std::string_view name);
// Records a label line the interpreter passes in the label log.
void LogPassedLabel(std::string_view name);
// The label log was emptied or read from its file: every label reaches it again when it is next passed.
void ForgetLoggedLabels();
