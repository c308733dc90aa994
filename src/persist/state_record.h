// The state record a save slot holds: every item in the order of the slot file, as plain values. A snapshot
// gathers it from the engine; a load reads it from the file, checks it, and only then gives it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/scene.h"
#include "persist/state_stream.h"

struct SpriteRecord {
  std::string tag;
  int32_t x = 0, y = 0, visible = 0, cell = 0, opacity = 0;
};

struct Sprite2Record {
  std::string tag;
  int32_t x = 0, y = 0, scaleX = 0, scaleY = 0, rotation = 0, blend = 0, opacity = 0, visible = 0;
};

struct BarRecord {
  int32_t value = 0, x = 0, y = 0, width = 0, height = 0, maximum = 0, colour = 0;
};

struct NumberRecord {
  int32_t value = 0, x = 0, y = 0, width = 0, height = 0, colour = 0;
};

struct StateRecord {
  int32_t formatMarker = 1;
  int32_t bold = 0, shadow = 0;
  int32_t pageLogBytes = 0;
  int32_t rightClickMode = 0;
  int32_t textRed = 0, textBlue = 0, textGreen = 0;
  std::string cursorTag[2];
  int32_t windowEffectType = 0, windowEffectDuration = 0;
  std::string windowEffectImage;
  int32_t textLeft = 0, textTop = 0, charsPerLine = 0, lineCount = 0;
  int32_t fontWidth = 0, fontHeight = 0, pitchX = 0, pitchY = 0;
  int32_t windowColour = 0;
  int32_t textSpeed = 0;
  int32_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
  std::string framePictureTag;
  int32_t cursorRelative[2] = {}, cursorX[2] = {}, cursorY[2] = {};
  std::string bgTag;
  std::string standTag[kStandingCount];
  int32_t standX[kStandingCount] = {}, standCentre[kStandingCount] = {};
  int32_t standCell[kStandingCount] = {}, standOpacity[kStandingCount] = {};
  SpriteRecord sprites[kSpriteCount];
  // Variables 0 to globalBorder - 1: the count is the script's, on both sides.
  std::vector<int32_t> numeric;
  std::vector<std::string> text;
  std::vector<int32_t> callStack;
  int32_t monoOn = 0, monoBlue = 0, monoGreen = 0, monoRed = 0;
  int32_t nega = 0;
  std::string midiName, waveName;
  int32_t cdTrack = -1, midiLoop = 0, waveLoop = 0, cdLoop = 0, musicLoop = 0, musicRestore = 0;
  std::string musicName;
  int32_t eraseMode = 0, textMode = 0;
  BarRecord bars[kBarCount];
  NumberRecord numbers[kNumberDisplayCount];
  int32_t reserved = 0;
  int32_t allSpritesHidden = 0;
  int32_t lookbackOn = 0;
  std::string buttonPictureTag;
  // Every element of every declared array; the count follows from the declarations of the define block.
  std::vector<int32_t> arrayElements;
  int32_t effectSpeed = 0;
  int32_t keepWindowForStanding = 0;
  std::string introName, loopName;
  int32_t rubyOn = 0, rubyWidth = 0, rubyHeight = 0;
  std::string rubyFont;
  int32_t rubyPerLine = 0;
  Sprite2Record sprites2[kSprite2Count];
  int32_t routineEntered = 0;  // save points are off because the engine entered a script routine
  int32_t textStarted = 0;     // the current line was handed to the pretextgosub routine
  int32_t logCommitted = 0;
  int32_t allSprite2Hidden = 0;
};

// Appended at the first save after a snapshot: the lookback, and where the snapshot was taken.
struct StateTrailer {
  std::vector<std::string> pages;
  std::vector<std::string> tags;
  int32_t line = 0;
  int32_t statement = 0;
};

// The record's items in the file's order. Reading takes the counts of items 52 and 76 from the record as it
// stands (sized by the caller from the current script); the call-stack depth comes from the file, and a depth
// outside 0..1000 marks the record refused (returns false) without reading past it.
bool TransferState(StateStream& s, StateRecord& r);
// The trailer; a page count that cannot be real (negative, or more entries than the bytes left could hold)
// returns false.
bool TransferTrailer(StateStream& s, StateTrailer& t);
