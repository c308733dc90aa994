// Recording and committing pages of text.
#include "text/lookback.h"

#include <cstring>

TextLog textLog;

void RecordPageText(std::string_view bytes) {
  if (!textLog.enabled) return;
  size_t room = static_cast<size_t>(kPageTextLimit - textLog.pageLength);
  size_t n = bytes.size() < room ? bytes.size() : room;
  std::memcpy(textLog.pageText + textLog.pageLength, bytes.data(), n);
  textLog.pageLength += static_cast<int32_t>(n);
  textLog.pageText[textLog.pageLength] = '\0';
  textLog.committed = false;
}

void CommitPage() {
  if (!textLog.enabled || textLog.committed || textLog.pageLength == 0) {
    textLog.pageLength = 0;
    textLog.pageText[0] = '\0';
    return;
  }
  textLog.pages.emplace_back(std::string_view(textLog.pageText, static_cast<size_t>(textLog.pageLength)));
  textLog.tags.emplace_back(textLog.tagPresent ? textLog.currentTag.view() : std::string_view());
  while (static_cast<int32_t>(textLog.pages.size()) > textLog.maxPages && !textLog.pages.empty()) {
    textLog.pages.pop_front();
    textLog.tags.pop_front();
  }
  textLog.pageLength = 0;
  textLog.pageText[0] = '\0';
  textLog.committed = true;
}

void ClearTextLog() {
  textLog.pages.clear();
  textLog.tags.clear();
  textLog.pageLength = 0;
  textLog.pageText[0] = '\0';
  textLog.committed = false;
  textLog.enabled = true;
}
