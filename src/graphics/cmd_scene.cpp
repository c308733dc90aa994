// Commands: the scene (background, standing pictures, sprites, sprite2 entries, bars, number displays).
#include <algorithm>
#include <cstring>

#include "graphics/dirty_rect.h"
#include "graphics/image_loader.h"
#include "graphics/scene.h"
#include "graphics/window_layer.h"
#include "platform/clock.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/loader.h"
#include "script/saturate.h"
#include "script/variables.h"

namespace {

// Takes 64 bits so that a sum such as 255 + 2147483647 is limited to 255 instead of overflowing
// first.
int32_t Clamp255(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, 255)); }

// Scene changes take the message window off the screen first (as `erasetextwindow` says); `erasetextwindow 2`
// keeps it up for the standing-picture commands.
void EraseWindow(bool forStanding = false) {
  if (forStanding && windowLayer.keepForStanding) return;
  // The hook may be unset; then there is nothing to erase and the command goes on.
  if (windowLayerHooks.erase != nullptr) windowLayerHooks.erase();
}

// Numbers outside the tables name no entry: commands on them change nothing.
Sprite* SpriteAt(int32_t n) { return n >= 0 && n < kSpriteCount ? &scene.sprites[n] : nullptr; }
Sprite2* Sprite2At(int32_t n) { return n >= 0 && n < kSprite2Count ? &scene.sprites2[n] : nullptr; }

// The '*' also decides the argument list in LoadSprite: such a tag is followed by no x and y.
bool IsPluginTag(std::string_view tag) { return !tag.empty() && tag[0] == '*'; }

std::string ReadTag() {
  StringBuffer tag;
  ReadString(tag);
  // The whole string is consumed from the script, but only its first kSceneTagLimit bytes are
  // kept.
  return std::string(tag.view().substr(0, kSceneTagLimit));
}

// True when another argument follows (a comma at the cursor), which is then consumed.
bool MoreArguments() {
  SkipBlanks();
  if (CursorByte() != ',') return false;
  ExpectComma();
  return true;
}

// l, c or r in any case; -1 for any other byte. "a" gives 3 when allowed.
int32_t ReadSlotLetter(bool allowAll) {
  SkipBlanks();
  char c = LowerAscii(CursorByte());
  // An unknown letter is consumed too, so that the caller's ExpectComma finds the comma behind it.
  // The end of the text or of the line is not stepped over.
  if (c != '\0' && c != '\n') ++scriptCursor;
  switch (c) {
    case 'l': return 0;
    case 'c': return 1;
    case 'r': return 2;
    case 'a': return allowAll ? 3 : -1;
    default: return -1;
  }
}

int32_t ReadNumericVariable(const char* message) {
  return ReadVariableOperand('%', "構文エラー", message);
}

uint32_t ReadSceneColour() { return ReadLiteralColor("構文エラー", "色は#rrggbbで指定してください。"); }

// ---- background and standing pictures

void ClearStanding(int32_t k) {
  // Marked before the release, because afterwards the slot has no picture to tell which area it
  // covered.
  DirtyStanding(k);
  scene.standing[k].surface.Release();
  scene.standing[k].tag.clear();
}

}  // namespace

void MakeColourBackground(Surface& bg, uint32_t rgb) {
  // -1 in bgAliasX means that bgalia has set no placement; the colour then fills a picture of the
  // screen's size, otherwise one of bgAliasW x bgAliasH.
  bool placed = scene.bgAliasX != -1;
  bg.Reset();
  bg.Create(placed ? scene.bgAliasW : screenWidth, placed ? scene.bgAliasH : screenHeight);
  bg.FillRect(0, 0, bg.image.width, bg.image.height, PlatformColour(rgb));
}

void LoadBackgroundPicture(Surface& bg, const std::string& tag) {
  LoadImage(bg, tag);
  if (!bg.HasPicture()) return;
  int32_t cellWidth = bg.CellWidth();
  // A background is always copied whole, whatever mode the tag or transmode chose.
  bg.transparencyMode = kTransparencyCopy;
  if (cellWidth == screenWidth && bg.image.height == screenHeight) return;
  // Another size: the first cell centred on black.
  Surface centred;
  centred.Create(screenWidth, screenHeight);
  // A 400 x 300 cell on a 640 x 480 screen lands at 320 - 200 = 120 and 240 - 150 = 90.
  centred.Blit(screenWidth / 2 - cellWidth / 2, screenHeight / 2 - bg.image.height / 2, cellWidth, bg.image.height,
               bg, 0, 0);
  // bg is the source of the blit above, so it may be reset only once the centred picture is
  // complete.
  bg.Reset();
  bg.TakePicture(std::move(centred.image));
  bg.SetTag(tag);  // showing it again is a cache hit
}

namespace {

// The argument has three forms, tried in this order: a colour beginning with '#', the bare words
// black and white, and otherwise a picture tag.
void CmdBg() {
  EraseWindow();
  SkipBlanks();
  int32_t start = scriptCursor;
  std::string argument;
  if (CursorByte() == '#') {
    uint32_t rgb = ReadSceneColour();
    // Keeps the colour as the script spells it, from '#' up to where the reader stopped, so that
    // bgTag names this background too.
    argument.assign(ScriptText() + start, static_cast<size_t>(scriptCursor - start));
    MakeColourBackground(scene.bgSurface, rgb);
  } else {
    TokenBuffer word;
    ReadToken(word);
    if (word.view() == "black" || word.view() == "white") {
      argument.assign(word.view());
      MakeColourBackground(scene.bgSurface, word.view() == "white" ? 0xffffff : 0);
    } else {
      // ReadToken has already moved past the start of the argument, so the cursor goes back before
      // the same text is read as a string.
      scriptCursor = start;
      argument = ReadTag();
      LoadBackgroundPicture(scene.bgSurface, argument);
    }
  }
  scene.bgTag = argument;
  // A new background takes all standing pictures away; sprites stay.
  for (int32_t k = 0; k < kStandingCount; ++k) ClearStanding(k);
  DirtyWholeScreen();
  ExpectComma();
  // The effect is read last, when the scene already holds its new state, so that it leads to the
  // new picture.
  EffectPart();
}

void CmdLd() {
  EraseWindow(true);
  int32_t k = ReadSlotLetter(false);
  ExpectComma();
  std::string tag = ReadTag();
  ExpectComma();
  // An unknown slot letter changes no picture, but all arguments have been read by now, so the
  // effect still runs and the script goes on at the right place.
  if (k >= 0) {
    StandingPicture& s = scene.standing[k];
    // Marked twice: here for the area of the old picture, and again below for the new one, which
    // may differ in size and place.
    DirtyStanding(k);
    LoadImage(s.surface, tag);
    s.tag = tag;
    // Centres the first cell on the slot and stands the picture on the baseline. With centre 320,
    // cell width 200, baseline 480 and height 400, x is 220 and y is 80.
    s.x = SaturateToInt32(int64_t{scene.standCentre[k]} - s.surface.CellWidth() / 2);
    s.y = SaturateToInt32(int64_t{scene.standBaseline} - s.surface.image.height);
    DirtyStanding(k);
  }
  EffectPart();
}

void CmdCl() {
  EraseWindow(true);
  int32_t k = ReadSlotLetter(true);
  ExpectComma();
  for (int32_t slot = 0; slot < kStandingCount; ++slot) {
    // 3 is the letter a and matches each slot; -1 matches none, so only the effect runs.
    if (k == slot || k == 3) ClearStanding(slot);
  }
  EffectPart();
}

void CmdTal() {
  EraseWindow(true);
  int32_t k = ReadSlotLetter(false);
  ExpectComma();
  int32_t opacity = ReadNumber();
  ExpectComma();
  if (k >= 0) {
    // Opacity does not move the picture, so a single mark is enough here. A value of 300 is stored
    // as 255.
    scene.standing[k].surface.opacity = Clamp255(opacity);
    DirtyStanding(k);
  }
  EffectPart();
}

void CmdHumanorder() {
  StringBuffer order;
  ReadString(order);
  // At most three letters are kept, in lower case: "LCR" becomes "lcr". They are not checked
  // against the slot letters.
  scene.humanOrder.assign(order.view().substr(0, 3));
  for (char& c : scene.humanOrder) c = LowerAscii(c);
  DirtyWholeScreen();
  ExpectComma();
  EffectPart();
}

void CmdHumanpos() {
  for (int32_t k = 0; k < kStandingCount; ++k) {
    if (k > 0) ExpectComma();
    // Only the centres change. A picture already standing keeps the x that ld worked out, until it
    // is loaded again.
    scene.standCentre[k] = ReadNumber();
  }
}

void CmdHumanz() {
  int32_t z = ReadNumber();
  if (z < 0 || z > 999) ReportError("エラー", "humanz指定が範囲外です。");
  scene.humanZ = z;
}

void CmdBgalia() {
  // The script gives x, y, width and height in this order. An x other than -1 is what makes
  // MakeColourBackground use the given size.
  int32_t* fields[] = {&scene.bgAliasX, &scene.bgAliasY, &scene.bgAliasW, &scene.bgAliasH};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) ExpectComma();
    *fields[i] = ReadNumber();
  }
}

// ---- sprites

void LoadSprite(bool visible) {
  EraseWindow();
  int32_t n = ReadNumber();
  ExpectComma();
  std::string tag = ReadTag();
  int32_t x = 0, y = 0;
  bool plugin = IsPluginTag(tag);
  if (!plugin) {
    ExpectComma();
    x = ReadNumber();
    ExpectComma();
    y = ReadNumber();
  }
  bool hasOpacity = MoreArguments();
  int32_t opacity = hasOpacity ? ReadNumber() : 0;
  // Looked up only after all arguments are read, so a number outside the table still leaves the
  // cursor behind the whole command.
  Sprite* s = SpriteAt(n);
  if (s == nullptr) return;
  // The old area must be marked while the old picture and position are still in place.
  if (!s->tag.empty() && s->visible) DirtySprite(n);
  s->tag = tag;
  // A plugin tag brings no position, so the sprite keeps the one it had.
  if (!plugin) s->x = x, s->y = y;
  LoadImage(s->surface, tag);
  s->visible = visible ? 1 : 0;
  // Without the argument, the opacity stays as it is after LoadImage.
  if (hasOpacity) s->surface.opacity = opacity;  // the script gives -1 or 0-255
  if (visible) DirtySprite(n);
}

void CmdLsp() { LoadSprite(true); }
void CmdLsph() { LoadSprite(false); }

void ClearSprite(int32_t n) {
  Sprite& s = scene.sprites[n];
  // An empty tag marks an unused entry, here and in the other sprite commands.
  if (s.tag.empty()) return;
  if (s.visible) DirtySprite(n);
  s.tag.clear();
  s.surface.Release();
}

void CmdCsp() {
  EraseWindow();
  int32_t n = ReadNumber();
  // -1 stands for all sprites; any other number clears one entry, or nothing when it lies outside
  // the table.
  if (n != -1) {
    if (SpriteAt(n) != nullptr) ClearSprite(n);
    return;
  }
  for (int32_t i = 0; i < kSpriteCount; ++i) {
    if (scene.sprites[i].tag.empty()) continue;
    ClearSprite(i);
    // Only clearing all resets the position; clearing a single sprite leaves x and y, which a
    // plugin tag loaded later would take over.
    scene.sprites[i].x = -1000;
    scene.sprites[i].y = -1000;
  }
}

void CmdVsp() {
  EraseWindow();
  int32_t n = ReadNumber();
  ExpectComma();
  // Reduced to 0 or 1 so that the comparison with visible below holds: a flag of 5 on a sprite
  // already shown changes nothing.
  int32_t flag = ReadNumber() != 0 ? 1 : 0;
  Sprite* s = SpriteAt(n);
  if (s == nullptr || s->tag.empty() || s->visible == flag) return;
  s->visible = flag;
  // One mark serves both ways, since showing and hiding change the same area.
  DirtySprite(n);
}

// A move of an undefined sprite is an error, whereas csp, vsp and cell ignore one. The dereference
// relies on ReportErrorF not returning.
Sprite& UsedSprite(int32_t n) {
  Sprite* s = SpriteAt(n);
  if (s == nullptr || s->tag.empty()) ReportErrorF("エラー", "定義されていないスプライト%dを使おうとしました。", n);
  return *s;
}

void MoveSprite(bool relative) {
  EraseWindow();
  int32_t n = ReadNumber();
  ExpectComma();
  int32_t x = ReadNumber();
  ExpectComma();
  int32_t y = ReadNumber();
  bool hasOpacity = MoreArguments();
  int32_t opacity = hasOpacity ? ReadNumber() : 0;
  Sprite& s = UsedSprite(n);
  // The old place is marked before the move and the new one after it; a hidden sprite needs
  // neither.
  if (s.visible) DirtySprite(n);
  // The sum is formed in 64 bits and saturated, so repeated relative moves stop at the limits of
  // int32_t instead of wrapping round.
  s.x = relative ? SaturateToInt32(int64_t{s.x} + x) : x;
  s.y = relative ? SaturateToInt32(int64_t{s.y} + y) : y;
  if (hasOpacity) {
    // -1 means that no opacity was set and counts as 255 for a relative change: msp with -55 then
    // gives 200. An absolute value is only limited to 0..255.
    int64_t base = s.surface.opacity == -1 ? 255 : s.surface.opacity;
    s.surface.opacity = Clamp255(relative ? base + opacity : opacity);
  }
  if (s.visible) DirtySprite(n);
}

void CmdMsp() { MoveSprite(true); }
void CmdAmsp() { MoveSprite(false); }

void CmdCell() {
  int32_t n = ReadNumber();
  ExpectComma();
  int32_t cell = ReadNumber();
  Sprite* s = SpriteAt(n);
  if (s == nullptr) return;
  s->surface.currentCell = cell;  // drawing limits it to the last cell
  s->surface.loadTime = ClockMs();
  if (!s->tag.empty() && s->visible) DirtySprite(n);
}

void CmdSphide() {
  scene.hiddenFrom = ReadNumber();
  ExpectComma();
  scene.hiddenTo = ReadNumber();
  DirtyWholeScreen();
}

void CmdSpresume() {
  // An empty range: no number is both at least 9999 and at most -9999, so no sprite is hidden by
  // it.
  scene.hiddenFrom = 9999;
  scene.hiddenTo = -9999;
  DirtyWholeScreen();
}

// These switches lie apart from each sprite's own visible flag, so resuming brings the sprites
// back as they were, with hidden ones still hidden.
void CmdAllsphide() { scene.allSpritesHidden = true, DirtyWholeScreen(); }
void CmdAllspresume() { scene.allSpritesHidden = false, DirtyWholeScreen(); }
void CmdAllsp2hide() { scene.allSprite2Hidden = true, DirtyWholeScreen(); }
void CmdAllsp2resume() { scene.allSprite2Hidden = false, DirtyWholeScreen(); }

void CmdGetspsize() {
  int32_t n = ReadNumber();
  ExpectComma();
  int32_t widthVar = ReadNumericVariable("getspsizeの第ニ引数は数字変数です。");
  ExpectComma();
  int32_t heightVar = ReadNumericVariable("getspsizeの第三引数は数字変数です。");
  // -1 records that the optional fourth argument is absent, so that no cell count is written.
  int32_t cellsVar = -1;
  if (MoreArguments()) cellsVar = ReadNumericVariable("getspsizeの第四引数は数字変数です。");
  Sprite* s = SpriteAt(n);
  // A number outside the table gives 0 in each result, so the script's variables never keep old
  // values.
  variables.numeric[widthVar] = s != nullptr ? s->surface.CellWidth() : 0;
  variables.numeric[heightVar] = s != nullptr ? s->surface.image.height : 0;
  if (cellsVar >= 0) variables.numeric[cellsVar] = s != nullptr ? s->surface.cellCount : 0;
  ApplyLimits();
}

void CmdGetspmode() {
  int32_t var = ReadNumericVariable("getspmodeの第一引数は数字変数です。");
  ExpectComma();
  int32_t n = ReadNumber();
  Sprite* s = SpriteAt(n);
  variables.numeric[var] = s != nullptr ? s->visible : 0;
  ApplyLimits();
}

void CmdSpreload() {
  int32_t n = ReadNumber();
  Sprite* s = SpriteAt(n);
  // -1 names the message window's frame picture, which the message window reloads itself.
  if (n == -1 && windowLayerHooks.reloadFrame != nullptr) windowLayerHooks.reloadFrame();
  // -1 also ends here, since it names no sprite and its work was done by the hook.
  if (s == nullptr || s->tag.empty()) return;
  s->surface.tag[0] = '\0';  // so that the file is read again
  LoadImage(s->surface, s->tag);
  if (s->visible) DirtySprite(n);
}

// ---- sprite2 entries

int32_t NormaliseRotation(int32_t degrees) {
  // Corrects by a single turn: 370 gives 10 and -10 gives 350. The result lies in 0..359 for input
  // from -360 to 719.
  if (degrees >= 360) return degrees - 360;
  if (degrees < 0) return degrees + 360;
  return degrees;
}

void LoadSprite2(bool visible, bool additive) {
  EraseWindow();
  int32_t n = ReadNumber();
  ExpectComma();
  std::string tag = ReadTag();
  // In script order: centre x, centre y, scale x, scale y, rotation. MoveSprite2 reads the same
  // order.
  int32_t values[5];
  for (int32_t& v : values) ExpectComma(), v = ReadNumber();
  bool hasOpacity = MoreArguments();
  // Unlike LoadSprite, a missing opacity means 255 here, and it is stored in either case.
  int32_t opacity = hasOpacity ? ReadNumber() : 255;
  Sprite2* s = Sprite2At(n);
  if (s == nullptr) return;
  if (!s->tag.empty() && s->visible) DirtySprite2(n);
  s->tag = tag;
  s->centreX = values[0], s->centreY = values[1];
  s->scaleX = values[2], s->scaleY = values[3];
  s->rotation = values[4];
  LoadImage(s->surface, tag);
  s->surface.opacity = opacity;
  s->visible = visible ? 1 : 0;
  s->additive = additive ? 1 : 0;
  if (visible) DirtySprite2(n);
}

void CmdLsp2() { LoadSprite2(true, false); }
void CmdLsph2() { LoadSprite2(false, false); }
void CmdLsp2add() { LoadSprite2(true, true); }
void CmdLsph2add() { LoadSprite2(false, true); }

void ClearSprite2(int32_t n) {
  Sprite2& s = scene.sprites2[n];
  if (s.tag.empty()) return;
  // Must precede the clearing of tag and surface, as in ClearSprite.
  if (s.visible) DirtySprite2(n);
  s.tag.clear();
  s.surface.Release();
}

void CmdCsp2() {
  EraseWindow();
  int32_t n = ReadNumber();
  if (n != -1) {
    if (Sprite2At(n) != nullptr) ClearSprite2(n);
    // The position is kept when one entry is cleared; only the loop for -1 moves the centres to
    // -1000.
    return;
  }
  for (int32_t i = 0; i < kSprite2Count; ++i) {
    if (scene.sprites2[i].tag.empty()) continue;
    ClearSprite2(i);
    scene.sprites2[i].centreX = -1000;
    scene.sprites2[i].centreY = -1000;
  }
}

void MoveSprite2(bool relative) {
  EraseWindow();
  int32_t n = ReadNumber();
  int32_t values[5];
  for (int32_t& v : values) ExpectComma(), v = ReadNumber();
  bool hasOpacity = MoreArguments();
  int32_t opacity = hasOpacity ? ReadNumber() : 0;
  Sprite2* s = Sprite2At(n);
  // Checked after all arguments are read and before the entry is used; the lines below need
  // ReportErrorF not to return.
  if (s == nullptr || s->tag.empty()) ReportErrorF("エラー", "定義されていないスプライト２%dを使おうとしました。", n);
  if (s->visible) DirtySprite2(n);
  // The table pairs each field with the value at the same index, so its order must match the
  // script's arguments.
  int32_t* fields[] = {&s->centreX, &s->centreY, &s->scaleX, &s->scaleY, &s->rotation};
  for (int i = 0; i < 5; ++i) *fields[i] = relative ? SaturateToInt32(int64_t{*fields[i]} + values[i]) : values[i];
  // Applied after absolute and relative moves alike: 350 turned by a further 20 is 370 and is
  // stored as 10.
  s->rotation = NormaliseRotation(s->rotation);
  if (hasOpacity) {
    // As in MoveSprite, an unset opacity of -1 counts as fully opaque before the change is added.
    int64_t base = s->surface.opacity == -1 ? 255 : s->surface.opacity;
    s->surface.opacity = Clamp255(relative ? base + opacity : opacity);
  }
  if (s->visible) DirtySprite2(n);
}

void CmdMsp2() { MoveSprite2(true); }
void CmdAmsp2() { MoveSprite2(false); }

void CmdVsp2() {
  EraseWindow();
  int32_t n = ReadNumber();
  ExpectComma();
  int32_t flag = ReadNumber() != 0 ? 1 : 0;
  Sprite2* s = Sprite2At(n);
  if (s == nullptr || s->tag.empty() || s->visible == flag) return;
  s->visible = flag;
  DirtySprite2(n);
}

// A number already listed, or naming no sprite, adds nothing: the list stays within the sprite table however often
// a script (or each pass of *define) names its chips.
void CmdWindowchip() {
  int32_t n = ReadNumber();
  std::vector<int32_t>& chips = scene.windowChips;
  if (SpriteAt(n) == nullptr || std::find(chips.begin(), chips.end(), n) != chips.end()) return;
  chips.push_back(n);
}

// ---- bars and number displays

void DirtyBar(const Bar& b) {
  // A bar with x -1 adds no area. The right and bottom edges are summed in 64 bits, because the
  // script may give any numbers.
  if (b.x != -1) AddDirtyRect(b.x, b.y, int64_t{b.x} + b.width, int64_t{b.y} + b.height);
}

void DirtyNumber(const NumberDisplay& d) {
  // The area is three characters wide: at x 100 with charWidth 20 it ends at 160.
  if (d.x != -1) AddDirtyRect(d.x, d.y, d.x + 3 * int64_t{d.charWidth}, int64_t{d.y} + d.charHeight);
}

void CmdBar() {
  int32_t n = ReadNumber();
  // Filled as a local first, so that all arguments are consumed even when n names no bar, and the
  // old bar is still there to be marked.
  Bar bar;
  int32_t* fields[] = {&bar.value, &bar.x, &bar.y, &bar.width, &bar.height, &bar.maximum};
  for (int32_t* f : fields) ExpectComma(), *f = ReadNumber();
  ExpectComma();
  bar.colour = ReadSceneColour();
  if (n < 0 || n >= kBarCount) return;
  // Marks the old bar's area before it is overwritten; the new bar may lie elsewhere and is marked
  // after.
  DirtyBar(scene.bars[n]);
  scene.bars[n] = bar;
  DirtyBar(bar);
}

void CmdBarclear() {
  // Each bar is marked before it is reset, since the fresh Bar no longer holds the old area.
  for (Bar& b : scene.bars) DirtyBar(b), b = Bar{};
}

void CmdPrnum() {
  int32_t n = ReadNumber();
  NumberDisplay display;
  // The pointers follow the order of the script's arguments; the colour comes last and is read
  // separately.
  int32_t* fields[] = {&display.value, &display.x, &display.y, &display.charWidth, &display.charHeight};
  for (int32_t* f : fields) ExpectComma(), *f = ReadNumber();
  ExpectComma();
  display.colour = ReadSceneColour();
  if (n < 0 || n >= kNumberDisplayCount) return;
  DirtyNumber(scene.numbers[n]);
  scene.numbers[n] = display;
  DirtyNumber(display);
}

void CmdPrnumclear() {
  // Same order as for the bars: mark the old area, then reset.
  for (NumberDisplay& d : scene.numbers) DirtyNumber(d), d = NumberDisplay{};
}

// Commands that differ only in a flag share one routine: lsp and lsph use LoadSprite, msp and amsp
// MoveSprite, and the sprite2 forms LoadSprite2 and MoveSprite2.
const CommandEntry kCommands[] = {
    {"allsp2hide", CmdAllsp2hide},
    {"allsp2resume", CmdAllsp2resume},
    {"allsphide", CmdAllsphide},
    {"allspresume", CmdAllspresume},
    {"amsp", CmdAmsp},
    {"amsp2", CmdAmsp2},
    {"bar", CmdBar},
    {"barclear", CmdBarclear},
    {"bg", CmdBg},
    {"bgalia", CmdBgalia},
    {"cell", CmdCell},
    {"cl", CmdCl},
    {"csp", CmdCsp},
    {"csp2", CmdCsp2},
    {"getspmode", CmdGetspmode},
    {"getspsize", CmdGetspsize},
    {"humanorder", CmdHumanorder},
    {"humanpos", CmdHumanpos},
    {"humanz", CmdHumanz},
    {"ld", CmdLd},
    {"lsp", CmdLsp},
    {"lsp2", CmdLsp2},
    {"lsp2add", CmdLsp2add},
    {"lsph", CmdLsph},
    {"lsph2", CmdLsph2},
    {"lsph2add", CmdLsph2add},
    {"msp", CmdMsp},
    {"msp2", CmdMsp2},
    {"prnum", CmdPrnum},
    {"prnumclear", CmdPrnumclear},
    {"sphide", CmdSphide},
    {"spreload", CmdSpreload},
    {"spresume", CmdSpresume},
    {"tal", CmdTal},
    {"vsp", CmdVsp},
    {"vsp2", CmdVsp2},
    {"windowchip", CmdWindowchip},
};

}  // namespace

QUORIN_COMMAND_FAMILY(sceneCommands, kCommands);
