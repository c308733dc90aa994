// The file and label logs kept in memory; the files that keep them across runs are the persistence subsystem's.
#include "script/play_logs.h"

// Keeps two separate name logs, each a vector for the order and a hash set for lookup. Names are
// normalised both when added and when looked up, so "bg/a.bmp" and "BG\A.BMP" count as one.
PlayLogs playLogs;

namespace {

std::string Normalised(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c == '/') c = '\\';
    else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

}  // namespace

void AddName(NameLog& log, std::string_view name) {
  if (name.size() > kNameLogNameLimit || log.entries.size() >= kNameLogCapacity) return;
  std::string key = Normalised(name);
  // The set decides about duplicates: the vector grows only after an insertion that was new, which
  // keeps both containers at the same names.
  if (!log.index.insert(key).second) return;
  log.entries.push_back(std::move(key));
}

bool HasName(const NameLog& log, std::string_view name) { return log.index.count(Normalised(name)) != 0; }

void ClearNameLog(NameLog& log) {
  log.entries.clear();
  log.index.clear();
}

bool FileLogHolds(std::string_view name) { return HasName(playLogs.files, name); }
void RecordFile(std::string_view name) { AddName(playLogs.files, name); }
bool LabelLogHolds(std::string_view label) { return HasName(playLogs.labels, label); }
void RecordLabel(std::string_view label) { AddName(playLogs.labels, label); }
