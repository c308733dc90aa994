// Taking the save-point snapshot, and the slot file's bytes built from it.
#include "persist/snapshot.h"

#include <algorithm>
#include <cstring>

#include "audio/sound_system.h"
#include "graphics/composition.h"
#include "graphics/effects.h"
#include "graphics/scene.h"
#include "graphics/window_layer.h"
#include "interaction/buttons.h"
#include "script/cursor.h"
#include "script/interpreter.h"
#include "script/loader.h"
#include "script/right_click.h"
#include "script/variables.h"
#include "text/click_cursor.h"
#include "text/lookback.h"
#include "text/message_window.h"
#include "text/printer.h"

// Copies the engine's global state into one record and turns that record into a slot file's bytes.
// A snapshot is either taken whole or noted first and filled in later; BuildSlotBytes finishes a
// noted one before it writes. Both paths share this object: its pending flag tells whether the
// record still has to be filled, and trailerAppended whether the lookback and script position have
// been gathered for it. The position is stored as line and colon counts, which the last two
// functions convert from and to an offset.
StateSnapshot stateSnapshot;

namespace {

// Text sprites are built by commands, not from a tag: a slot keeps their place but not their picture.
constexpr std::string_view kTextSpriteTag = "bklg";

void CaptureWindow(StateRecord& r) {
  const MessageWindow& w = messageWindow;
  r.bold = w.bold;
  r.shadow = w.shadow;
  r.textRed = w.textColour[0];
  r.textGreen = w.textColour[1];
  r.textBlue = w.textColour[2];
  r.textLeft = w.textLeft;
  r.textTop = w.textTop;
  r.charsPerLine = w.charsPerLine;
  r.lineCount = w.lineCount;
  r.fontWidth = w.fontWidth;
  r.fontHeight = w.fontHeight;
  r.pitchX = w.cellWidth;
  r.pitchY = w.cellHeight;
  r.windowColour = w.frameColour;
  r.textSpeed = w.textSpeed;
  r.frameLeft = w.frameLeft;
  r.frameTop = w.frameTop;
  r.frameRight = w.frameRight;
  r.frameBottom = w.frameBottom;
  r.framePictureTag.assign(w.framePictureTag.view());
  r.eraseMode = w.eraseMode;
  r.textMode = w.textMode;
  r.keepWindowForStanding = windowLayer.keepForStanding ? 1 : 0;
  const EffectSlot& effect = effectSettings.windowEffect;
  r.windowEffectType = effect.type;
  r.windowEffectDuration = effect.duration;
  r.windowEffectImage = effect.image;
  for (int n = 0; n < 2; ++n) {
    const ClickCursor& c = clickCursors.cursor[n];
    // The built-in pictures are stored as no tag.
    if (c.imageTag.view() == kDefaultClickCursorTags[n]) r.cursorTag[n].clear();
    else r.cursorTag[n].assign(c.imageTag.view());
    r.cursorRelative[n] = c.relative ? 1 : 0;
    r.cursorX[n] = c.offsetX;
    r.cursorY[n] = c.offsetY;
  }
}

void CaptureText(StateRecord& r) {
  r.pageLogBytes = textLog.pageLength;
  r.lookbackOn = textLog.enabled ? 1 : 0;
  r.logCommitted = textLog.committed ? 1 : 0;
  r.rubyOn = printer.rubyAlways ? 1 : 0;
  r.rubyWidth = printer.rubyWidth;
  r.rubyHeight = printer.rubyHeight;
  r.rubyFont.assign(printer.rubyFontName.view());
  r.rubyPerLine = printer.rubyPerLine ? 1 : 0;
  // Inverted: the record holds 1 when save points are off. For a snapshot noted earlier,
  // CompleteSavePoint replaces this value and textStarted afterwards.
  r.routineEntered = interpreter.savePointFlag ? 0 : 1;
  r.textStarted = textHooks.textStarted ? 1 : 0;
  r.rightClickMode = rightClick.rightClickEnabled;
}

void CaptureScene(StateRecord& r) {
  r.bgTag = scene.bgTag;
  for (int k = 0; k < kStandingCount; ++k) {
    const StandingPicture& s = scene.standing[k];
    r.standTag[k] = s.tag;
    r.standX[k] = s.x;
    // Where `ld` centred it: the picture's left edge and half its cell.
    r.standCentre[k] = s.surface.HasPicture() ? s.x + s.surface.CellWidth() / 2 : s.x;
    r.standCell[k] = s.surface.currentCell;
    r.standOpacity[k] = s.surface.opacity;
  }
  for (int n = 0; n < kSpriteCount; ++n) {
    const Sprite& s = scene.sprites[n];
    SpriteRecord& out = r.sprites[n];
    // Only the tag is dropped; the position, visibility, cell and opacity are still stored below.
    if (s.tag == kTextSpriteTag) out.tag.clear();
    else out.tag = s.tag;
    out.x = s.x;
    out.y = s.y;
    out.visible = s.visible;
    out.cell = s.surface.currentCell;
    out.opacity = s.surface.opacity;
  }
  for (int n = 0; n < kSprite2Count; ++n) {
    const Sprite2& s = scene.sprites2[n];
    Sprite2Record& out = r.sprites2[n];
    out.tag = s.tag;
    out.x = s.centreX;
    out.y = s.centreY;
    out.scaleX = s.scaleX;
    out.scaleY = s.scaleY;
    out.rotation = s.rotation;
    out.blend = s.additive;
    out.opacity = s.surface.opacity;
    out.visible = s.visible;
  }
  for (int n = 0; n < kBarCount; ++n) {
    const Bar& b = scene.bars[n];
    // Filled by position, so this list must follow the field order of BarRecord; all its fields
    // are int32_t, and a swapped pair would compile unnoticed. The number displays below depend on
    // NumberRecord in the same way.
    r.bars[n] = {b.value, b.x, b.y, b.width, b.height, b.maximum, static_cast<int32_t>(b.colour)};
  }
  for (int n = 0; n < kNumberDisplayCount; ++n) {
    const NumberDisplay& d = scene.numbers[n];
    r.numbers[n] = {d.value, d.x, d.y, d.charWidth, d.charHeight, static_cast<int32_t>(d.colour)};
  }
  r.allSpritesHidden = scene.allSpritesHidden ? 1 : 0;
  r.allSprite2Hidden = scene.allSprite2Hidden ? 1 : 0;
  r.monoOn = composition.monoOn ? 1 : 0;
  // The colour is packed with red in the high byte: 0x102030 gives red 16, green 32 and blue 48.
  r.monoRed = static_cast<int32_t>((composition.monoColour >> 16) & 0xff);
  r.monoGreen = static_cast<int32_t>((composition.monoColour >> 8) & 0xff);
  r.monoBlue = static_cast<int32_t>(composition.monoColour & 0xff);
  r.nega = composition.negaMode;
  r.effectSpeed = effectSettings.effectSpeed;
  r.buttonPictureTag.assign(buttonPicture.Tag());
}

void CaptureSound(StateRecord& r) {
  const SoundSystem& s = soundSystem;
  r.midiName = s.midiName;
  r.waveName = s.waveName;
  r.cdTrack = s.cdTrack;
  r.midiLoop = s.midiLoop;
  r.waveLoop = s.waveLoop;
  r.cdLoop = s.cdLoop;
  r.musicLoop = s.musicLoop;
  r.musicRestore = s.musicRestore;
  // The name is kept only for music that is marked for restoring and is not in MP3 voice mode.
  // Otherwise it is cleared, since the record is reused and would keep the name of an earlier
  // snapshot.
  if (s.musicRestore != 0 && !s.mp3VoiceMode) r.musicName = s.musicName;
  else r.musicName.clear();
  r.introName = s.introName;
  r.loopName = s.loopName;
}

void CaptureScript(StateRecord& r) {
  // The clamp keeps the copies inside the variable tables. Both vectors get this same length
  // because TransferState walks numeric and indexes text with the same number.
  const size_t border = static_cast<size_t>(std::clamp(globalBorder, 0, kVariableCount));
  r.numeric.assign(variables.numeric, variables.numeric + border);
  r.text.resize(border);
  for (size_t n = 0; n < border; ++n) r.text[n].assign(variables.text[n].view());
  r.callStack.assign(callStack.entries, callStack.entries + std::clamp(callStack.depth, 0, kCallStackCapacity));
  // Arrays are laid end to end with no lengths between them, so a reader needs the same
  // declarations in the same order to tell them apart.
  r.arrayElements.clear();
  for (const ArrayRecord& a : variables.arrays) {
    r.arrayElements.insert(r.arrayElements.end(), a.data.begin(), a.data.end());
  }
}

}  // namespace

// Overwrites every field of the record except formatMarker and reserved, which TransferState sets
// itself when writing. The parts fill separate fields, so their order is free.
void CaptureState(StateRecord& r) {
  CaptureWindow(r);
  CaptureText(r);
  CaptureScene(r);
  CaptureSound(r);
  CaptureScript(r);
}

// Needs no completion later: clearing pending also drops a save point noted before, whose held
// call stack and flags would otherwise overwrite this newer capture.
void TakeSnapshot() {
  ++stateSnapshot.generation;
  stateSnapshot.snapshotPosition = scriptCursor;
  stateSnapshot.trailerAppended = false;
  stateSnapshot.pending = false;
  CaptureState(stateSnapshot.record);
}

// Leaves the record as it was, so until CompleteSavePoint runs, it does not match the new
// position. A further save point simply replaces the pending one, which makes a long run of them
// cost a call-stack copy each instead of a full capture.
void NoteSavePoint(int32_t offset) {
  StateSnapshot& snap = stateSnapshot;
  ++snap.generation;
  snap.snapshotPosition = offset;
  snap.trailerAppended = false;
  snap.pending = true;
  const int32_t depth = std::clamp(callStack.depth, 0, kCallStackCapacity);
  snap.pendingCallStack.assign(callStack.entries, callStack.entries + depth);
  snap.pendingSavePointsOff = !interpreter.savePointFlag;
  snap.pendingTextStarted = textHooks.textStarted;
}

void CompleteSavePoint() {
  StateSnapshot& snap = stateSnapshot;
  if (!snap.pending) return;
  snap.pending = false;
  CaptureState(snap.record);
  // CaptureState has just stored the call stack and flags as they are now, so the values held
  // since the save point must go in after it. The swap spares a copy; what it leaves in
  // pendingCallStack is overwritten by the next NoteSavePoint.
  snap.record.callStack.swap(snap.pendingCallStack);
  snap.record.routineEntered = snap.pendingSavePointsOff ? 1 : 0;
  snap.record.textStarted = snap.pendingTextStarted ? 1 : 0;
}

bool BuildSlotBytes(std::string& out) {
  StateSnapshot& snap = stateSnapshot;
  // Without a snapshot, `out` keeps its old contents.
  if (snap.snapshotPosition < 0) return false;
  CompleteSavePoint();
  // The text log is read at the first save, not when the snapshot was taken. Later saves of the
  // same snapshot reuse that copy even if the log has grown since.
  if (!snap.trailerAppended) {
    snap.trailerAppended = true;
    snap.trailer.pages.assign(textLog.pages.begin(), textLog.pages.end());
    snap.trailer.tags.assign(textLog.tags.begin(), textLog.tags.end());
    ScriptPositionToLineColon(snap.snapshotPosition, snap.trailer.line, snap.trailer.statement);
  }
  out.clear();
  StateStream s = WritingStream(out);
  // Both captures of the call stack are clamped to its capacity, so the depth check in
  // TransferState cannot refuse the record here.
  TransferState(s, snap.record);
  TransferTrailer(s, snap.trailer);
  return true;
}

void ScriptPositionToLineColon(int32_t offset, int32_t& line, int32_t& statement) {
  const char* text = ScriptText();
  const int32_t end = std::clamp(offset, 0, script.length);
  line = static_cast<int32_t>(std::count(text, text + end, '\n'));
  statement = 0;
  for (int32_t i = end; i >= 0 && text[i] != '\n'; --i) {
    if (text[i] == ':') ++statement;
  }
}

int32_t LineColonToScriptPosition(int32_t line, int32_t statement) {
  if (line < 0 || statement < 0) return -1;
  const char* text = ScriptText();
  const char* end = text + script.length;
  const char* p = text;
  for (int32_t n = 0; n < line; ++n) {
    p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (p == nullptr) return -1;
    ++p;
  }
  for (int32_t n = 0; n < statement; ++n) {
    while (p < end && *p != ':' && *p != '\n') ++p;
    // The scan stops at a line feed as well, so a missing colon is reported instead of being taken
    // from the next line.
    if (p >= end || *p != ':') return -1;
    ++p;
  }
  return static_cast<int32_t>(p - text);
}
