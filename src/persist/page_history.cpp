// Recording the pages the player was shown, trimming them to the bounds, and stepping to one of them.
#include "persist/page_history.h"

#include <functional>
#include <string_view>

#include "graphics/scene.h"
#include "persist/save_slots.h"
#include "persist/snapshot.h"
#include "persist/state_record.h"
#include "platform/deflate.h"
#include "text/lookback.h"

PageHistory pageHistory;

namespace {

constexpr std::string_view kScreenCopyTag = "*bgcpy";

uint64_t HashOf(std::string_view bytes) {
  uint64_t h = std::hash<std::string_view>{}(bytes);
  return h != 0 ? h : 1;  // 0 stands for no state
}

// The slot bytes of the snapshot, with the lookback as it is now (what a save made now would write).
std::string PageBytes() {
  StateSnapshot& snap = stateSnapshot;
  StateTrailer trailer;
  trailer.pages.assign(textLog.pages.begin(), textLog.pages.end());
  trailer.tags.assign(textLog.tags.begin(), textLog.tags.end());
  ScriptPositionToLineColon(snap.snapshotPosition, trailer.line, trailer.statement);
  std::string out;
  // A page is about as long as the one before: one allocation instead of a run of growing ones.
  out.reserve(pageHistory.pages.empty() ? size_t{64} << 10 : pageHistory.pages.back().size + 4096);
  StateStream s = WritingStream(out);
  TransferState(s, snap.record);
  TransferTrailer(s, trailer);
  return out;
}

uint64_t RecordHash() {
  std::string out;
  StateStream s = WritingStream(out);
  TransferState(s, stateSnapshot.record);
  return HashOf(out);
}

void DropOldest() {
  PageHistory& h = pageHistory;
  h.packedBytes -= h.pages.front().packed.size() + h.pages.front().packedScreenCopy.size();
  h.pages.pop_front();
  if (h.current > 0) --h.current;
}

void Trim() {
  PageHistory& h = pageHistory;
  while (h.pages.size() > kHistoryPages) DropOldest();
  while (h.packedBytes > kHistoryByteBudget && h.pages.size() > kHistoryKeptPages) DropOldest();
  while (h.packedBytes > kHistoryByteLimit && h.pages.size() > 1) DropOldest();
}

void AddPage(std::string&& bytes, uint64_t hash) {
  PageHistory& h = pageHistory;
  // A new page: those a step back had left ahead are another story now.
  while (!h.pages.empty() && h.current + 1 < h.pages.size()) {
    h.packedBytes -= h.pages.back().packed.size() + h.pages.back().packedScreenCopy.size();
    h.pages.pop_back();
  }
  HistoryPage page;
  page.serial = h.nextSerial++;
  page.position = stateSnapshot.snapshotPosition;
  page.hash = hash;
  page.size = bytes.size();
  page.packed = DeflateBytes(bytes);
  if (stateSnapshot.record.bgTag == kScreenCopyTag && scene.bgSurface.HasPicture()) {
    std::string bmp = scene.bgSurface.image.EncodeBmp();
    page.screenCopySize = bmp.size();
    page.packedScreenCopy = DeflateBytes(bmp);
  }
  h.packedBytes += page.packed.size() + page.packedScreenCopy.size();
  h.pages.push_back(std::move(page));
  h.current = h.pages.size() - 1;
  Trim();
}

// The index of the page with that serial, or the page count when it is no longer kept.
size_t IndexOf(uint64_t serial) {
  const PageHistory& h = pageHistory;
  for (size_t i = 0; i < h.pages.size(); ++i) {
    if (h.pages[i].serial == serial) return i;
  }
  return h.pages.size();
}

// The page a step starts from: the one asked for and not yet restored, else the one being played.
size_t StepBase() {
  const PageHistory& h = pageHistory;
  if (h.requestedSerial != 0) {
    size_t i = IndexOf(h.requestedSerial);
    if (i < h.pages.size()) return i;
  }
  return h.current;
}

// The player has left the page being played (its wait is over) for one that is not recorded yet: a step back goes
// to the page just left.
bool LeftCurrentPage() {
  const PageHistory& h = pageHistory;
  return !h.replaying && !h.pages.empty() && h.requestedSerial == 0 &&
         stateSnapshot.generation != h.recordedGeneration;
}

}  // namespace

void RecordShownPage() {
  PageHistory& h = pageHistory;
  StateSnapshot& snap = stateSnapshot;
  if (snap.snapshotPosition < 0) return;
  // A page skipped through ends before the statement that would have completed its snapshot.
  CompleteSavePoint();
  if (snap.generation == h.recordedGeneration) return;
  h.recordedGeneration = snap.generation;
  h.requestedSerial = 0;
  if (h.replaying) {
    h.replaying = false;
    if (!h.pages.empty() && h.pages[h.current].position == snap.snapshotPosition) return;
  }
  std::string bytes = PageBytes();
  const uint64_t hash = HashOf(bytes);
  // A loop that waits again and again with nothing changed (a menu of buttons) is one page.
  if (!h.pages.empty() && h.current + 1 == h.pages.size() && h.pages.back().position == snap.snapshotPosition &&
      h.pages.back().hash == hash) {
    return;
  }
  AddPage(std::move(bytes), hash);
  ++h.pagesSinceKept;
}

bool PageBeforeCurrent(uint64_t& serial) {
  const PageHistory& h = pageHistory;
  if (h.pages.empty()) return false;
  if (LeftCurrentPage()) {
    serial = h.pages[h.current].serial;
    return true;
  }
  const size_t base = StepBase();
  if (base == 0) return false;
  serial = h.pages[base - 1].serial;
  return true;
}

bool PageAfterCurrent(uint64_t& serial) {
  const PageHistory& h = pageHistory;
  if (h.pages.empty()) return false;
  const size_t base = StepBase();
  if (base + 1 >= h.pages.size()) return false;
  serial = h.pages[base + 1].serial;
  return true;
}

bool RequestStepBack() { return PageBeforeCurrent(pageHistory.requestedSerial); }

bool RequestStepForward() { return PageAfterCurrent(pageHistory.requestedSerial); }

bool RestoreRequestedPage() {
  PageHistory& h = pageHistory;
  const size_t index = IndexOf(h.requestedSerial);
  h.requestedSerial = 0;
  if (index >= h.pages.size()) return false;
  const HistoryPage& page = h.pages[index];
  std::string bytes, screenCopy;
  if (!InflateBytes(page.packed, page.size, bytes)) return false;
  if (!page.packedScreenCopy.empty() && !InflateBytes(page.packedScreenCopy, page.screenCopySize, screenCopy)) {
    screenCopy.clear();
  }
  if (LoadSlotBytes(bytes, screenCopy) != LoadResult::Loaded) return false;
  h.current = index;
  h.replaying = true;
  return true;
}

void NoteStateKept(bool loaded) {
  if (stateSnapshot.snapshotPosition < 0) return;
  pageHistory.keptRecordHash = RecordHash();
  pageHistory.pagesSinceKept = loaded ? -1 : 0;
}

void NotePlayStarted() {
  pageHistory.keptRecordHash = 0;
  pageHistory.pagesSinceKept = -1;
}

bool ProgressUnsaved() {
  if (stateSnapshot.snapshotPosition < 0 || pageHistory.pagesSinceKept <= 0) return false;
  CompleteSavePoint();
  return pageHistory.keptRecordHash == 0 || RecordHash() != pageHistory.keptRecordHash;
}

void ResetPageHistory() {
  const uint64_t serial = pageHistory.nextSerial;
  const uint64_t generation = pageHistory.recordedGeneration;
  pageHistory = PageHistory{};
  pageHistory.nextSerial = serial;
  pageHistory.recordedGeneration = generation;
}
