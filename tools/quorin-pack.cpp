// quorin-pack: writes a packed script (qscript.dat / qscript.zat) from a folder of numbered text files, and back.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>

#include "build_settings.h"
#include "platform/files.h"
#include "script/loader.h"

namespace {

constexpr const char* kUsage =
    "Usage: quorin-pack pack FOLDER OUTPUT     numbered text files of FOLDER -> OUTPUT (qscript.dat or .zat)\n"
    "       quorin-pack unpack PACKED FOLDER   PACKED -> FOLDER/0.txt\n"
    "The key is chosen by the output's ending: .zat uses the qscript.zat key, anything else the .dat key.\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// The script's bytes up to the end of the last numbered file that has any: the loader closes each of the hundred
// slots with a line feed, and the empty slots after the last file would otherwise be packed as lines of their own.
std::string ScriptThroughLastFile() {
  int last = 0;
  for (int slot = 1; slot < 100; ++slot) {
    if (script.fileEnd[slot] > script.fileEnd[slot - 1] + 1) last = slot;
  }
  return script.text.substr(0, static_cast<size_t>(script.fileEnd[last]));
}

unsigned char KeyFor(const std::string& name) {
  bool zat = name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".zat") == 0;
  return zat ? build_settings::keyZat : build_settings::keyDat;
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  return std::string(::getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + path;
}

int Pack(const std::string& folder, const std::string& output) {
  std::string target = Absolute(output);
  if (::chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "quorin-pack: cannot enter %s\n", folder.c_str());
    return 1;
  }
  if (!FileExists("0.txt") && !FileExists("00.txt")) {
    std::fprintf(stderr, "quorin-pack: %s holds no 0.txt or 00.txt\n", folder.c_str());
    return 1;
  }
  LoadScript();
  // The loader adds one line feed after a packed script; the last file's closing line feed stands for it.
  std::string bytes = ScriptThroughLastFile();
  unsigned char key = KeyFor(target);
  for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
  if (!WriteFileAtomically(target, bytes)) {
    std::fprintf(stderr, "quorin-pack: cannot write %s\n", target.c_str());
    return 1;
  }
  return 0;
}

int Unpack(const std::string& packed, const std::string& folder) {
  std::string bytes;
  if (!ReadWholeFile(packed, bytes, kScriptSizeLimit)) {
    std::fprintf(stderr, "quorin-pack: cannot read %s\n", packed.c_str());
    return 1;
  }
  unsigned char key = KeyFor(packed);
  for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
  std::string target = folder + "/0.txt";
  if (!WriteFileAtomically(target, bytes)) {
    std::fprintf(stderr, "quorin-pack: cannot write %s\n", target.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 4) return Usage();
  std::string verb = argv[1];
  if (verb == "pack") return Pack(argv[2], argv[3]);
  if (verb == "unpack") return Unpack(argv[2], argv[3]);
  return Usage();
}
