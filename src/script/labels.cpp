// Label indexing and the one jump operation every jump of the engine goes through.
#include "script/labels.h"

#include <cstring>

#include "script/play_logs.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/interpreter.h"

LabelIndex labelIndex;

namespace {

// Lower-cases into a fixed buffer; label names are tokens, so 255 bytes always suffice for a found name.
std::string_view LowerInto(std::string_view name, char (&buffer)[kJoinedStringLimit + 1]) {
  size_t n = name.size() < sizeof buffer ? name.size() : sizeof buffer - 1;
  for (size_t i = 0; i < n; ++i) buffer[i] = LowerAscii(name[i]);
  return {buffer, n};
}

}  // namespace

void BuildLabelIndex(const LabelIndexFaults* faults) {
  ForgetResolvedStatements();  // a new script: offsets mean other statements now
  labelIndex.entries.clear();
  labelIndex.byName.clear();
  labelIndex.entries.reserve(1024);
  const char* text = ScriptText();
  // The scan ends at the first NUL, which is the buffer's end unless the script itself holds one.
  const char* end = text + std::strlen(text);
  scriptCursor = 0;
  for (;;) {
    while (text[scriptCursor] == ' ' || text[scriptCursor] == '\t' || text[scriptCursor] == '\n') ++scriptCursor;
    char c = text[scriptCursor];
    if (c == '\0') break;
    if (c != '*') {
      const void* feed = std::memchr(text + scriptCursor, '\n', static_cast<size_t>(end - (text + scriptCursor)));
      scriptCursor = static_cast<int32_t>((feed != nullptr ? static_cast<const char*>(feed) : end) - text);
      continue;
    }
    const int32_t lineStart = scriptCursor;
    StringBuffer name;
    ReadLabel(name);
    for (int i = 0; i < name.length; ++i) name.text[i] = LowerAscii(name.text[i]);
    const bool full = static_cast<int>(labelIndex.entries.size()) >= kMaxLabels;
    if (faults == nullptr && full && !labelIndex.byName.count(name.view())) {
      ReportError("エラー", "ラベルが5000を超えました。");
    }
    SkipBlanks();
    if (CursorByte() == '\n') ++scriptCursor;
    // The entry is made first, so the one lookup can key on its name: the name's bytes stay where they are when
    // the vector grows, so the view stays valid.
    labelIndex.entries.push_back({scriptCursor, OwnedString(name.view())});
    auto [same, added] = labelIndex.byName.emplace(labelIndex.entries.back().name.view(),
                                                   static_cast<int32_t>(labelIndex.entries.size() - 1));
    if (!added) {
      labelIndex.entries.pop_back();
      if (faults == nullptr) ReportErrorF("エラー", "ラベル*%sの多重定義です。", name.text);
      if (faults->duplicate != nullptr) {
        faults->duplicate(faults->context, name.view(), lineStart, labelIndex.entries[same->second].offset);
      }
      continue;
    }
    if (faults != nullptr && full && labelIndex.entries.size() == kMaxLabels + 1 && faults->tooMany != nullptr) {
      faults->tooMany(faults->context, lineStart);
    }
  }
}

namespace {

LabelEntry* FindEntry(std::string_view name) {
  char buffer[kJoinedStringLimit + 1];
  auto it = labelIndex.byName.find(LowerInto(name, buffer));
  return it == labelIndex.byName.end() ? nullptr : &labelIndex.entries[it->second];
}

// Every jump and every label line lands here, so an indexed label reaches the log only once per pass.
void LogEntry(LabelEntry& entry) {
  if (entry.logged) return;
  RecordLabel(entry.name.view());
  entry.logged = true;
}

}  // namespace

int32_t FindLabel(std::string_view name) {
  const LabelEntry* entry = FindEntry(name);
  return entry == nullptr ? -1 : entry->offset;
}

void JumpToLabel(std::string_view name) {
  LabelEntry* entry = FindEntry(name);
  if (entry == nullptr) {
    std::string given(name);
    ReportErrorF("ラベルエラー", "ラベル*%sは存在しません", given.c_str());
  }
  scriptCursor = entry->offset;
  LogEntry(*entry);
}

void ForgetLoggedLabels() {
  for (LabelEntry& entry : labelIndex.entries) entry.logged = false;
}

void LogPassedLabel(std::string_view name) {
  if (LabelEntry* entry = FindEntry(name)) {
    LogEntry(*entry);
  } else {
    RecordLabel(name);
  }
}
