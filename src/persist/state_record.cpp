// TransferState: the state record and the trailer, item by item in the slot file's order, written or read.
#include "persist/state_record.h"

#include "script/interpreter.h"

namespace {

void Int(StateStream& s, int32_t& v) { TransferInt(s, v); }
void Str(StateStream& s, std::string& v) { TransferString(s, v); }
// Picture tags are held to the scene's limit, as the commands that set them hold them.
void Tag(StateStream& s, std::string& v) { TransferString(s, v, kSceneTagLimit); }

void Triple(StateStream& s, int32_t (&values)[kStandingCount]) {
  for (int32_t& v : values) Int(s, v);
}

}  // namespace

bool TransferState(StateStream& s, StateRecord& r) {
  if (s.writing) r.formatMarker = 1;
  Int(s, r.formatMarker);
  Int(s, r.bold);
  Int(s, r.shadow);
  Int(s, r.pageLogBytes);
  Int(s, r.rightClickMode);
  Int(s, r.textRed);
  Int(s, r.textBlue);
  Int(s, r.textGreen);
  Tag(s, r.cursorTag[0]);
  Tag(s, r.cursorTag[1]);
  Int(s, r.windowEffectType);
  Int(s, r.windowEffectDuration);
  Tag(s, r.windowEffectImage);
  Int(s, r.textLeft);
  Int(s, r.textTop);
  Int(s, r.charsPerLine);
  Int(s, r.lineCount);
  Int(s, r.fontWidth);
  Int(s, r.fontHeight);
  Int(s, r.pitchX);
  Int(s, r.pitchY);
  Int(s, r.windowColour);
  Int(s, r.textSpeed);
  Int(s, r.frameLeft);
  Int(s, r.frameTop);
  Int(s, r.frameRight);
  Int(s, r.frameBottom);
  Tag(s, r.framePictureTag);
  Int(s, r.cursorRelative[0]);
  Int(s, r.cursorRelative[1]);
  Int(s, r.cursorX[0]);
  Int(s, r.cursorX[1]);
  Int(s, r.cursorY[0]);
  Int(s, r.cursorY[1]);
  Tag(s, r.bgTag);
  for (std::string& tag : r.standTag) Tag(s, tag);
  Triple(s, r.standX);
  Triple(s, r.standCentre);
  Triple(s, r.standCell);
  Triple(s, r.standOpacity);
  for (SpriteRecord& sp : r.sprites) {
    Tag(s, sp.tag);
    Int(s, sp.x);
    Int(s, sp.y);
    Int(s, sp.visible);
    Int(s, sp.cell);
    Int(s, sp.opacity);
  }
  for (size_t n = 0; n < r.numeric.size(); ++n) {
    Int(s, r.numeric[n]);
    Str(s, r.text[n]);
  }
  int32_t depth = static_cast<int32_t>(r.callStack.size());
  Int(s, depth);
  if (depth < 0 || depth > kCallStackCapacity) return false;
  if (!s.writing) r.callStack.assign(static_cast<size_t>(depth), 0);
  for (int32_t& entry : r.callStack) Int(s, entry);
  Int(s, r.monoOn);
  Int(s, r.monoBlue);
  Int(s, r.monoGreen);
  Int(s, r.monoRed);
  Int(s, r.nega);
  Str(s, r.midiName);
  Str(s, r.waveName);
  Int(s, r.cdTrack);
  Int(s, r.midiLoop);
  Int(s, r.waveLoop);
  Int(s, r.cdLoop);
  Int(s, r.musicLoop);
  Int(s, r.musicRestore);
  Str(s, r.musicName);
  Int(s, r.eraseMode);
  Int(s, r.textMode);
  // Records of the first format have no bar or number tables.
  if (r.formatMarker > 0) {
    for (BarRecord& b : r.bars) {
      for (int32_t* v : {&b.value, &b.x, &b.y, &b.width, &b.height, &b.maximum, &b.colour}) Int(s, *v);
    }
    for (NumberRecord& d : r.numbers) {
      for (int32_t* v : {&d.value, &d.x, &d.y, &d.width, &d.height, &d.colour}) Int(s, *v);
    }
  }
  if (s.writing) r.reserved = 0;
  Int(s, r.reserved);
  Int(s, r.allSpritesHidden);
  Int(s, r.lookbackOn);
  Tag(s, r.buttonPictureTag);
  for (int32_t& element : r.arrayElements) Int(s, element);
  Int(s, r.effectSpeed);
  Int(s, r.keepWindowForStanding);
  Str(s, r.introName);
  Str(s, r.loopName);
  Int(s, r.rubyOn);
  Int(s, r.rubyWidth);
  Int(s, r.rubyHeight);
  Str(s, r.rubyFont);
  Int(s, r.rubyPerLine);
  for (Sprite2Record& sp : r.sprites2) {
    Tag(s, sp.tag);
    for (int32_t* v : {&sp.x, &sp.y, &sp.scaleX, &sp.scaleY, &sp.rotation, &sp.blend, &sp.opacity, &sp.visible}) {
      Int(s, *v);
    }
  }
  Int(s, r.routineEntered);
  Int(s, r.textStarted);
  Int(s, r.logCommitted);
  // Items 87 and 73 are stored twice; the second value read is the one kept.
  Int(s, r.routineEntered);
  Int(s, r.allSpritesHidden);
  Int(s, r.allSprite2Hidden);
  return true;
}

namespace {

// A count read from a file that promises more entries than its remaining bytes could hold (each entry takes at
// least its NUL) cannot be real.
bool TransferList(StateStream& s, std::vector<std::string>& list) {
  int32_t count = static_cast<int32_t>(list.size());
  Int(s, count);
  if (!s.writing) {
    if (count < 0 || static_cast<size_t>(count) > s.in.size() - s.position) return false;
    list.assign(static_cast<size_t>(count), std::string());
  }
  for (std::string& entry : list) Str(s, entry);
  return true;
}

}  // namespace

bool TransferTrailer(StateStream& s, StateTrailer& t) {
  if (!TransferList(s, t.pages) || !TransferList(s, t.tags)) return false;
  Int(s, t.line);
  Int(s, t.statement);
  return true;
}
