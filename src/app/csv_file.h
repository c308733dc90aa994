// The one CSV file a script reads or writes at a time, optionally scrambled with the build's file key.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Longer fields are cut to this many bytes (never inside a double-byte character); the rest of the field up to
// its comma or line end is read and dropped.
inline constexpr size_t kCsvFieldLimit = 515;

struct CsvFile {
  std::string name;  // as given to csvopen, or the temporary copy's path; empty when no file is open
  FILE* file = nullptr;
  bool reading = false;
  bool scrambled = false;  // every byte XORed with build_settings::keyDat
  bool temporary = false;  // extracted from an archive; deleted when closed
  bool firstLine = false;  // no line written yet
  bool atEnd = false;      // a read has met the end of the file
};

extern CsvFile csvFile;

enum class CsvOpenResult { Opened, UnknownMode, CannotOpen };
// Modes "r", "rc", "w", "wc". A file to read that is not on disk is extracted from the archives. The caller checks
// that no file is open.
CsvOpenResult OpenCsvFile(std::string_view name, std::string_view mode);
// Closes the file and deletes a temporary copy; does nothing when no file is open.
void CloseCsvFile();

enum class CsvFieldKind { Text, Number };
// The next field, up to a comma, a line feed or the end of the file (the comma or line feed is consumed).
// Carriage returns and NUL bytes are dropped, and for numbers also spaces and tabs; a double-byte character's
// second byte is taken without being examined.
void ReadCsvField(CsvFieldKind kind, std::string& field);
// Writes one line of already joined values; lines are separated by CR LF, the last one is not terminated.
void WriteCsvLine(std::string_view values);

// The path to write a script-named file to: an existing file (any letter case) is replaced, a new one goes into
// an existing folder of any letter case, else the name is used as given. Empty when the name exists but is no
// plain file (a folder, a pipe).
std::string NameForWriting(std::string_view name);
