// Commands: the message window and the text printer.
#include <algorithm>
#include <string>

#include "graphics/composition.h"
#include "graphics/scene.h"
#include "graphics/text_image.h"
#include "graphics/window_layer.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/interpreter.h"
#include "script/saturate.h"
#include "script/variables.h"
#include "text/lookback.h"
#include "text/message_window.h"
#include "text/printer.h"
#include "script/shift_jis.h"

namespace {

// Carries out the script commands that set up the message window, its fonts and colours, and the
// text printer. Handlers with arguments read them at scriptCursor in the order written, so the
// order of the read calls is the command's syntax. Most handlers only store settings in shared
// state such as messageWindow, windowLayer, textHooks and printer, which later drawing and
// printing use; others erase, clear or recompose the window at once. The table at the end ties
// each script word to its handler.
int32_t ReadNumberArg() { return ReadNumber(); }
int32_t NextNumber() {
  ExpectComma();
  return ReadNumber();
}

void StoreNumber(int32_t variable, int32_t value) {
  variables.numeric[variable] = value;
  ApplyLimits();
}

// Reads either a colour or a picture tag, and each choice cancels the other: a colour empties the
// tag and releases the picture, a tag sets frameColour to -1. A colour is followed by all four
// edges, a picture only by its left and top. With keepRectangle no coordinates are read and the
// frame's rectangle is not set here.
void ReadFrameBackground(bool keepRectangle) {
  MessageWindow& w = messageWindow;
  SkipBlanks();
  if (CursorByte() == '#') {
    w.frameColour = static_cast<int32_t>(ParseColor(ScriptText() + scriptCursor + 1));
    // ParseColor gets only a pointer, so the cursor is moved here: one byte for the '#' and six
    // for the digits.
    scriptCursor += 7;
    w.framePictureTag.Assign({});
    framePicture.Release();
    if (keepRectangle) return;
    w.frameLeft = NextNumber();
    w.frameTop = NextNumber();
    w.frameRight = NextNumber();
    w.frameBottom = NextNumber();
    return;
  }
  StringBuffer tag;
  ReadString(tag);
  w.framePictureTag.Assign(tag.view());
  w.frameColour = -1;
  if (!keepRectangle) {
    w.frameLeft = NextNumber();
    w.frameTop = NextNumber();
  }
  LoadFramePicture(keepRectangle);
}

void SetWindow(bool keepLookback) {
  MessageWindow& w = messageWindow;
  // The old window is erased first, while messageWindow still holds the geometry it was drawn
  // with.
  EraseMessageWindow(true);
  ClearPage();
  if (!keepLookback) ClearTextLog();
  int32_t x = ReadNumberArg();
  int32_t y = NextNumber();
  int32_t cpl = NextNumber();
  int32_t lines = NextNumber();
  // Zero passes this check; only negative counts are reported.
  if (cpl < 0 || lines < 0) ReportError("エラー", "setwindowの縦横文字数指定が間違っています。");
  int32_t fw = NextNumber();
  int32_t fh = NextNumber();
  int32_t px = NextNumber();
  int32_t py = NextNumber();
  int32_t speed = NextNumber();
  int32_t bold = NextNumber();
  int32_t shadow = NextNumber();
  // The eleven numbers are all read before the first is stored. The frame's part comes after them
  // and is stored as it is read.
  w.textLeft = x, w.textTop = y, w.charsPerLine = cpl, w.lineCount = lines;
  w.fontWidth = fw, w.fontHeight = fh;
  // Cells hold glyph plus spacing, so fw 26 and px 2 give a cellWidth of 28. The 64-bit sum is
  // clamped to the int32 range.
  w.cellWidth = SaturateToInt32(int64_t{fw} + px), w.cellHeight = SaturateToInt32(int64_t{fh} + py);
  w.textSpeed = speed, w.bold = bold, w.shadow = shadow;
  ExpectComma();
  ReadFrameBackground(false);
}

void CmdSetwindow() { SetWindow(false); }
void CmdSetwindow3() { SetWindow(true); }

void CmdSetwindow2() {
  MessageWindow& w = messageWindow;
  // The window is taken out of the picture and its frame area refreshed before the new background
  // is read, so nothing of the old background remains under the new one. The text geometry, the
  // page and the log are left alone.
  windowLayer.composed = false;
  w.windowShown = false;
  DirtyRect frame{w.frameLeft, w.frameTop, w.frameRight, w.frameBottom};
  RefreshScreen(&frame);
  ReadFrameBackground(true);
  windowLayer.composed = true;
  RecomposeWindow(0, false);
  w.windowShown = true;
}

void CmdLocate() {
  int32_t column = ReadNumberArg();
  int32_t line = NextNumber();
  messageWindow.column = column;
  messageWindow.line = line;
}

void CmdIndent() { messageWindow.indent = ReadNumberArg(); }

void CmdTateyoko() {
  MessageWindow& w = messageWindow;
  w.verticalRequested = ReadNumberArg();
  // The direction changes at once only at the start of a page. With the pen at column 3 just the
  // request is recorded, so text already set and text still to come on that page do not mix
  // directions.
  if (w.column == 0 && w.line == 0) w.vertical = w.verticalRequested;
}

void CmdTextspeed() { messageWindow.textSpeed = ReadNumberArg(); }

void CmdDefaultspeed() {
  MessageWindow& w = messageWindow;
  w.speedTable[0] = ReadNumberArg();
  w.speedTable[1] = NextNumber();
  w.speedTable[2] = NextNumber();
}

void CmdTextspeeddefault() {
  MessageWindow& w = messageWindow;
  // Without the speed item in the menu, textSpeed becomes -1 instead of an entry of the table.
  w.textSpeed = w.speedItemInMenu ? w.speedTable[0] : -1;
}

void CmdSettextspeed() {
  messageWindow.speedRange[0] = ReadNumberArg();
  messageWindow.speedRange[1] = NextNumber();
}

void CmdSetfont() {
  StringBuffer face;
  ReadString(face);
  messageWindow.fontName.Assign(face.view());
}

void CmdDefaultfont() {
  StringBuffer face;
  ReadString(face);
  messageWindow.defaultFontName.Assign(face.view());
}

// Text pictures (strsp, :s tags) use the sprite font; `clear` makes them follow the message window again.
void CmdSpfont() {
  SkipBlanks();
  TextPictureFont& font = textPictureFont;
  // A quote or '$' starts a string, the font's name; otherwise the argument must be the bare word
  // "clear".
  if (CursorByte() != '"' && CursorByte() != '$') {
    TokenBuffer word;
    ReadToken(word);
    if (word.view() != "clear") ReportError("エラー", "spfontの引数は、文字列もしくはclearです。");
    font.set = false;
    return;
  }
  StringBuffer face;
  ReadString(face);
  const MessageWindow& w = messageWindow;
  font.set = true;
  font.face.assign(face.view());
  SkipBlanks();
  // With a name alone, the window's present sizes and styles are copied, so later changes to the
  // window do not reach text pictures. cellWidth already includes the spacing and serves as the
  // advance as it is.
  if (CursorByte() != ',') {
    font.width = w.fontWidth, font.height = w.fontHeight, font.advance = w.cellWidth;
    font.bold = w.bold > 0, font.shadow = w.shadow != 0;
    return;
  }
  font.width = NextNumber();
  font.height = NextNumber();
  // The script gives the spacing, not the advance, so the width read just before is added: 20 with
  // a spacing of 2 advances by 22.
  font.advance = SaturateToInt32(int64_t{font.width} + NextNumber());
  NextNumber();  // the vertical advance: text pictures are laid out in one row
  font.bold = NextNumber() != 0;
  font.shadow = NextNumber() != 0;
}

void CmdUnderline() { scene.standBaseline = ReadNumberArg(); }

void CmdShadedistance() {
  MessageWindow& w = messageWindow;
  w.shadeOffsetX = ReadNumberArg();
  w.shadeOffsetY = NextNumber();
  w.shadeOffsetSet = true;
}

void CmdMojitype() { messageWindow.mojiType = ReadNumberArg(); }

void CmdSetcolor() {
  int32_t n = ReadNumberArg();
  SkipBlanks();
  // The byte after the comma is skipped unexamined; the six after it are the colour.
  ++scriptCursor;
  if (n < 0 || n > 255) ReportError("エラー", "setcolorの番号は0-255です");
  // For ",#ff0000" the cursor now stands on the '#', so the digits begin one byte further on, and
  // seven bytes take it past the colour.
  messageWindow.colourTable[n] = static_cast<int32_t>(ParseColor(ScriptText() + scriptCursor + 1));
  scriptCursor += 7;
}

void CmdTextoff() {
  SetWindowChipsVisible(false);
  EraseMessageWindow(true);
}

void CmdTexton() {
  SetWindowChipsVisible(true);
  windowLayer.composed = true;
  RecomposeWindow(1, true);
}

void CmdTextclear() {
  MessageWindow& w = messageWindow;
  // The page is committed while its text is still there; ClearPage comes after.
  CommitPage();
  w.column = w.line = 0;
  // Both flags are kept across ClearPage. A window that was hidden stays hidden, with composed as
  // it was, and only a shown one is recomposed.
  bool shown = w.windowShown;
  bool composed = windowLayer.composed;
  w.windowShown = false;  // ClearPage's redraw is done here once
  ClearPage();
  w.windowShown = shown;
  windowLayer.composed = composed;
  if (shown) {
    windowLayer.composed = true;
    RecomposeWindow(2, false);
    w.windowShown = true;
  }
}

void CmdTextcommit() { CommitPage(); }

void CmdTextmode() {
  // A window on screen is erased before the mode changes, thus still under the old mode.
  if (messageWindow.windowShown) EraseMessageWindow();
  messageWindow.textMode = ReadNumberArg();
}

void CmdTexthide() {
  MessageWindow& w = messageWindow;
  w.textHidden = 1;
  RecomposeWindow(1, true);
}

void CmdTextshow() {
  MessageWindow& w = messageWindow;
  w.textHidden = 0;
  RecomposeWindow(1, true);
}

void CmdErasetextwindow() {
  int32_t n = ReadNumberArg();
  // 2 is stored as mode 1 with keepForStanding switched on. Any other number is stored as it is
  // and switches the flag off, so a later 1 undoes what 2 added.
  messageWindow.eraseMode = n == 2 ? 1 : n;
  windowLayer.keepForStanding = n == 2;
}

void CmdWindowback() { windowLayer.behindSprites = true; }
void CmdNoteraseman() { windowLayer.keepStandingOnHide = true; }
void CmdBtnnowindowerase() { messageWindow.buttonWaitKeepsWindow = true; }

void CmdGetcursorpos() {
  const MessageWindow& w = messageWindow;
  int32_t x = ReadVariableOperand('%', "構文エラー", "getcurposの第１，２引数は数字変数です。");
  ExpectComma();
  int32_t y = ReadVariableOperand('%', "構文エラー", "getcurposの第１，２引数は数字変数です。");
  // Both targets are read before either is written. Should they name the same variable, it ends up
  // with the vertical position.
  variables.numeric[x] = CellX(w.column, w.line);
  variables.numeric[y] = CellY(w.column, w.line);
  ApplyLimits();
}

void CmdGetnextline() {
  const MessageWindow& w = messageWindow;
  int32_t x = ReadVariableOperand('%', "構文エラー", "getnextlineの第１，２引数は数字変数です。");
  ExpectComma();
  int32_t y = ReadVariableOperand('%', "構文エラー", "getnextlineの第１，２引数は数字変数です。");
  variables.numeric[x] = w.textLeft;
  variables.numeric[y] = SaturateToInt32(w.textTop + (int64_t{w.line} + 1) * w.cellHeight);
  ApplyLimits();
}

void CmdPuttext() {
  StringBuffer text;
  ReadString(text);
  PrintText(text.view());
}

void CmdBr() { LineFeed(); }

void CmdClickstr() {
  StringBuffer chars;
  ReadString(chars);
  printer.clickstrChars.Assign(chars.view());
  printer.pageMargin = NextNumber();
}

void CmdLinepage() { textHooks.linepage = true; }

void CmdLinepage2() {
  textHooks.linepage2 = true;
  printer.pageMargin = ReadNumberArg();
}

void CmdClickskippage() { printer.clickPageSkip = true; }

void CmdKinsoku() {
  TokenBuffer word;
  ReadToken(word);
  if (word.view() == "on") printer.kinsokuOff = false;
  else if (word.view() == "off") printer.kinsokuOff = true;
  else ReportError("エラー", "kinsoku命令にはonかoffを指定してください。");
}

void ReadKinsokuLists(bool append) {
  // Both strings are read before either list changes, and both are required: first the characters
  // for noStartChars, then those for noEndChars.
  StringBuffer noStart, noEnd;
  ReadString(noStart);
  ExpectComma();
  ReadString(noEnd);
  if (append) {
    printer.noStartChars.Append(noStart.view());
    printer.noEndChars.Append(noEnd.view());
  } else {
    printer.noStartChars.Assign(noStart.view());
    printer.noEndChars.Assign(noEnd.view());
  }
}

void CmdAddkinsoku() { ReadKinsokuLists(true); }
void CmdSetkinsoku() { ReadKinsokuLists(false); }

// Reads the optional size and font name for rubyon and rubyon2. The size is first set to -1 and
// the name emptied, so a command with nothing after it drops what an earlier one had set. Once a
// width is given, a height must follow; the font name may still be left out.
void ReadRubyArguments() {
  while (IsBlank(CursorByte()) || CursorByte() == ':' || CursorByte() == ';') ++scriptCursor;
  printer.rubyWidth = printer.rubyHeight = -1;
  printer.rubyFontName.Assign({});
  if (CursorByte() == '\n' || CursorByte() == '\0') return;
  printer.rubyWidth = ReadNumber();
  printer.rubyHeight = NextNumber();
  SkipBlanks();
  if (CursorByte() == ',') {
    ExpectComma();
    StringBuffer face;
    ReadString(face);
    printer.rubyFontName.Assign(face.view());
  }
}

void CmdRubyon() {
  printer.rubyAlways = true;
  ReadRubyArguments();
}

void CmdRubyon2() {
  printer.rubyPerLine = true;
  ReadRubyArguments();
}

// Ends both forms, whichever was on; the ruby size and font stay stored.
void CmdRubyoff() { printer.rubyAlways = printer.rubyPerLine = false; }

void CmdZenkakko() { textHooks.zenkakko = true; }

void CmdTextgosub() {
  StringBuffer label;
  ReadLabel(label);
  textHooks.textgosubLabel.Assign(label.view());
}

void CmdPretextgosub() {
  StringBuffer label;
  ReadLabel(label);
  textHooks.pretextgosubLabel.Assign(label.view());
}

void CmdTexec() { FinishHookWait(); }

void CmdIspage() {
  int32_t n = ReadVariableOperand('%', "構文エラー", "ispageの引数は数字変数です。");
  StoreNumber(n, printer.hookWaitWasPage ? 1 : 0);
}

// Targets are read from the command; the tag is read at the position saved on the call stack.
void CmdGettag() {
  // The saved return position is where the calling text goes on. Only if a '[' stands exactly
  // there is there a tag to read, and pos starts just behind it.
  int32_t tagPos = InnermostReturn();
  bool hasTag = tagPos >= 0 && tagPos < script.length && ByteAt(tagPos) == '[';
  int32_t pos = hasTag ? tagPos + 1 : -1;
  // Once this is true, the remaining targets are still parsed, so the cursor gets past the
  // command, but they receive an empty string or 0.
  bool ended = !hasTag;
  // Each round fills one target from one part of the tag. For "[abc/12]" and the targets $1,%2,
  // the first round stores "abc" and steps over the '/', the second stores 12 and stops at the
  // ']'.
  for (;;) {
    SkipBlanks();
    char kind = CursorByte();
    if (kind != '$' && kind != '%') ReportError("エラー", "gettag指定が間違っています。");
    ++scriptCursor;
    int32_t number = ReadVariableNumber();
    if (kind == '$') {
      std::string part;
      if (!ended) {
        while (ByteAt(pos) != '/' && ByteAt(pos) != ']' && ByteAt(pos) != '\0' && ByteAt(pos) != '\n') {
          // The second byte of a double-byte character can be 0x5D, the value of ']'. The lead
          // byte is therefore copied here and its partner on the next line, without being tested
          // as an end mark.
          if (IsSjisLeadByte(ByteAt(pos)) && ByteAt(pos + 1) != '\0' && ByteAt(pos + 1) != '\n') part += ByteAt(pos++);
          part += ByteAt(pos++);
        }
      }
      variables.text[number].Assign(part);
    } else {
      int32_t value = 0;
      if (!ended) {
        // ReadNumberTerm reads at scriptCursor, so the cursor is lent to the tag and then put back
        // among the command's targets.
        int32_t saved = scriptCursor;
        scriptCursor = pos;
        value = ReadNumberTerm();
        pos = scriptCursor;
        scriptCursor = saved;
      }
      variables.numeric[number] = value;
    }
    if (!ended) {
      // Only a '/' leads to another part; whatever else stands here ends the tag for the targets
      // that follow.
      if (ByteAt(pos) == '/') ++pos;
      else ended = true;
    }
    SkipBlanks();
    if (CursorByte() != ',') break;
    ExpectComma();
  }
  // The return position is moved behind the tag, over parts no target asked for and every ']' in a
  // row, so the caller resumes after it: for "[abc/12]xyz" at the 'x'. Without a tag the position
  // is left as it was.
  if (hasTag) {
    while (ByteAt(pos) != ']' && ByteAt(pos) != '\0' && ByteAt(pos) != '\n') ++pos;
    while (ByteAt(pos) == ']') ++pos;
    MoveInnermostReturn(pos);
  }
}

void CmdLinkcolor() {
  printer.linkColour = static_cast<int32_t>(ReadLiteralColor("エラー", "linkcolor命令の第一引数はリンク部分の#カラー指定です。"));
  ExpectComma();
  printer.linkActiveColour =
      static_cast<int32_t>(ReadLiteralColor("エラー", "linkcolor命令の第ニ引数はアクティブ時の#カラー指定です。"));
}

// The first number and the next one to hand out start equal, so numbering begins at the argument
// itself.
void CmdTextbtnstart() { printer.textButtonFirst = printer.nextTextButton = ReadNumberArg(); }

// Two words may share a handler, as setfont and font do. A new command needs its handler above and
// a row here.
const CommandEntry kCommands[] = {
    {"setwindow", CmdSetwindow},
    {"setwindow2", CmdSetwindow2},
    {"setwindow3", CmdSetwindow3},
    {"locate", CmdLocate},
    {"indent", CmdIndent},
    {"tateyoko", CmdTateyoko},
    {"textspeed", CmdTextspeed},
    {"defaultspeed", CmdDefaultspeed},
    {"textspeeddefault", CmdTextspeeddefault},
    {"settextspeed", CmdSettextspeed},
    {"setfont", CmdSetfont},
    {"font", CmdSetfont},
    {"defaultfont", CmdDefaultfont},
    {"shadedistance", CmdShadedistance},
    {"spfont", CmdSpfont},
    {"underline", CmdUnderline},
    {"mojitype", CmdMojitype},
    {"setcolor", CmdSetcolor},
    {"textoff", CmdTextoff},
    {"texton", CmdTexton},
    {"textclear", CmdTextclear},
    {"textcommit", CmdTextcommit},
    {"textmode", CmdTextmode},
    {"texthide", CmdTexthide},
    {"textshow", CmdTextshow},
    {"erasetextwindow", CmdErasetextwindow},
    {"windowback", CmdWindowback},
    {"noteraseman", CmdNoteraseman},
    {"btnnowindowerase", CmdBtnnowindowerase},
    {"getcursorpos", CmdGetcursorpos},
    {"getnextline", CmdGetnextline},
    {"puttext", CmdPuttext},
    {"br", CmdBr},
    {"clickstr", CmdClickstr},
    {"linepage", CmdLinepage},
    {"linepage2", CmdLinepage2},
    {"clickskippage", CmdClickskippage},
    {"kinsoku", CmdKinsoku},
    {"addkinsoku", CmdAddkinsoku},
    {"setkinsoku", CmdSetkinsoku},
    {"rubyon", CmdRubyon},
    {"rubyon2", CmdRubyon2},
    {"rubyoff", CmdRubyoff},
    {"zenkakko", CmdZenkakko},
    {"textgosub", CmdTextgosub},
    {"pretextgosub", CmdPretextgosub},
    {"texec", CmdTexec},
    {"ispage", CmdIspage},
    {"gettag", CmdGettag},
    {"linkcolor", CmdLinkcolor},
    {"textbtnstart", CmdTextbtnstart},
};

}  // namespace

QUORIN_COMMAND_FAMILY(textCommands, kCommands);
