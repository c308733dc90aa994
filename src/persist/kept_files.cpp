// The global variables, read-flag, environment and name-log files: their layouts, where they live, and SaveGlobals.
#include "persist/kept_files.h"

#include <algorithm>

#include "build_settings.h"
#include "persist/define_switches.h"
#include "persist/save_location.h"
#include "persist/state_stream.h"
#include "platform/files.h"
#include "script/labels.h"
#include "script/loader.h"
#include "script/read_flags.h"
#include "script/variables.h"

KeptFilesRead keptFilesRead;

namespace {

constexpr std::string_view kGlobalsFile = "gloval.sav";
constexpr std::string_view kReadFlagFile = "kidoku.dat";
constexpr std::string_view kEnvironmentFile = "envdata";
constexpr std::string_view kFileLogFile = "Quorflog.dat";
constexpr std::string_view kLabelLogFile = "Quorllog.dat";
// A file kept across runs larger than this cannot be one the engine wrote for any script; it is not read.
constexpr int64_t kKeptFileLimit = 64 * 1024 * 1024;

bool ReadKeptFile(const std::string& path, std::string& bytes) {
  if (path.empty()) return false;
  const int64_t size = FileSizeOf(path);
  return size >= 0 && size <= kKeptFileLimit && ReadWholeFile(path, bytes, kKeptFileLimit);
}

// A file that already holds these bytes is left as it is: most runs end with their settings and logs unchanged,
// and each write is flushed to the disk.
void WriteKeptFile(const std::string& path, std::string_view bytes) {
  if (path.empty()) return;
  std::string old;
  const bool same = FileSizeOf(path) == static_cast<int64_t>(bytes.size()) &&
                    ReadWholeFile(path, old, kKeptFileLimit) && old == bytes;
  if (same) return;
  WriteFileAtomically(path, bytes);
}

std::string LogFileForReading(std::string_view name) {
  return saveLocation.logsInSaveDirectory ? SaveFileForReading(name) : GameFolderFileForReading(name);
}

std::string LogFileForWriting(std::string_view name) {
  return saveLocation.logsInSaveDirectory ? SaveFileForWriting(name) : GameFolderFileForWriting(name);
}

int32_t GlobalBorder() { return std::clamp(globalBorder, 0, kVariableCount); }

}  // namespace

// ---- the environment

std::string EncodeEnvironment(const EnvironmentSettings& e) {
  std::string out;
  for (int32_t v : {e.fullScreen, e.sound, e.textSpeed, e.pageMode}) AppendInt(out, v);
  AppendString(out, std::string_view(e.font).substr(0, 255));
  AppendInt(out, e.cd);
  AppendString(out, std::string_view(e.cdDrive).substr(0, 11));
  for (int32_t v : {e.voiceAttenuation, e.effectAttenuation, e.musicAttenuation, e.kidokuStops, e.ducking}) {
    AppendInt(out, v);
  }
  AppendString(out, std::string_view(e.saveDirectory).substr(0, kSaveDirectoryLimit));
  AppendInt(out, e.automodeTime == 0 ? kAutomodeTimeZero : e.automodeTime);
  return out;
}

EnvironmentSettings DecodeEnvironment(std::string_view bytes) {
  EnvironmentSettings e;
  StateStream s = ReadingStream(bytes);
  int32_t* before[] = {&e.fullScreen, &e.sound, &e.textSpeed, &e.pageMode};
  int32_t* after[] = {&e.voiceAttenuation, &e.effectAttenuation, &e.musicAttenuation, &e.kidokuStops, &e.ducking};
  int32_t fields = 0;
  // Only fields the file holds whole count; the first one cut off ends the count.
  auto count = [&] {
    if (!s.ended) ++fields;
  };
  for (int32_t* v : before) TransferInt(s, *v), count();
  TransferString(s, e.font, 255), count();
  TransferInt(s, e.cd), count();
  TransferString(s, e.cdDrive, 11), count();
  for (int32_t* v : after) TransferInt(s, *v), count();
  TransferString(s, e.saveDirectory, kSaveDirectoryLimit), count();
  TransferInt(s, e.automodeTime), count();
  e.fieldsRead = fields;
  return e;
}

bool ReadEnvironmentFile(EnvironmentSettings& settings) {
  std::string bytes;
  if (!ReadKeptFile(GameFolderFileForReading(kEnvironmentFile), bytes)) return false;
  settings = DecodeEnvironment(bytes);
  return true;
}

void RestoreSaveDirectoryFromEnvironment() {
  EnvironmentSettings stored;
  if (ReadEnvironmentFile(stored) && stored.fieldsRead >= 13) SetSaveDirectory(stored.saveDirectory);
}

// ---- the global variables

std::string EncodeGlobalVariables() {
  std::string out;
  for (int32_t n = GlobalBorder(); n < kVariableCount; ++n) {
    AppendInt(out, variables.numeric[n]);
    AppendString(out, variables.text[n].view());
  }
  return out;
}

void DecodeGlobalVariables(std::string_view bytes) {
  StateStream s = ReadingStream(bytes);
  std::string text;
  for (int32_t n = GlobalBorder(); n < kVariableCount; ++n) {
    TransferInt(s, variables.numeric[n]);
    TransferString(s, text);
    variables.text[n].Assign(text);
  }
}

void ReadGlobalVariablesFile() {
  std::string bytes;
  if (!ReadKeptFile(SaveFileForReading(kGlobalsFile), bytes)) {
    ClearGlobalVariables();
    return;
  }
  DecodeGlobalVariables(bytes);
}

// ---- the read flags

void EnableReadFlagsFromFile() {
  EnableReadFlags(script.length);
  std::string bytes;
  if (!ReadKeptFile(SaveFileForReading(kReadFlagFile), bytes)) return;
  // A shorter file leaves the rest unread; bytes past the bitmap are ignored.
  std::copy_n(bytes.begin(), std::min(bytes.size(), readFlags.bits.size()), readFlags.bits.begin());
}

// ---- the name logs

std::string EncodeNameLog(const NameLog& log, uint8_t key) {
  std::string body;
  size_t written = 0;
  for (const std::string& name : log.entries) {
    std::string scrambled(name);
    for (char& c : scrambled) c = static_cast<char>(c ^ key);
    // A name whose scrambled bytes hold a double quote would end its entry early and spoil every entry after
    // it when read back: it is left out of the file.
    if (scrambled.find('"') != std::string::npos) continue;
    body += '"';
    body += scrambled;
    body += '"';
    ++written;
  }
  return std::to_string(written) + "\n" + body;
}

void DecodeNameLog(std::string_view bytes, uint8_t key, NameLog& log) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  size_t at = 0;
  while (at < bytes.size() && blank(bytes[at])) ++at;
  // The count as the decimal digits there are (at most the log's capacity); no digits read as 0.
  size_t count = 0;
  while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
    count = std::min<size_t>(count * 10 + static_cast<size_t>(bytes[at] - '0'), kNameLogCapacity);
    ++at;
  }
  while (at < bytes.size() && blank(bytes[at])) ++at;
  ClearNameLog(log);
  for (size_t i = 0; i < count; ++i) {
    // An entry without its quotes ends the log: the names read so far are kept.
    if (at >= bytes.size() || bytes[at] != '"') break;
    const size_t close = bytes.find('"', at + 1);
    if (close == std::string_view::npos) break;
    std::string name(bytes.substr(at + 1, close - at - 1));
    for (char& c : name) c = static_cast<char>(c ^ key);
    AddName(log, name);
    at = close + 1;
  }
}

namespace {

void ReadLog(NameLog& log, std::string_view fileName) {
  std::string bytes;
  if (ReadKeptFile(LogFileForReading(fileName), bytes)) DecodeNameLog(bytes, build_settings::keyDat, log);
}

}  // namespace

void ReadPlayLogFiles() {
  if (playLogs.fileLogOn) {
    ReadLog(playLogs.files, kFileLogFile);
    keptFilesRead.fileLog = true;
  }
  if (playLogs.labelLogOn) {
    ReadLog(playLogs.labels, kLabelLogFile);
    ForgetLoggedLabels();
    keptFilesRead.labelLog = true;
  }
}

void MoveLogsToSaveDirectory() {
  saveLocation.logsInSaveDirectory = true;
  ClearNameLog(playLogs.files);
  ClearNameLog(playLogs.labels);
  ForgetLoggedLabels();
}

// ---- all of them

void SaveGlobals(const EnvironmentSettings& environment) {
  // A run refused its save folder writes nothing into it.
  if (!saveLocation.locked) return;
  if (ReadFlagsEnabled()) {
    const std::string_view bits(reinterpret_cast<const char*>(readFlags.bits.data()), readFlags.bits.size());
    WriteKeptFile(SaveFileForWriting(kReadFlagFile), bits);
  }
  if (defineSwitches.globalOn) WriteKeptFile(SaveFileForWriting(kGlobalsFile), EncodeGlobalVariables());
  if (keptFilesRead.environment) {
    WriteKeptFile(GameFolderFileForWriting(kEnvironmentFile), EncodeEnvironment(environment));
  }
  if (playLogs.fileLogOn && keptFilesRead.fileLog) {
    WriteKeptFile(LogFileForWriting(kFileLogFile), EncodeNameLog(playLogs.files, build_settings::keyDat));
  }
  if (playLogs.labelLogOn && keptFilesRead.labelLog) {
    WriteKeptFile(LogFileForWriting(kLabelLogFile), EncodeNameLog(playLogs.labels, build_settings::keyDat));
  }
}
