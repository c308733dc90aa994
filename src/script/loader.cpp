// LoadScript: assembles the script from numbered text files or descrambles a packed file, then reads the headers.
#include "script/loader.h"

#include <cstdio>
#include <cstring>

#include "build_settings.h"
#include "platform/files.h"
#include "script/cursor.h"

ScriptBuffer script;
int32_t screenWidth = 640;
int32_t screenHeight = 480;
int32_t globalBorder = 200;

namespace {

void LoadPacked(const char* name, unsigned char key) {
  script.packedName = name;
  std::string bytes;
  if (ReadWholeFile(name, bytes)) {
    for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
    script.text = std::move(bytes);
    script.text += '\n';
  }
}

// Text mode reading: CR LF becomes LF, a 0x1A byte ends the file's content. The runs between CR LF pairs are
// copied whole: a script of many megabytes loads in milliseconds.
void AppendTextFile(const std::string& content) {
  size_t end = content.find('\x1a');
  if (end == std::string::npos) end = content.size();
  size_t from = 0;
  for (size_t cr = content.find('\r'); cr < end; cr = content.find('\r', cr + 1)) {
    if (cr + 1 < end && content[cr + 1] == '\n') {
      script.text.append(content, from, cr - from);
      from = cr + 1;
    }
  }
  script.text.append(content, from, end - from);
}

void LoadTextFiles() {
  script.fromTextFiles = true;
  for (int slot = 0; slot < 100; ++slot) {
    std::string content;
    char name[16];
    std::snprintf(name, sizeof name, "%d.txt", slot);
    bool found = ReadWholeFile(name, content);
    if (!found && slot < 10) {
      std::snprintf(name, sizeof name, "0%d.txt", slot);
      found = ReadWholeFile(name, content);
    }
    if (found) AppendTextFile(content);
    script.fileEnd[slot] = static_cast<int32_t>(script.text.size());
    script.text += '\n';
  }
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

bool ReadHeaders() {
  const char* text = script.text.c_str();
  bool modeHeader = true;
  if (StartsWith(text, ";mode800")) {
    screenWidth = 800, screenHeight = 600;
  } else if (StartsWith(text, ";mode400")) {
    screenWidth = 400, screenHeight = 300;
  } else if (StartsWith(text, ";mode320")) {
    screenWidth = 320, screenHeight = 240;
  } else {
    modeHeader = false;
  }
  if (StartsWith(text, ";value")) {
    globalBorder = DecimalPrefixValue(text + 6);
  } else if (screenWidth != 640 && script.length >= 14 && StartsWith(text + 8, ",value")) {
    globalBorder = DecimalPrefixValue(text + 14);
  }
  return modeHeader;
}

}  // namespace

bool LoadScript() {
  script = ScriptBuffer{};
  bool numbered = FileExists("0.txt") || FileExists("00.txt");
  if (!numbered && FileExists("qscript.zat")) {
    LoadPacked("qscript.zat", build_settings::keyZat);
  } else if (!numbered && FileExists("qscript.dat")) {
    LoadPacked("qscript.dat", build_settings::keyDat);
  } else {
    LoadTextFiles();
  }
  script.length = static_cast<int32_t>(script.text.size());
  return ReadHeaders();
}

ScriptLocation LocateOffset(int32_t offset) {
  if (offset < 0) offset = 0;
  if (offset > script.length) offset = script.length;
  const char* text = script.text.c_str();
  if (!script.fromTextFiles) {
    int line = 1;
    for (int32_t i = 0; i < offset; ++i) line += text[i] == '\n';
    return {-1, line};
  }
  int slot = 0;
  while (slot < 99 && script.fileEnd[slot] < offset) ++slot;
  int32_t start = slot == 0 ? 0 : script.fileEnd[slot - 1] + 1;
  int line = 1;
  for (int32_t i = start; i < offset; ++i) line += text[i] == '\n';
  return {slot, line};
}
