// quorin-arc: list, extract and create the engine's QRA archives.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/archive_directory.h"
#include "archive/qra_writer.h"
#include "archive/resources.h"
#include "platform/codepage.h"

namespace fs = std::filesystem;

namespace {

// Dispatches the command line to listing, unpacking or packing, each of which returns the exit
// status of the process. Listing and unpacking first gather the directory into memory through a
// callback; unpacking then fetches each member by the archive's path. Names are converted in both
// directions, so a stored name carries backslashes and a disk path carries slashes. Packing holds
// all members and the finished archive in memory before it opens the output file.
const char kUsage[] =
    "usage: quorin-arc [--prefix N] list ARCHIVE\n"
    "       quorin-arc [--prefix N] extract ARCHIVE [DIR]\n"
    "       quorin-arc [--prefix N] create ARCHIVE FOLDER\n"
    "N (0 to 3) is the number of bytes before the directory: 1 for qr2, 2 for qr3, 3 for both.\n";

constexpr size_t kMaxMembers = 65535;
constexpr uint64_t kMaxArchiveBytes = 0x7FFFFFFF;  // the engine's member positions are 32-bit signed

struct Listing {
  std::vector<ArchiveDirectoryEntry> entries;
};

// The context must be the Listing that ReadListing passes along with this callback.
bool Collect(const ArchiveDirectoryEntry& entry, void* context) {
  static_cast<Listing*>(context)->entries.push_back(entry);
  return true;
}

// False means the file could not be opened, which has then already been reported, so callers just
// return 1.
bool ReadListing(const std::string& archivePath, int prefix, Listing& listing) {
  FILE* file = std::fopen(archivePath.c_str(), "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "quorin-arc: cannot open %s\n", archivePath.c_str());
    return false;
  }
  ReadArchiveDirectory(file, ArchiveFormat::qra, prefix, Collect, &listing);
  std::fclose(file);
  return true;
}

// Member names are Shift-JIS with backslashes; shown in UTF-8, and on disk with slashes.
std::string ShownName(const std::string& memberName) {
  // UTF-8 is tested first because MemberName stores a name that way when Shift-JIS cannot hold it.
  return IsValidUtf8(memberName) ? memberName : SjisToUtf8(memberName);
}

std::string DiskName(const std::string& memberName) {
  std::string name = ShownName(memberName);
  // Replaced only after the conversion: in Shift-JIS the backslash byte can be the second half of
  // a character, in UTF-8 it cannot.
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

std::string MemberName(const std::string& relativeUtf8) {
  std::string name = relativeUtf8;
  std::string sjis = Utf8ToSjis(name);
  // Shift-JIS is taken only if it converts back to the same text; otherwise the name stays UTF-8
  // and no character is lost.
  if (SjisToUtf8(sjis) == name) name = sjis;
  // This works on Shift-JIS bytes too, since the slash byte is never the second half of a
  // character there.
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

int List(const std::string& archivePath, int prefix) {
  Listing listing;
  if (!ReadListing(archivePath, prefix, listing)) return 1;
  for (const ArchiveDirectoryEntry& e : listing.entries) {
    std::printf("%s\t%u\t%u\t%u%s\n", ShownName(e.name).c_str(), e.type, e.storedLength, e.decodedLength,
                e.inBounds ? "" : "\tdamaged");
  }
  return 0;
}

// A relative path of plain components only: nothing written can land outside the target folder.
bool SafeRelativePath(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  size_t start = 0;
  // The bound includes name.size() so that a trailing slash yields one more, empty part: "a/"
  // gives "a" and then "", which is refused.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// No component of the path may be a link, so a prepared folder cannot redirect the writes.
bool NoLinksOnTheWay(const fs::path& root, const fs::path& relative) {
  fs::path at = root;
  for (const fs::path& part : relative) {
    at /= part;
    std::error_code ec;
    // symlink_status looks at the link itself, not its target. A component that does not exist yet
    // is no link and passes.
    if (fs::is_symlink(fs::symlink_status(at, ec))) return false;
  }
  return true;
}

int Extract(const std::string& archivePath, int prefix, const std::string& targetDir) {
  Listing listing;
  if (!ReadListing(archivePath, prefix, listing)) return 1;
  // A skipped or failed member sets this to 1, but the remaining members are still extracted.
  int status = 0;
  for (const ArchiveDirectoryEntry& e : listing.entries) {
    std::string name = DiskName(e.name);
    // Both tests come before any folder or file is created for the member.
    if (!SafeRelativePath(name) || !NoLinksOnTheWay(targetDir, name)) {
      std::fprintf(stderr, "quorin-arc: skipped %s: unsafe name\n", name.c_str());
      status = 1;
      continue;
    }
    if (!e.inBounds || e.type > 2) {
      std::fprintf(stderr, "quorin-arc: skipped %s: %s\n", name.c_str(), e.inBounds ? "unknown coding" : "damaged");
      status = 1;
      continue;
    }
    ArchiveMember member = MemberOfEntry(e, archivePath, prefix);
    std::string bytes;
    bool ok = e.type == 1 ? ReadStoredMember(member, bytes) : DecodeArchiveMember(member, bytes);
    if (e.type == 1) std::fprintf(stderr, "quorin-arc: %s is an SPB picture, written as stored\n", name.c_str());
    fs::path out = fs::path(targetDir) / name;
    std::error_code ec;
    // The error code is not looked at here: without its folder the file cannot be opened, and the
    // check after the write reports that.
    fs::create_directories(out.parent_path(), ec);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!ok || !file) {
      std::fprintf(stderr, "quorin-arc: cannot write %s\n", out.c_str());
      status = 1;
    }
  }
  return status;
}

int Create(const std::string& archivePath, int prefix, const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "quorin-arc: %s is not a folder\n", folder.c_str());
    return 1;
  }
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, ec)) {
    // Only regular files are taken, so an empty folder leaves no member.
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).generic_string());
  }
  // Directory iteration has no fixed order; sorting gives the same member order for the same
  // folder.
  std::sort(files.begin(), files.end());
  if (files.size() > kMaxMembers) {
    std::fprintf(stderr, "quorin-arc: %zu files, an archive holds at most %zu\n", files.size(), kMaxMembers);
    return 1;
  }
  std::vector<QraMemberSpec> members;
  uint64_t total = 0;
  for (const std::string& relative : files) {
    std::ifstream in(fs::path(folder) / relative, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    members.push_back(SmallestMember(MemberName(relative), std::move(data)));
    total += members.back().stored.size() + relative.size() + 14;
    // Tested after each member, so an oversized folder is refused before the remaining files are
    // read and before the output file is touched.
    if (total > kMaxArchiveBytes) {
      std::fprintf(stderr, "quorin-arc: the archive would pass 2 GiB\n");
      return 1;
    }
  }
  std::string archive = BuildQraArchive(members, prefix);
  // Opening truncates an existing archive, so it waits until the new one is complete in memory.
  std::ofstream out(archivePath, std::ios::binary | std::ios::trunc);
  out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
  if (!out) {
    std::fprintf(stderr, "quorin-arc: cannot write %s\n", archivePath.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  int prefix = 0;
  if (args.size() >= 2 && args[0] == "--prefix") {
    prefix = std::atoi(args[1].c_str());
    // With the option removed, the command is at args[0] whether or not a prefix was given.
    args.erase(args.begin(), args.begin() + 2);
    // An empty list matches no command below, so a prefix such as 5 ends in the usage text and
    // status 2.
    if (prefix < 0 || prefix > 3) args.clear();
  }
  if (args.size() == 2 && args[0] == "list") return List(args[1], prefix);
  if ((args.size() == 2 || args.size() == 3) && args[0] == "extract") {
    return Extract(args[1], prefix, args.size() == 3 ? args[2] : ".");
  }
  if (args.size() == 3 && args[0] == "create") return Create(args[1], prefix, args[2]);
  std::fputs(kUsage, stderr);
  return 2;
}
