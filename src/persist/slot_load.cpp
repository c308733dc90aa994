// LoadSlot: a slot file read and checked whole, its pictures prepared aside, and only then the game put back
// where it was saved. A file that cannot be such a slot is refused with a message and the game goes on.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/mix_channels.h"
#include "audio/sound_system.h"
#include "graphics/composition.h"
#include "graphics/dirty_rect.h"
#include "graphics/effects.h"
#include "graphics/image_loader.h"
#include "graphics/scene.h"
#include "graphics/window_layer.h"
#include "interaction/buttons.h"
#include "persist/page_history.h"
#include "persist/save_location.h"
#include "persist/save_slots.h"
#include "persist/snapshot.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "script/cursor.h"
#include "script/engine_hooks.h"
#include "script/error.h"
#include "script/interpreter.h"
#include "script/loader.h"
#include "script/right_click.h"
#include "script/variables.h"
#include "text/click_cursor.h"
#include "text/lookback.h"
#include "text/message_window.h"
#include "text/printer.h"

namespace {

constexpr std::string_view kScreenCopyTag = "*bgcpy";

// Why a slot is refused: the message the player sees (UTF-8 engine texts).
struct Refusal {
  std::string titleSjis;
  std::string textSjis;
};

Refusal BrokenSaveData() { return {Utf8ToSjis("エラー"), Utf8ToSjis("セーブデータが壊れています。")}; }

// Everything a load gives back, read and checked before any of it is applied.
struct StagedLoad {
  StateRecord record;
  StateTrailer trailer;
  int32_t cursor = 0;
  Surface background;
  Surface standing[kStandingCount];
  std::unique_ptr<Surface[]> sprites = std::make_unique<Surface[]>(kSpriteCount);
  std::unique_ptr<Surface[]> sprites2 = std::make_unique<Surface[]>(kSprite2Count);
  Surface frame;
  Surface buttonPicture;
  std::string screenCopyBmp;  // the slot's screenshot file, or the history page's picture
  // Pictures the scene already showed, taken over (staged, live) instead of read again; handed back on refusal.
  std::vector<std::pair<Surface*, Surface*>> takenOver;
};

size_t DeclaredArrayElements() {
  size_t total = 0;
  for (const ArrayRecord& a : variables.arrays) total += a.data.size();
  return total;
}

// A position followed by nothing but blank lines (the empty file slots every script ends with) has nothing left to
// run but the end of the script.
bool OnlyBlankLinesFollow(int32_t offset) {
  const char* text = ScriptText();
  for (int32_t i = offset; i < script.length; ++i) {
    if (text[i] != '\n' && text[i] != '\r' && text[i] != ' ' && text[i] != '\t') return false;
  }
  return true;
}

// The call stack as the interpreter reads it, from the top: a return offset, or a `for` frame whose last entry
// is its body negated. Every offset it would jump to must lie inside the script.
bool CallStackFits(const std::vector<int32_t>& stack) {
  int64_t top = static_cast<int64_t>(stack.size()) - 1;
  while (top >= 0) {
    const int32_t entry = stack[static_cast<size_t>(top)];
    if (entry > 0) {
      if (entry > script.length) return false;
      --top;
      continue;
    }
    // A frame cut short at the bottom is the interpreter's to refuse when it gets there.
    if (top < 3) return true;
    const int32_t variable = stack[static_cast<size_t>(top - 3)];
    if (-int64_t{entry} > script.length || variable < 0 || variable >= kVariableCount) return false;
    top -= 4;
  }
  return true;
}

// The window's font as the record has it, while text pictures among the slot's tags are drawn; put back after.
class RecordWindowFont {
public:
  explicit RecordWindowFont(const StateRecord& r) {
    const int32_t fromRecord[kFields] = {r.fontWidth, r.fontHeight, r.pitchX, r.bold, r.shadow};
    for (int i = 0; i < kFields; ++i) saved[i] = *Field(i), *Field(i) = fromRecord[i];
  }
  ~RecordWindowFont() {
    for (int i = 0; i < kFields; ++i) *Field(i) = saved[i];
  }
  RecordWindowFont(const RecordWindowFont&) = delete;
  RecordWindowFont& operator=(const RecordWindowFont&) = delete;

private:
  static constexpr int kFields = 5;
  static int32_t* Field(int i) {
    MessageWindow& w = messageWindow;
    int32_t* fields[kFields] = {&w.fontWidth, &w.fontHeight, &w.cellWidth, &w.bold, &w.shadow};
    return fields[i];
  }
  int32_t saved[kFields] = {};
};

// A screen copy comes back from the slot's screenshot picture; without one the background is black.
void LoadScreenCopy(Surface& bg, std::string_view bmp) {
  Surface copy;
  if (!bmp.empty()) {
    DibImage picture;
    picture.LoadMemory(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size());
    copy.TakePicture(std::move(picture));
  }
  bg.Reset();
  bg.Create(screenWidth, screenHeight);
  if (copy.HasPicture()) {
    bg.Blit(screenWidth / 2 - copy.image.width / 2, screenHeight / 2 - copy.image.height / 2, copy.image.width,
            copy.image.height, copy, 0, 0);
  }
  bg.transparencyMode = kTransparencyCopy;
}

void StageBackground(StagedLoad& staged) {
  const std::string& tag = staged.record.bgTag;
  Surface& bg = staged.background;
  if (tag == kScreenCopyTag) {
    LoadScreenCopy(bg, staged.screenCopyBmp);
  } else if (!tag.empty() && tag[0] == '#') {
    MakeColourBackground(bg, ParseColor(tag.c_str() + 1));
  } else if (tag == "black" || tag == "white") {
    MakeColourBackground(bg, tag == "white" ? 0xffffff : 0);
  } else if (tag.empty()) {
    MakeColourBackground(bg, 0);
  } else {
    LoadBackgroundPicture(bg, tag);
  }
}

// A slot that shows the same picture as now takes it over instead of reading it again.
void StagePicture(StagedLoad& load, Surface& staged, Surface& live, const std::string& tag) {
  if (tag.empty()) return;
  if (live.HasPicture() && live.Tag() == tag) {
    staged.Swap(live);
    load.takenOver.emplace_back(&staged, &live);
    return;
  }
  LoadImage(staged, tag);
}

// Every picture of the slot, loaded into the staged surfaces. A picture that cannot be loaded reports its error
// here, before anything of the game has changed. Pictures taken over from the scene are handed back on failure.
void StagePictures(StagedLoad& staged) {
  const StateRecord& r = staged.record;
  RecordWindowFont font(r);
  StageBackground(staged);
  for (int k = 0; k < kStandingCount; ++k) {
    StagePicture(staged, staged.standing[k], scene.standing[k].surface, r.standTag[k]);
  }
  for (int n = 0; n < kSpriteCount; ++n) {
    StagePicture(staged, staged.sprites[n], scene.sprites[n].surface, r.sprites[n].tag);
  }
  for (int n = 0; n < kSprite2Count; ++n) {
    StagePicture(staged, staged.sprites2[n], scene.sprites2[n].surface, r.sprites2[n].tag);
  }
  if (r.windowColour == -1) StagePicture(staged, staged.frame, framePicture, r.framePictureTag);
  StagePicture(staged, staged.buttonPicture, buttonPicture, r.buttonPictureTag);
  // The cursors are the text subsystem's to load; they are tried here so that a bad tag is found before the game
  // changes.
  for (int n = 0; n < 2; ++n) {
    if (r.cursorTag[n].empty()) continue;
    Surface trial;
    LoadImage(trial, r.cursorTag[n]);
  }
}

void HandBackPictures(StagedLoad& staged) {
  for (auto [stagedSurface, live] : staged.takenOver) live->Swap(*stagedSurface);
  staged.takenOver.clear();
}

// ---- applying a staged load

void StopSoundForLoad() {
  SoundSystem& s = soundSystem;
  const int32_t fadeOut = s.fadeOutMs, cdFadeOut = s.cdFadeOutMs;
  s.fadeOutMs = s.cdFadeOutMs = 0;
  StopAllSound(false);
  StopCd();
  StopWave();
  StopLoopingChannels();
  s.fadeOutMs = fadeOut;
  s.cdFadeOutMs = cdFadeOut;
}

void ApplyLookback(const StagedLoad& staged) {
  TextLog& log = textLog;
  log.pages.clear();
  log.tags.clear();
  log.pageLength = 0;
  log.pageText[0] = '\0';
  log.currentTag.Assign({});
  log.tagPresent = false;
  const size_t keep = static_cast<size_t>(std::max(log.maxPages, 0));
  const std::vector<std::string>& pages = staged.trailer.pages;
  const std::vector<std::string>& tags = staged.trailer.tags;
  for (size_t i = pages.size() > keep ? pages.size() - keep : 0; i < pages.size(); ++i) {
    log.pages.emplace_back(pages[i]);
  }
  for (size_t i = tags.size() > keep ? tags.size() - keep : 0; i < tags.size(); ++i) log.tags.emplace_back(tags[i]);
  log.enabled = staged.record.lookbackOn != 0;
  log.committed = staged.record.logCommitted != 0;
}

uint8_t ColourByte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

void ApplyWindow(StagedLoad& staged) {
  const StateRecord& r = staged.record;
  MessageWindow& w = messageWindow;
  w.bold = r.bold, w.shadow = r.shadow;
  w.textColour[0] = ColourByte(r.textRed);
  w.textColour[1] = ColourByte(r.textGreen);
  w.textColour[2] = ColourByte(r.textBlue);
  w.textLeft = r.textLeft, w.textTop = r.textTop;
  w.charsPerLine = r.charsPerLine, w.lineCount = r.lineCount;
  w.fontWidth = r.fontWidth, w.fontHeight = r.fontHeight;
  w.cellWidth = r.pitchX, w.cellHeight = r.pitchY;
  w.frameColour = r.windowColour;
  w.textSpeed = r.textSpeed;
  w.frameLeft = r.frameLeft, w.frameTop = r.frameTop, w.frameRight = r.frameRight, w.frameBottom = r.frameBottom;
  w.framePictureTag.Assign(r.windowColour == -1 ? std::string_view(r.framePictureTag) : std::string_view());
  framePicture.Reset();
  framePicture.Swap(staged.frame);
  w.framePictureWidth = framePicture.HasPicture() ? framePicture.CellWidth() : 0;
  w.framePictureHeight = framePicture.HasPicture() ? framePicture.image.height : 0;
  w.eraseMode = r.eraseMode;
  w.textMode = r.textMode;
  windowLayer.keepForStanding = r.keepWindowForStanding != 0;
  EffectSlot& effect = effectSettings.windowEffect;
  effect.type = r.windowEffectType;
  effect.duration = r.windowEffectDuration;
  effect.image = r.windowEffectImage;
  // The page starts again from its first cell, with the window off the screen until it prints.
  w.windowShown = false;
  windowLayer.composed = false;
  ClearPage();
  printer.hookWaitPending = false;
  clickCursors.waitCursorKind = 0;
  for (int n = 0; n < 2; ++n) {
    const std::string& tag = r.cursorTag[n];
    SetClickCursor(n, tag.empty() ? std::string_view(kDefaultClickCursorTags[n]) : std::string_view(tag),
                   r.cursorRelative[n] != 0, r.cursorX[n], r.cursorY[n]);
  }
  printer.rubyAlways = r.rubyOn != 0;
  printer.rubyWidth = r.rubyWidth, printer.rubyHeight = r.rubyHeight;
  printer.rubyFontName.Assign(r.rubyFont);
  printer.rubyPerLine = r.rubyPerLine != 0;
}

void ApplyScene(StagedLoad& staged) {
  const StateRecord& r = staged.record;
  scene.bgTag = r.bgTag.empty() ? std::string("black") : r.bgTag;
  scene.bgSurface.Reset();
  scene.bgSurface.Swap(staged.background);
  for (int k = 0; k < kStandingCount; ++k) {
    StandingPicture& s = scene.standing[k];
    s.tag = r.standTag[k];
    s.surface.Reset();
    s.surface.Swap(staged.standing[k]);
    s.x = r.standX[k];
    s.y = s.surface.HasPicture() ? scene.standBaseline - s.surface.image.height : scene.standBaseline;
    s.surface.currentCell = r.standCell[k];
    s.surface.opacity = r.standOpacity[k];
  }
  for (int n = 0; n < kSpriteCount; ++n) {
    Sprite& s = scene.sprites[n];
    const SpriteRecord& from = r.sprites[n];
    s.tag = from.tag;
    s.surface.Reset();
    s.surface.Swap(staged.sprites[n]);
    s.x = from.x, s.y = from.y;
    s.visible = from.visible;
    if (!s.tag.empty()) s.surface.currentCell = from.cell, s.surface.opacity = from.opacity;
  }
  for (int n = 0; n < kSprite2Count; ++n) {
    Sprite2& s = scene.sprites2[n];
    const Sprite2Record& from = r.sprites2[n];
    s.tag = from.tag;
    s.surface.Reset();
    s.surface.Swap(staged.sprites2[n]);
    s.centreX = from.x, s.centreY = from.y;
    s.scaleX = from.scaleX, s.scaleY = from.scaleY;
    s.rotation = from.rotation;
    s.additive = from.blend != 0 ? 1 : 0;
    s.visible = from.visible;
    s.surface.currentCell = 0;
    if (!s.tag.empty()) s.surface.opacity = from.opacity;
  }
  for (int n = 0; n < kBarCount; ++n) {
    const BarRecord& b = r.bars[n];
    scene.bars[n] = {b.x, b.y, b.width, b.height, b.value, b.maximum, static_cast<uint32_t>(b.colour)};
  }
  for (int n = 0; n < kNumberDisplayCount; ++n) {
    const NumberRecord& d = r.numbers[n];
    scene.numbers[n] = {d.x, d.y, d.width, d.height, d.value, static_cast<uint32_t>(d.colour)};
  }
  scene.allSpritesHidden = r.allSpritesHidden != 0;
  scene.allSprite2Hidden = r.allSprite2Hidden != 0;
  composition.monoOn = r.monoOn != 0;
  composition.monoColour = (uint32_t{ColourByte(r.monoRed)} << 16) | (uint32_t{ColourByte(r.monoGreen)} << 8) |
                           ColourByte(r.monoBlue);
  composition.negaMode = r.nega;
  effectSettings.effectSpeed = r.effectSpeed;
  buttonPicture.Reset();
  buttonPicture.Swap(staged.buttonPicture);
}

void ApplyScript(const StagedLoad& staged) {
  const StateRecord& r = staged.record;
  for (size_t n = 0; n < r.numeric.size(); ++n) {
    variables.numeric[n] = r.numeric[n];
    variables.text[n].Assign(r.text[n]);
  }
  size_t at = 0;
  for (ArrayRecord& a : variables.arrays) {
    std::copy_n(r.arrayElements.begin() + static_cast<std::ptrdiff_t>(at), a.data.size(), a.data.begin());
    at += a.data.size();
  }
  callStack.depth = static_cast<int32_t>(r.callStack.size());
  std::copy(r.callStack.begin(), r.callStack.end(), callStack.entries);
  interpreter.savePointFlag = r.routineEntered == 0;
  textHooks.textStarted = r.textStarted != 0;
  textHooks.lastTagHook = -1;
  rightClick.rightClickEnabled = r.rightClickMode;
  rightClick.subroutineCallMarked = false;
  scriptCursor = staged.cursor;
}

// A sound that cannot be played again is reported; the rest of the game is already back, so it goes on.
template <typename Start>
void RestartSound(Start start) {
  try {
    start();
  } catch (const ScriptError& error) {
    ShowMessageBox(error.title, error.text, MessageBoxButtons::Ok, MessageBoxIcon::Stop);
  }
}

void ApplySound(const StateRecord& r) {
  SoundSystem& s = soundSystem;
  s.musicRestore = r.musicRestore;
  s.musicLoop = r.musicLoop;
  if (r.cdTrack != -1) RestartSound([&] { PlayCdTrack(r.cdTrack, r.cdLoop); });
  if (!r.midiName.empty()) RestartSound([&] { PlayMidi(r.midiName, r.midiLoop); });
  if (!r.waveName.empty() && r.waveLoop != 0) RestartSound([&] { PlayWave(r.waveName, r.waveLoop); });
  const bool musicKept = r.musicRestore != 0 && !s.mp3VoiceMode;
  if (musicKept && !r.musicName.empty()) RestartSound([&] { PlayMusic(r.musicName, r.musicLoop); });
  if (!r.introName.empty()) RestartSound([&] { PlayLoopMusic(r.introName, r.loopName); });
}

bool Refuse(StagedLoad* staged, const Refusal& why) {
  if (staged != nullptr) HandBackPictures(*staged);
  ShowMessageBox(why.titleSjis, why.textSjis, MessageBoxButtons::Ok, MessageBoxIcon::Stop);
  return false;
}

// Checks the slot's bytes and prepares its pictures; false (after the refusal was shown) when they cannot be
// loaded. The screen copy's picture is in `staged` already.
bool StageBytes(std::string_view bytes, StagedLoad& staged) {
  if (!ReadSlotBytes(bytes, staged.record, staged.trailer)) return Refuse(nullptr, BrokenSaveData());
  staged.cursor = LineColonToScriptPosition(staged.trailer.line, staged.trailer.statement);
  if (staged.cursor < 0 || OnlyBlankLinesFollow(staged.cursor) || !CallStackFits(staged.record.callStack)) {
    return Refuse(nullptr, BrokenSaveData());
  }
  if (staged.record.charsPerLine < 0 || staged.record.lineCount < 0) return Refuse(nullptr, BrokenSaveData());
  if (!saveSettings.loadGosubLabel.empty() && staged.record.callStack.size() > 999) {
    return Refuse(nullptr, {Utf8ToSjis("スタックエラー"), Utf8ToSjis("gosub文のせいでスタックが溢れました。")});
  }
  try {
    StagePictures(staged);
  } catch (const ScriptError& error) {
    return Refuse(&staged, {error.title, error.text});
  }
  return true;
}

}  // namespace

bool ReadSlotBytes(std::string_view bytes, StateRecord& r, StateTrailer& trailer) {
  const size_t border = static_cast<size_t>(std::clamp(globalBorder, 0, kVariableCount));
  r.numeric.assign(border, 0);
  r.text.assign(border, std::string());
  r.arrayElements.assign(DeclaredArrayElements(), 0);
  StateStream s = ReadingStream(bytes);
  if (!TransferState(s, r) || !TransferTrailer(s, trailer)) return false;
  return !s.ended;
}

namespace {

// Puts the game back from a staged load. `kept`: the state is one the player has in a slot (nothing played since
// is lost by loading it again).
LoadResult ApplyStagedLoad(StagedLoad& staged, bool kept);

// Reads the slot file whole, then stages it; false (after the refusal was shown) when it cannot be loaded.
bool StageSlotFile(const std::string& path, std::string_view screenshotName, StagedLoad& staged) {
  std::string bytes;
  const int64_t size = FileSizeOf(path);
  if (size < 0 || size > kSlotFileLimit || !ReadWholeFile(path, bytes, kSlotFileLimit)) {
    return Refuse(nullptr, BrokenSaveData());
  }
  const std::string screenshot = SaveFileForReading(screenshotName);
  if (!screenshot.empty()) ReadWholeFile(screenshot, staged.screenCopyBmp, kSlotFileLimit);
  return StageBytes(bytes, staged);
}

}  // namespace

LoadResult LoadSlot(int32_t slot) { return LoadSlotFile(SlotFileName(slot), ScreenshotFileName(slot)); }

LoadResult LoadSlotFile(std::string_view fileName, std::string_view screenshotName) {
  stateSnapshot.trailerAppended = false;
  const std::string path = SaveFileForReading(fileName);
  if (path.empty()) return LoadResult::Missing;
  auto staged = std::make_unique<StagedLoad>();
  if (!StageSlotFile(path, screenshotName, *staged)) return LoadResult::Refused;
  return ApplyStagedLoad(*staged, true);
}

LoadResult LoadSlotBytes(std::string_view bytes, std::string_view screenCopyBmp) {
  stateSnapshot.trailerAppended = false;
  auto staged = std::make_unique<StagedLoad>();
  staged->screenCopyBmp.assign(screenCopyBmp);
  if (!StageBytes(bytes, *staged)) return LoadResult::Refused;
  return ApplyStagedLoad(*staged, false);
}

namespace {

LoadResult ApplyStagedLoad(StagedLoad& staged, bool kept) {
  // The page on screen goes with the game it belonged to: the history has kept it already when it was shown, and
  // must not take the half-loaded state for it.
  textHooks.pageHasText = false;
  StopSoundForLoad();
  ApplyLookback(staged);
  ApplyWindow(staged);
  ApplyScene(staged);
  ApplyScript(staged);
  ApplySound(staged.record);
  DirtyWholeScreen();
  RefreshScreen(nullptr);
  RunEffect(1, 0, {}, nullptr);
  TakeSnapshot();
  if (kept) NoteStateKept(true);
  if (!saveSettings.loadGosubLabel.empty()) {
    CallSubroutine(scriptCursor, saveSettings.loadGosubLabel, "gosub文のせいでスタックが溢れました。");
  }
  return LoadResult::Loaded;
}

}  // namespace
