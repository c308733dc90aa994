// The files kept across runs besides the save slots, shared by every slot: the global variables ("gloval.sav"),
// the read flags ("kidoku.dat"), the player's settings ("envdata") and the two name logs ("Quorflog.dat",
// "Quorllog.dat"). Each is written whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/play_logs.h"

// The fields of "envdata", in the file's order, as the settings of the host stand.
struct EnvironmentSettings {
  int32_t fullScreen = 0;
  int32_t sound = 1;
  int32_t textSpeed = 1;  // 0 slow, 1 normal, 2 fast
  int32_t pageMode = 0;
  std::string font;     // Shift-JIS, at most 255 bytes
  int32_t cd = 1;
  std::string cdDrive;  // at most 11 bytes
  int32_t voiceAttenuation = 0, effectAttenuation = 0, musicAttenuation = 0;
  int32_t kidokuStops = 1;
  int32_t ducking = 0;
  std::string saveDirectory;  // at most 255 bytes
  int32_t automodeTime = 0;   // as the file has it: 0 is written as 99999
  // Reading: how many of the 14 fields the file held whole.
  int32_t fieldsRead = 0;
};

inline constexpr int32_t kEnvironmentFieldCount = 14;

// What this run has read of the files it writes back: a file is written only once the run holds its contents (an
// error in the define block must not write the default settings, or a log not yet read, over the player's files).
struct KeptFilesRead {
  bool environment = false;  // the environment file was applied (or found missing)
  bool fileLog = false;
  bool labelLog = false;
};

extern KeptFilesRead keptFilesRead;
inline constexpr int32_t kAutomodeTimeZero = 99999;

std::string EncodeEnvironment(const EnvironmentSettings& settings);
EnvironmentSettings DecodeEnvironment(std::string_view bytes);
// False when there is no environment file.
bool ReadEnvironmentFile(EnvironmentSettings& settings);

// "gloval.sav": the numeric and string variables from the global border up, each an int32 and a string.
std::string EncodeGlobalVariables();
// Items past the end of the bytes read as 0 and empty; the variables' limits are not applied.
void DecodeGlobalVariables(std::string_view bytes);
// The start of every pass: the globals from their file, or 0 and empty without one.
void ReadGlobalVariablesFile();

// `kidokuskip`: the read-flag bitmap for the script, filled from its file as far as the file goes.
void EnableReadFlagsFromFile();

// A name log file: the count in decimal and a line feed, then each name between double quotes, its bytes
// scrambled with the one-byte key.
std::string EncodeNameLog(const NameLog& log, uint8_t key);
// Replaces the log with the file's names, as far as they can be read.
void DecodeNameLog(std::string_view bytes, uint8_t key, NameLog& log);
// The start of a pass, after the define block: the logs whose switch is on, from their files.
void ReadPlayLogFiles();
// `savedir`: both logs are emptied and kept in the save directory from now on.
void MoveLogsToSaveDirectory();

// The start of every pass: the save directory the environment file remembers, before the define block runs.
void RestoreSaveDirectoryFromEnvironment();

// Writes every file kept across runs: the read flags (once enabled), the global variables (with `globalon`), the
// environment, the file log (with `filelog`) and the label log (with `labellog`). A file that cannot be written
// is skipped; the others are still written.
void SaveGlobals(const EnvironmentSettings& environment);
