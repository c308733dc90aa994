// Resource lookup and extraction into the temporary directory: QRA members, the second format, archive plug-ins.
#include "archive/resources.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "archive/archive_directory.h"
#include "archive/archive_set.h"
#include "archive/lzss.h"
#include "platform/dynamic_library.h"
#include "platform/files.h"
#include "platform/temp_dir.h"
#include "script/error.h"

namespace {

// Turns a resource name into a readable path, a yes or no, or the bytes. A loose file wins over a
// member of the same name in OpenResource, ResourceExists and ReadResourceBytes; ExtractResource
// looks in archives only. It asks the mounted QRA archives first and then the registered
// "archive|plug-in" pairs in order, until one has put a copy into the temporary directory. A pair
// that names qrunarc.dll is read by the code here, while other pairs run the plug-in's own code.
constexpr std::string_view kSecondFormatPlugin = "qrunarc.dll";

// Archive plug-in entries; every number of the plug-in interface is 32-bit.
using GetFileInfoEntry = int32_t (*)(const char* archive, int32_t length, const char* memberName, uint32_t flags,
                                     void* fileInfo);
using GetFileEntry = int32_t (*)(const char* archive, int32_t position, const char* destination, uint32_t flags,
                                 void* progress, int32_t userData);
constexpr int kFileInfoPositionOffset = 8;
constexpr size_t kFileInfoRoom = 1024;  // far more than the record, in case a plug-in writes a larger one

// The part after the last backslash or slash: "bgm\a.ogg" gives "a.ogg". A path without either
// comes back whole.
std::string_view LastComponent(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

[[noreturn]] void ReportCannotOpen(const std::string& name) {
  ReportErrorF("エラー", "%sが開けませんでした。", name.c_str());
}

// Copies in pieces of at most 64 KiB. Each read is capped at what is left, so bytes of the next
// member are not taken along: 70000 bytes need a read of 65536 and one of 4464 when both come back
// full. An early end or a short write gives false and leaves the part already written.
bool CopyBytes(FILE* from, FILE* to, uint64_t length) {
  char buffer[65536];
  while (length > 0) {
    size_t want = length < sizeof buffer ? static_cast<size_t>(length) : sizeof buffer;
    size_t got = std::fread(buffer, 1, want, from);
    if (got == 0 || std::fwrite(buffer, 1, got, to) != got) return false;
    length -= got;
  }
  return true;
}

// CreateTempFile made the file exclusively (no link followed) in the private directory; it is reopened without
// creating anything, so the write can only land in that file.
FILE* OpenCreatedTempFile(const std::string& path) {
  return path.empty() ? nullptr : std::fopen(path.c_str(), "r+b");
}

void ExtractQraMember(const std::string& request, const ArchiveMember& member, std::string& tempPath) {
  // Refused before anything is opened, so no handle or temporary file is left behind.
  if (member.type == 1) ReportCannotOpen(request);
  FILE* archive = OpenArchiveMember(member);
  // The temporary file is made only once the archive is open; a failed opening creates nothing.
  std::string path = archive == nullptr ? std::string() : CreateTempFile(LastComponent(request));
  FILE* output = OpenCreatedTempFile(path);
  // ReportCannotOpen does not return, so whichever handle did open has to be closed first.
  if (archive == nullptr || output == nullptr) {
    if (archive != nullptr) std::fclose(archive);
    if (output != nullptr) std::fclose(output);
    ReportCannotOpen(request);
  }
  // The archive already stands at the member's first byte, so both branches read straight on. A
  // type other than 0 and 2 leaves the output empty.
  if (member.type == 2) {
    LzssDecodeToFile(archive, static_cast<uint32_t>(member.storedLength), static_cast<uint32_t>(member.decodedLength),
                     output);
  } else if (member.type == 0) {
    CopyBytes(archive, output, static_cast<uint32_t>(member.decodedLength));
  }
  std::fclose(archive);
  std::fclose(output);
  tempPath = path;
}

// Passed through the directory reader's untyped context pointer. folded borrows the caller's
// string, which has to outlive the search.
struct SecondFormatSearch {
  const std::string* folded = nullptr;
  bool found = false;
  ArchiveDirectoryEntry match;
};

// Answers true for an entry it passes over and false once it has taken one. Names are compared
// byte for byte, so the wanted name must be folded beforehand. An entry that is out of bounds is
// passed over even if its name fits.
bool MatchExactly(const ArchiveDirectoryEntry& entry, void* context) {
  SecondFormatSearch& search = *static_cast<SecondFormatSearch*>(context);
  if (!entry.inBounds || entry.name != *search.folded) return true;
  search.found = true;
  search.match = entry;
  return false;
}

// False means that the archive did not open or lacks the name, and the caller tries the next
// registration. Once the member is found, a failure to create the output or to seek is an error
// for the player instead.
bool ExtractFromSecondArchive(std::string_view archiveName, const std::string& folded, std::string& tempPath) {
  std::string archivePath = ResolvePath(archiveName);
  FILE* archive = OpenRegularFile(archivePath);
  if (archive == nullptr) return false;
  SecondFormatSearch search;
  search.folded = &folded;
  ReadArchiveDirectory(archive, ArchiveFormat::second, 0, MatchExactly, &search);
  if (!search.found) {
    std::fclose(archive);
    return false;
  }
  std::string path = CreateTempFile(LastComponent(folded));
  FILE* output = OpenCreatedTempFile(path);
  if (output == nullptr || std::fseek(archive, static_cast<long>(search.match.position), SEEK_SET) != 0) {
    if (output != nullptr) std::fclose(output);
    std::fclose(archive);
    ReportCannotOpen(folded);
  }
  CopyBytes(archive, output, search.match.storedLength);
  std::fclose(output);
  std::fclose(archive);
  tempPath = path;
  return true;
}

// The plug-in writes the member into the directory under a name of its choosing; it counts as extracted only
// when a regular file of the requested base name is then there.
bool ExtractThroughPlugin(std::string_view archiveName, std::string_view pluginName, const std::string& request,
                          std::string& tempPath) {
  auto getFileInfo = reinterpret_cast<GetFileInfoEntry>(FindPluginEntry(pluginName, "GetFileInfo"));
  auto getFile = reinterpret_cast<GetFileEntry>(FindPluginEntry(pluginName, "GetFile"));
  if (getFileInfo == nullptr || getFile == nullptr || !CreateEngineTempDir()) return false;
  std::string archivePath = ResolvePath(archiveName);
  // An archive that is not found does not end the attempt: the plug-in is still asked, with the
  // path CreatedFileName gives.
  if (archivePath.empty()) archivePath = CreatedFileName(archiveName);
  alignas(8) unsigned char fileInfo[kFileInfoRoom] = {};
  if (CallPluginCode([&] { return getFileInfo(archivePath.c_str(), 0, request.c_str(), 128, fileInfo); }) != 0) {
    return false;
  }
  uint32_t position;
  // The record is a plain byte buffer, so the number is copied out of it. The buffer starts
  // zeroed, so a plug-in that reports success without filling in a position ends at the zero test
  // below.
  std::memcpy(&position, fileInfo + kFileInfoPositionOffset, sizeof position);
  if (position == 0) return false;
  std::string directory = EngineTempDir();
  auto extract = [&] {
    return getFile(archivePath.c_str(), static_cast<int32_t>(position), directory.c_str(), 0, nullptr, 0);
  };
  if (CallPluginCode(extract) != 0) return false;
  std::string path = ExistingTempFile(LastComponent(request));
  if (path.empty()) return false;
  tempPath = path;
  return true;
}

// For "data.bin|tools\qrunarc.dll" the archive is "data.bin", and the last component of the rest
// selects the built-in reader. Only that reader gets the folded name; a plug-in gets the request
// as it is. An entry without a bar is skipped.
bool ExtractFromRegisteredArchive(std::string_view registration, const std::string& request, std::string& tempPath) {
  size_t bar = registration.find('|');
  if (bar == std::string_view::npos) return false;
  std::string_view archiveName = registration.substr(0, bar);
  std::string_view pluginName = registration.substr(bar + 1);
  if (LastComponent(pluginName) == kSecondFormatPlugin) {
    return ExtractFromSecondArchive(archiveName, FoldArchiveName(request), tempPath);
  }
  return ExtractThroughPlugin(archiveName, pluginName, request, tempPath);
}

}  // namespace

// Slashes become backslashes first, the separator of stored names. The first source that delivers
// ends the search, and a QRA member that cannot be extracted is reported without trying the
// registered archives.
bool ExtractResource(std::string_view name, std::string& tempPath) {
  std::string request(name);
  for (char& c : request) {
    if (c == '/') c = '\\';
  }
  ArchiveMember member;
  if (FindInArchives(request, member)) {
    ExtractQraMember(request, member, tempPath);
    return true;
  }
  for (int i = 0; i < archiveSet.archivePluginCount; ++i) {
    if (ExtractFromRegisteredArchive(archiveSet.archivePlugins[i].view(), request, tempPath)) return true;
  }
  return false;
}

OpenedResource OpenResource(std::string_view name) {
  OpenedResource opened;
  std::string path = ResolvePath(name);
  // A size of 0 passes, so an empty loose file still counts as found.
  if (!path.empty() && FileSizeOf(path) >= 0) {
    opened.path = path;
  } else if (ExtractResource(name, opened.path)) {
    opened.temporary = true;
  }
  return opened;
}

bool ResourceExists(std::string_view name) {
  std::string path = ResolvePath(name);
  if (!path.empty() && FileSizeOf(path) >= 0) return true;
  ArchiveMember member;
  if (FindInArchives(name, member)) return true;
  std::string tempPath;
  if (!ExtractResource(name, tempPath)) return false;
  std::remove(tempPath.c_str());
  return true;
}

bool ReadResourceBytes(std::string_view name, std::string& bytes, int64_t limit) {
  std::string path = ResolvePath(name);
  if (!path.empty() && FileSizeOf(path) >= 0) return ReadWholeFile(path, bytes, limit);
  ArchiveMember member;
  if (FindInArchives(name, member)) {
    if (member.type == 1) ReportCannotOpen(std::string(name));
    // Checked before decoding, so a member over the limit is never expanded into memory.
    if (member.decodedLength > limit) return false;
    return DecodeArchiveMember(member, bytes);
  }
  std::string tempPath;
  if (!ExtractResource(name, tempPath)) return false;
  // The result is kept until the copy is deleted, so a failed or refused read leaves no temporary
  // file either.
  bool ok = ReadWholeFile(tempPath, bytes, limit);
  std::remove(tempPath.c_str());
  return ok;
}
