// Recording and committing pages of text, and reading them back.
#include "text/lookback.h"

#include <cstring>

#include "text/printer.h"
#include "text/self_voicing.h"

TextLog textLog;
LookbackSettings lookback;

namespace {

std::string_view NthMostRecent(const std::deque<OwnedString>& list, int32_t n) {
  if (list.empty()) return {};
  size_t count = list.size();
  size_t back = static_cast<size_t>(n) > count ? count : static_cast<size_t>(n);
  return list[count - back].view();
}

}  // namespace

void RecordPageText(std::string_view bytes) {
  // Self-voicing hears the page whether the log keeps it or not, but not a page laid out again.
  if (!printer.replaying) NotePrintedText(bytes);
  if (!textLog.enabled) return;
  // A full page keeps what it has: a piece that does not fit is dropped whole, never half a character.
  size_t room = static_cast<size_t>(kPageTextLimit - textLog.pageLength);
  if (bytes.size() > room) return;
  std::memcpy(textLog.pageText + textLog.pageLength, bytes.data(), bytes.size());
  textLog.pageLength += static_cast<int32_t>(bytes.size());
  textLog.pageText[textLog.pageLength] = '\0';
  textLog.committed = false;
}

void StoreTag(std::string_view text) {
  if (text.size() > 255) text = text.substr(0, 255);
  textLog.currentTag.Assign(text);
  textLog.tagPresent = true;
}

void CommitPage() {
  if (!textLog.enabled || textLog.committed) return;
  textLog.committed = true;
  textLog.pageText[textLog.pageLength] = '\0';
  if (textLog.pageLength > 0) {
    textLog.pages.emplace_back(std::string_view(textLog.pageText, static_cast<size_t>(textLog.pageLength)));
  }
  textLog.tags.emplace_back(textLog.currentTag.view());
  textLog.currentTag.Assign({});
  textLog.pageLength = 0;
  textLog.pageText[0] = '\0';
  textLog.tagPresent = false;
  // A lowered maxkaisoupage takes effect at once rather than one page per commit.
  int32_t limit = textLog.maxPages < 0 ? 0 : textLog.maxPages;
  while (static_cast<int32_t>(textLog.pages.size()) > limit) {
    textLog.pages.pop_front();
    if (!textLog.tags.empty()) textLog.tags.pop_front();
  }
}

void ClearTextLog() {
  textLog.pages.clear();
  textLog.tags.clear();
  textLog.pageLength = 0;
  textLog.pageText[0] = '\0';
  textLog.committed = false;
  CommitPage();
  textLog.currentTag.Assign({});
  textLog.tagPresent = false;
}

void ResetTextLog() {
  textLog.enabled = true;
  ClearTextLog();
}

void ResetLookbackSettings() {
  textLog.maxPages = 16;
  lookback.colour = 0xffff40;
  lookback.sound.Assign({});
  lookback.emptySound.Assign({});
  for (Surface& s : lookback.buttons) s.Release();
  lookback.buttonsLoaded = false;
  lookback.useSprites = false;
  lookback.upSprite = lookback.downSprite = 0;
  lookback.showing = false;
}

std::string_view GetPage(int32_t n) {
  if (n <= 0) return std::string_view(textLog.pageText, static_cast<size_t>(textLog.pageLength));
  return NthMostRecent(textLog.pages, n);
}

std::string_view GetTag(int32_t n) {
  if (n <= 0) return textLog.currentTag.view();
  return NthMostRecent(textLog.tags, n);
}
