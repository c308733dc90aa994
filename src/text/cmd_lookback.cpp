// Commands: the lookback's settings and the queries of the text log.
#include <string>

#include "graphics/image_loader.h"
#include "graphics/scene.h"
#include "script/input.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/right_click.h"
#include "script/saturate.h"
#include "script/variables.h"
#include "text/lookback.h"
#include "text/lookback_layout.h"
#include "text/message_window.h"
#include "script/shift_jis.h"

namespace {

// The string-variable operand of a query, with the command's own message.
int32_t ReadTextTarget(const char* textUtf8) {
  return ReadVariableOperand('$', "構文エラー", textUtf8);
}

// The text without the given single bytes, stepping over double-byte characters whole.
std::string WithoutBytes(std::string_view text, bool dropBackslash) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // The second byte of a double-byte character can be 0x5C, the value of a backslash, so the
    // pair is copied whole and only single bytes are tested. A lead byte at the very end has no
    // partner and is treated as a single byte.
    if (IsSjisLeadByte(c) && i + 1 < text.size()) {
      out += c;
      out += text[++i];
    } else if (c != '\n' && !(dropBackslash && c == '\\')) {
      out += c;
    }
  }
  return out;
}

void CmdLookbackon() { textLog.enabled = true; }
void CmdLookbackoff() { textLog.enabled = false; }
void CmdLookbackflush() { ClearTextLog(); }
void CmdMaxkaisoupage() { textLog.maxPages = ReadNumber(); }

void CmdLookbackcolor() {
  lookback.colour = ReadLiteralColor("エラー", "lookbackcolorのパラメータは#rrggbbの色指定です。");
}

void CmdLookbackvoice() {
  StringBuffer name;
  ReadString(name);
  lookback.sound.Assign(name.view());
}

void CmdLookbackbutton() {
  StringBuffer tag;
  for (int i = 0; i < kLookbackButtonCount; ++i) {
    if (i > 0) ExpectComma();
    ReadString(tag);
    LoadImage(lookback.buttons[i], tag.view());
  }
  // Set only after the loop has gone through every button's tag.
  lookback.buttonsLoaded = true;
}

void CmdLookbacksp() {
  lookback.upSprite = ReadNumber();
  ExpectComma();
  lookback.downSprite = ReadNumber();
  lookback.useSprites = true;
}

// In this mode SystemMenu goes straight to ShowLookback instead of opening the menu.
void CmdRlookback() { input.rightClickMode = kRightClickLookback; }

void CmdGettext() {
  int32_t target = ReadTextTarget("gettextの引数は文字変数です。");
  // Drops newlines and backslashes alike: a page holding "ab", a backslash, a newline and "cd" is
  // stored as "abcd".
  variables.text[target].Assign(WithoutBytes(GetPage(0), true));
}

void CmdGetlog() {
  int32_t target = ReadTextTarget("getlogの引数は文字変数です。");
  ExpectComma();
  variables.text[target].Assign(GetPage(ReadNumber()));
}

void CmdGetlogtext() {
  int32_t target = ReadTextTarget("getlogtextの引数は文字変数です。");
  ExpectComma();
  // Only newlines are dropped here and backslashes stay, while getlog stores the page with both.
  variables.text[target].Assign(WithoutBytes(GetPage(ReadNumberTerm()), false));
}

void CmdGettaglog() {
  int32_t target = ReadTextTarget("gettaglogの引数は文字変数です。");
  ExpectComma();
  variables.text[target].Assign(GetTag(ReadNumber()));
}

void CmdCheckpage() {
  int32_t target = ReadVariableOperand('%', "構文エラー", "checkpageの第一引数は数字変数です。");
  ExpectComma();
  int32_t wanted = ReadNumber();
  // The size is made signed before comparing, so a negative number gives 1 instead of turning into
  // a huge unsigned one. With 3 pages in the log, asking for 3 stores 1 and asking for 4 stores 0.
  variables.numeric[target] = static_cast<int32_t>(textLog.pages.size()) >= wanted ? 1 : 0;
  ApplyLimits();
}

constexpr int kLogSpriteColourLimit = 64;

// logsp and its forms: the text as a sprite picture of the window's text area, in the window's font settings or
// (ownGeometry) the glyph size and pitches given.
void MakeLogSprite(bool visible, bool ownGeometry) {
  int32_t n = ReadNumber();
  ExpectComma();
  StringBuffer text;
  ReadString(text);
  ExpectComma();
  int32_t x = ReadNumber();
  ExpectComma();
  int32_t y = ReadNumber();
  MessageWindow& w = messageWindow;
  // RenderLogPicture takes no sizes as arguments, so the logsp2 forms lend theirs to the message
  // window for the call. These four values put the window's own geometry back at the end.
  const int32_t saved[4] = {w.fontWidth, w.fontHeight, w.cellWidth, w.cellHeight};
  if (ownGeometry) {
    int32_t fw = (ExpectComma(), ReadNumber());
    int32_t fh = (ExpectComma(), ReadNumber());
    int32_t px = (ExpectComma(), ReadNumber());
    int32_t py = (ExpectComma(), ReadNumber());
    w.fontWidth = fw, w.fontHeight = fh;
    // A cell is the glyph plus its spacing: a width of 26 with a pitch of 2 gives cells 28 wide.
    w.cellWidth = SaturateToInt32(int64_t{fw} + px), w.cellHeight = SaturateToInt32(int64_t{fh} + py);
  }
  uint32_t colours[kLogSpriteColourLimit] = {0xffffff};
  int32_t count = 0;
  for (SkipBlanks(); CursorByte() == ','; SkipBlanks()) {
    ++scriptCursor;
    uint32_t c = ReadLiteralColor("エラー", "logspの色指定は#rrggbbです。");
    // Colours past the limit are still read, so that the cursor passes them, but they are not
    // kept.
    if (count < kLogSpriteColourLimit) colours[count++] = c;
  }
  // With no colour given, the white that the array starts with in its first place counts as the
  // one colour.
  if (count == 0) count = 1;
  EraseMessageWindow();
  // All arguments are read by now, so a sprite number out of range draws nothing but leaves the
  // cursor after the command.
  if (n >= 0 && n < kSpriteCount) {
    Sprite& sp = scene.sprites[n];
    // Marked once with the old picture and position and again after the change, so both the area
    // it leaves and the area it now covers are redrawn.
    DirtySprite(n);
    RenderLogPicture(sp.surface, text.view(), colours, count);
    sp.tag = "bklg";
    sp.x = x, sp.y = y;
    sp.visible = visible ? 1 : 0;
    DirtySprite(n);
  }
  w.fontWidth = saved[0], w.fontHeight = saved[1], w.cellWidth = saved[2], w.cellHeight = saved[3];
}

void CmdLogsp() { MakeLogSprite(true, false); }
void CmdLogsph() { MakeLogSprite(false, false); }
void CmdLogsp2() { MakeLogSprite(true, true); }
void CmdLogsph2() { MakeLogSprite(false, true); }

const CommandEntry kCommands[] = {
    {"lookbackon", CmdLookbackon},       {"lookbackoff", CmdLookbackoff},       {"lookbackflush", CmdLookbackflush},
    {"maxkaisoupage", CmdMaxkaisoupage}, {"lookbackcolor", CmdLookbackcolor},   {"lookbackvoice", CmdLookbackvoice},
    {"lookbackbutton", CmdLookbackbutton}, {"lookbacksp", CmdLookbacksp},       {"rlookback", CmdRlookback},
    {"gettext", CmdGettext},             {"getlog", CmdGetlog},                 {"getlogtext", CmdGetlogtext},
    {"gettaglog", CmdGettaglog},         {"checkpage", CmdCheckpage},           {"logsp", CmdLogsp},
    {"logsph", CmdLogsph},               {"logsp2", CmdLogsp2},                 {"logsph2", CmdLogsph2},
};

}  // namespace

QUORIN_COMMAND_FAMILY(lookbackCommands, kCommands);
