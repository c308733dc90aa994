// LoadScript: assembles the script from numbered text files or descrambles a packed file, then reads the headers.
#include "script/loader.h"

#include <cstdio>
#include <cstring>

#include "build_settings.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "script/cursor.h"
#include "script/error.h"

ScriptBuffer script;
int32_t screenWidth = 640;
int32_t screenHeight = 480;
int32_t globalBorder = 200;

namespace {

const char* ProblemInWords(FileProblem problem) {
  switch (problem) {
    case FileProblem::Folder: return "フォルダです";
    case FileProblem::Pipe: return "名前付きパイプです";
    case FileProblem::Device: return "デバイスです";
    case FileProblem::NotRegular: return "普通のファイルではありません";
    case FileProblem::TooLarge: return "スクリプトが大きすぎます（1GBまで）";
    default: return "読み込めません";
  }
}

// A script file that is there but cannot be read: the game cannot start without it. The report has no script
// location, since there is no script yet.
[[noreturn]] void ReportUnreadableScript(const char* name, FileProblem problem) {
  script = ScriptBuffer{};
  std::string reason = Utf8ToSjis(ProblemInWords(problem));
  ReportErrorF("スクリプトエラー", "%sを読み込めませんでした：%s。", name, reason.c_str());
}

void LoadPacked(const char* name, unsigned char key) {
  script.packedName = name;
  FileProblem problem;
  if (!ReadWholeFile(name, script.text, kScriptSizeLimit, &problem)) ReportUnreadableScript(name, problem);
  for (char& c : script.text) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
  script.text += '\n';
}

// Text mode reading of the bytes from `from` on, in place: CR LF becomes LF, a 0x1A byte ends the file's content.
// The runs between carriage returns move as blocks: a script can be hundreds of megabytes.
void ConvertTextMode(std::string& text, size_t from) {
  size_t end = text.find('\x1a', from);
  if (end == std::string::npos) end = text.size();
  char* p = text.data();
  size_t out = from;
  for (size_t i = from; i < end;) {
    const void* cr = std::memchr(p + i, '\r', end - i);
    size_t run = (cr == nullptr ? end : static_cast<size_t>(static_cast<const char*>(cr) - p)) - i;
    if (out != i) std::memmove(p + out, p + i, run);
    out += run;
    i += run;
    if (i == end) break;
    if (i + 1 == end || p[i + 1] != '\n') p[out++] = '\r';  // a lone CR stays
    ++i;
  }
  text.resize(out);
}

// The slot's file name as it is in the folder ("7.txt", else "07.txt" for the first ten), or empty.
std::string SlotFileName(int slot) {
  std::string name = std::to_string(slot) + ".txt";
  if (FileExists(name)) return name;
  if (slot < 10 && FileExists("0" + name)) return "0" + name;
  return {};
}

void LoadTextFiles() {
  script.fromTextFiles = true;
  std::string names[100];
  int64_t total = 0;
  for (int slot = 0; slot < 100; ++slot) {
    names[slot] = SlotFileName(slot);
    int64_t size = names[slot].empty() ? 0 : FileSizeOf(names[slot]);
    if (size > 0) total += size;
  }
  // One buffer for every file, so even a script of hundreds of megabytes is read once and never copied.
  if (total <= kScriptSizeLimit) script.text.reserve(static_cast<size_t>(total) + 101);
  for (int slot = 0; slot < 100; ++slot) {
    if (!names[slot].empty()) {
      const size_t start = script.text.size();
      FileProblem problem;
      int64_t room = kScriptSizeLimit - static_cast<int64_t>(start);
      if (!AppendWholeFile(names[slot], script.text, room, &problem)) {
        ReportUnreadableScript(names[slot].c_str(), problem);
      }
      ConvertTextMode(script.text, start);
    }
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
