// The CSV file: opening (from disk or an archive), field reading with double-byte awareness, line writing.
#include "app/csv_file.h"

#include "archive/resources.h"
#include "build_settings.h"
#include "platform/files.h"
#include "script/shift_jis.h"

CsvFile csvFile;

namespace {

struct CsvMode {
  const char* name;
  bool reading;
  bool scrambled;
};
const CsvMode kModes[] = {
    {"r", true, false}, {"rc", true, true}, {"w", false, false}, {"wc", false, true}};

const CsvMode* FindMode(std::string_view mode) {
  for (const CsvMode& m : kModes) {
    if (mode == m.name) return &m;
  }
  return nullptr;
}

// The stream is opened close-on-exec ("e") so programs started by winexec do not inherit it.
FILE* OpenStream(const std::string& path, bool reading) {
  if (reading) return OpenRegularFile(path);
  return path.empty() ? nullptr : std::fopen(path.c_str(), "wbe");
}

int NextByte() {
  int c = std::fgetc(csvFile.file);
  if (c == EOF) {
    csvFile.atEnd = true;
    return EOF;
  }
  return csvFile.scrambled ? (c ^ build_settings::keyDat) : c;
}

void WriteBytes(std::string_view bytes) {
  if (!csvFile.scrambled) {
    std::fwrite(bytes.data(), 1, bytes.size(), csvFile.file);
    return;
  }
  for (char b : bytes) std::fputc(static_cast<unsigned char>(b) ^ build_settings::keyDat, csvFile.file);
}

}  // namespace

std::string NameForWriting(std::string_view name) {
  std::string existing = ResolvePath(name);
  // Writing into a pipe would block the engine until something read it.
  if (!existing.empty()) return FileSizeOf(existing) >= 0 ? existing : std::string();
  std::string created = CreatedFileName(name);
  size_t slash = created.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return created;
  std::string folder = ResolvePath(std::string_view(created).substr(0, slash));
  return folder.empty() ? created : folder + created.substr(slash);
}

CsvOpenResult OpenCsvFile(std::string_view name, std::string_view modeName) {
  const CsvMode* mode = FindMode(modeName);
  if (mode == nullptr) return CsvOpenResult::UnknownMode;
  CsvFile opened;
  opened.reading = mode->reading;
  opened.scrambled = mode->scrambled;
  if (mode->reading) {
    OpenedResource resource = OpenResource(name);
    opened.name = resource.path;
    opened.temporary = resource.temporary;
  } else {
    opened.name = NameForWriting(name);
    opened.firstLine = true;
  }
  opened.file = OpenStream(opened.name, mode->reading);
  if (opened.file == nullptr) {
    if (opened.temporary) std::remove(opened.name.c_str());
    return CsvOpenResult::CannotOpen;
  }
  csvFile = std::move(opened);
  return CsvOpenResult::Opened;
}

void CloseCsvFile() {
  if (csvFile.file != nullptr) std::fclose(csvFile.file);
  if (csvFile.temporary && !csvFile.name.empty()) std::remove(csvFile.name.c_str());
  csvFile = CsvFile{};
}

void ReadCsvField(CsvFieldKind kind, std::string& field) {
  field.clear();
  if (csvFile.file == nullptr) return;
  bool full = false;  // once a byte did not fit, nothing more is kept, so the field stays a prefix
  auto keep = [&](const char* bytes, size_t n) {
    if (full || field.size() + n > kCsvFieldLimit) {
      full = true;
      return;
    }
    field.append(bytes, n);
  };
  for (;;) {
    int c = NextByte();
    if (c == EOF || c == ',' || c == '\n') return;
    char pair[2] = {static_cast<char>(c), 0};
    if (IsSjisLeadByte(static_cast<unsigned char>(c))) {
      int trail = NextByte();
      if (trail == EOF) return;  // a lead byte cut off by the end of the file is dropped
      pair[1] = static_cast<char>(trail);
      if (trail != 0) keep(pair, 2);
      continue;
    }
    if (c == '\r' || c == 0) continue;
    if (kind == CsvFieldKind::Number && (c == ' ' || c == '\t')) continue;
    keep(pair, 1);
  }
}

void WriteCsvLine(std::string_view values) {
  if (csvFile.file == nullptr) return;
  if (!csvFile.firstLine) WriteBytes("\r\n");
  csvFile.firstLine = false;
  WriteBytes(values);
}
