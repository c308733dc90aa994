// The message window: geometry, fonts, colours, speeds, the print position and the page's text layer.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/dirty_rect.h"
#include "graphics/surface.h"
#include "graphics/window_layer.h"
#include "script/owned_string.h"

struct MessageWindow {
  int32_t textLeft = 21, textTop = 16;
  int32_t charsPerLine = 23, lineCount = 16;
  int32_t fontWidth = 26, fontHeight = 26;
  int32_t cellWidth = 26, cellHeight = 28;
  int32_t textSpeed = 20;  // ms per character; 0 instant; -1 from speedTable[menuSpeed]
  int32_t bold = 1, shadow = 1;
  int32_t frameColour = 0x999999;  // -1: framePicture is the background
  OwnedString framePictureTag;     // the picture's image tag when frameColour is -1
  int32_t framePictureWidth = 0, framePictureHeight = 0;
  int32_t frameLeft = 0, frameTop = 0, frameRight = 640, frameBottom = 480;
  int32_t column = 0, line = 0;
  int32_t indent = 0;
  int32_t vertical = 0, verticalRequested = 0;
  int32_t textMode = 1;
  int32_t textHidden = 0;
  bool windowShown = false;
  // Whether the window is composed into the screen, and how, is its layer's (windowLayer, graphics/window_layer.h).
  int32_t eraseMode = 1;
  bool buttonWaitKeepsWindow = false;  // `btnnowindowerase`
  OwnedString defaultFontName;
  OwnedString fontName;
  OwnedString pageFontName;
  uint8_t textColour[3] = {255, 255, 255};  // red, green, blue
  int32_t colourTable[256] = {};
  bool shadeOffsetSet = false;
  int32_t shadeOffsetX = 0, shadeOffsetY = 0;
  int32_t speedTable[3] = {40, 10, 0};
  int32_t menuSpeed = 1;
  bool speedItemInMenu = false;
  int32_t speedRange[2] = {0, 100};
  int32_t mojiType = 0;
  // Text layer of the current page: the text colour premultiplied by coverage (blue, green, red; rows top down),
  // and the coverage itself.
  std::vector<uint8_t> textLayer;
  std::vector<uint8_t> coverageMap;
  int32_t layerWidth = 0, layerHeight = 0;
};

extern MessageWindow messageWindow;
// The window's background picture when frameColour is -1 (kept beside the record, which is copied by value).
extern Surface framePicture;

// Start-up: every field to its first value, layers sized to the screen.
void ResetMessageWindowForPass();
// ResetToStart: the fields a reset restores (geometry, speed, colours, mode, position); define-block settings stay.
void ResetMessageWindowForStart();

// Top-left pixel of a cell, in the window's writing direction.
int32_t CellX(int32_t column, int32_t line);
int32_t CellY(int32_t column, int32_t line);

// Starts a new page: position (0, 0), empty text layer, the page font from fontName.
void ClearPage();
// Empties the text layer and its coverage, leaving the window as it is.
void ClearTextLayer();
// Takes the window off the screen when it is shown and eraseMode allows it (force ignores eraseMode).
void EraseMessageWindow(bool force = false);
// Puts the window on the screen before the first glyph of a page.
void ShowMessageWindow();
// Draws a glyph's coverage into the text layer (and the screen) at (x, y) in the current text colour.
void DrawGlyph(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* coverage);
// Loads framePictureTag into framePicture (an empty tag releases it); the window rectangle follows its cell size.
void LoadFramePicture(bool keepRectangle);
// `spreload -1`: the frame picture read from its file again.
void ReloadFramePicture();
// The window background for the part of the window rectangle inside rect, drawn into target; sets windowShown.
void DrawFrame(const DirtyRect& rect, Surface& target);
// Background and text of the window into screenBuffer, within rect (nullptr = the whole window).
void ComposeMessageWindow(const DirtyRect* rect);
// The same into another screen-sized picture (`drawtext` draws the window into frontBuffer).
void DrawMessageWindowOnto(Surface& target, const DirtyRect* rect);
// The window's layer as the composition draws it, and the font text pictures take from the window.
void DrawWindowLayer(const DirtyRect& area);
void CurrentWindowFont(WindowFont& font);
// Recomposes the window rectangle grown by `grow` pixels right and below and shows it, with the window effect or
// at once.
void RecomposeWindow(int32_t grow, bool withEffect);
// Copies part of the screen to the window at once (a glyph box in timed mode, the window in instant mode).
void ShowScreenArea(int32_t left, int32_t top, int32_t right, int32_t bottom);
