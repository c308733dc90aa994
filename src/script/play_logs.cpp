// The file and label logs kept in memory; the files that keep them across runs are written elsewhere.
#include "script/play_logs.h"

PlayLogs playLogs;

namespace {

std::string FileKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c == '/') c = '\\';
    else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

std::string LabelKey(std::string_view label) {
  std::string key(label);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace

bool FileLogHolds(std::string_view name) { return playLogs.files.count(FileKey(name)) != 0; }
void RecordFile(std::string_view name) { playLogs.files.insert(FileKey(name)); }
bool LabelLogHolds(std::string_view label) { return playLogs.labels.count(LabelKey(label)) != 0; }
void RecordLabel(std::string_view label) {
  if (playLogs.labels.size() < 100000) playLogs.labels.insert(LabelKey(label));
}
