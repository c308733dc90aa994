// The debug window's text, its two files and its step mode. The panel that shows the text in the game window is
// the platform's (platform/debug_panel.h).
#include "app/debug_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/run_options.h"
#include "platform/codepage.h"
#include "platform/debug_panel.h"
#include "platform/window.h"
#include "script/cursor.h"
#include "script/debug_trace.h"
#include "script/engine_hooks.h"
#include "script/loader.h"
#include "script/shift_jis.h"

DebugWindow debugWindow;

namespace {

constexpr const char* kDebugLogName = "debuglog.txt";

struct DebugFiles {
  FILE* commandLineLog = nullptr;  // --debug-log
  bool ownsCommandLineLog = false;
  std::string commandWord;         // "命令:" in Shift-JIS
  // The offsets of the loaded script's line feeds, for the place of a command: built at the first trace of a pass.
  std::vector<int32_t> lineFeeds;
  bool indexed = false;
};
DebugFiles debugFiles;

// The longest start of `bytes` within `limit` bytes that does not end inside a double-byte character.
size_t CharacterBoundary(std::string_view bytes, size_t limit) {
  size_t at = 0;
  while (at < bytes.size()) {
    size_t step = IsSjisLeadByte(bytes[at]) && at + 1 < bytes.size() ? 2 : 1;
    if (at + step > limit) break;
    at += step;
  }
  return at;
}

void IndexScriptLines() {
  if (debugFiles.indexed) return;
  debugFiles.lineFeeds.clear();
  const char* text = ScriptText();
  for (int32_t i = 0; i < script.length; ++i) {
    if (text[i] == '\n') debugFiles.lineFeeds.push_back(i);
  }
  debugFiles.indexed = true;
}

// The number of line feeds before an offset.
int32_t LineFeedsBefore(int32_t offset) {
  const std::vector<int32_t>& feeds = debugFiles.lineFeeds;
  return static_cast<int32_t>(std::lower_bound(feeds.begin(), feeds.end(), offset) - feeds.begin());
}

// "N.txt line:L " for a text-file script; a packed script has no files, so its line counts from its start.
std::string PlaceOf(int32_t offset) {
  char place[64];
  if (!script.fromTextFiles) {
    const char* packed = script.packedName.empty() ? "qscript.dat" : script.packedName.c_str();
    std::snprintf(place, sizeof place, "%s line:%d ", packed, 1 + LineFeedsBefore(offset));
    return place;
  }
  int slot = 0;
  while (slot < 99 && script.fileEnd[slot] < offset) ++slot;
  int32_t start = slot == 0 ? 0 : script.fileEnd[slot - 1] + 1;
  std::snprintf(place, sizeof place, "%d.txt line:%d ", slot, 1 + LineFeedsBefore(offset) - LineFeedsBefore(start));
  return place;
}

// The script line that holds the offset, without its line feed.
std::string_view LineAround(int32_t offset) {
  int32_t index = LineFeedsBefore(offset);
  int32_t start = index > 0 ? debugFiles.lineFeeds[static_cast<size_t>(index - 1)] + 1 : 0;
  int32_t end = index < static_cast<int32_t>(debugFiles.lineFeeds.size())
                    ? debugFiles.lineFeeds[static_cast<size_t>(index)]
                    : script.length;
  return {ScriptText() + start, static_cast<size_t>(std::max(end - start, 0))};
}

// "debuglog.txt" is opened and closed for every text, so that it is whole however the run ends.
void AppendToDebugLog(std::string_view sjis) {
  if (debugWindow.debugLogToFile == 0) return;
  FILE* file = std::fopen(kDebugLogName, "ab");
  if (file == nullptr) return;
  std::fwrite(sjis.data(), 1, sjis.size(), file);
  std::fwrite("\r\n", 1, 2, file);
  std::fclose(file);
}

std::string WithoutCarriageReturns(std::string utf8) {
  utf8.erase(std::remove(utf8.begin(), utf8.end(), '\r'), utf8.end());
  return utf8;
}

void AppendToCommandLineLog(std::string_view sjis) {
  if (debugFiles.commandLineLog == nullptr) return;
  std::string line = WithoutCarriageReturns(SjisToUtf8(sjis));
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), debugFiles.commandLineLog);
}

void ShowText() {
  if (!DebugPanelOpen()) return;
  SetDebugPanelText(WithoutCarriageReturns(
      SjisToUtf8(std::string_view(debugWindow.text, static_cast<size_t>(debugWindow.length)))));
}

// The player closed the panel: the engine forgets the window, and tracing stops until it is opened again.
bool ClosedByPlayer() {
  if (!MainWindowOpen() || DebugPanelOpen()) return false;
  debugWindow.open = false;
  debugTrace.active = false;
  return true;
}

}  // namespace

int32_t SetDebugText(char (&text)[kDebugTextCapacity], std::string_view content) {
  size_t length = CharacterBoundary(content, kDebugTextCapacity - 1);
  if (length > 0) std::memcpy(text, content.data(), length);
  text[length] = '\0';
  return static_cast<int32_t>(length);
}

int32_t AppendDebugTextLine(char (&text)[kDebugTextCapacity], int32_t length, std::string_view line) {
  std::string_view earlier(text, static_cast<size_t>(std::clamp(length, 0, kDebugTextCapacity - 1)));
  std::string joined(earlier.substr(0, CharacterBoundary(earlier, kDebugTextKept)));
  joined += "\r\n";
  joined += line;
  return SetDebugText(text, joined);
}

void OpenDebugWindow() {
  if (debugWindow.open) return;
  debugWindow.open = true;
  debugWindow.length = SetDebugText(debugWindow.text, {});
  debugTrace.active = true;
  OpenDebugPanel();
}

void OpenDebugLogOfCommandLine() {
  const std::string& path = runOptions.debugLogFile;
  if (path.empty()) return;
  if (path == "-") {
    debugFiles.commandLineLog = stdout;
  } else {
    debugFiles.commandLineLog = std::fopen(path.c_str(), "we");
    debugFiles.ownsCommandLineLog = debugFiles.commandLineLog != nullptr;
  }
  if (debugFiles.commandLineLog == nullptr) {
    std::fprintf(stderr, "quorin: cannot write the debug log %s\n", path.c_str());
    return;
  }
  std::setvbuf(debugFiles.commandLineLog, nullptr, _IOFBF, 1 << 16);
  OpenDebugWindow();
}

void CloseDebugLogOfCommandLine() {
  if (debugFiles.commandLineLog == nullptr) return;
  if (debugFiles.ownsCommandLineLog) std::fclose(debugFiles.commandLineLog);
  else std::fflush(debugFiles.commandLineLog);
  debugFiles.commandLineLog = nullptr;
  debugFiles.ownsCommandLineLog = false;
}

void TraceStatement(std::string_view commandName) {
  if (!debugWindow.open || ClosedByPlayer()) return;
  IndexScriptLines();
  if (debugFiles.commandWord.empty()) debugFiles.commandWord = Utf8ToSjis("命令:");
  std::string content = PlaceOf(scriptCursor);
  content += debugFiles.commandWord;
  content += commandName;
  content += "\r\n> ";
  content += LineAround(scriptCursor);
  debugWindow.length = SetDebugText(debugWindow.text, content);
  AppendToDebugLog(content);
  AppendToCommandLineLog(content);
  ShowText();
}

void TraceLine(std::string_view sjis) {
  if (!debugWindow.open) return;
  debugWindow.length = AppendDebugTextLine(debugWindow.text, debugWindow.length, sjis);
  AppendToDebugLog(sjis);
  AppendToCommandLineLog(sjis);
  ShowText();
}

void StopAfterTracedCommand() {
  if (!debugWindow.open || !DebugPanelStepTicked()) return;
  ShowMessageBox(Utf8ToSjis("ステップ実行"), Utf8ToSjis("ステップ実行中"), MessageBoxButtons::Ok,
                 MessageBoxIcon::Information);
}

void ResetDebugWindowForPass() {
  debugWindow.debugLogToFile = 0;
  debugFiles.indexed = false;
  debugFiles.lineFeeds.clear();
}
