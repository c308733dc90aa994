// Tag lines and display lines: the statements that are text. A display line is expanded (variables put in) and
// handed to the printer; with pretextgosub active, each line and each tag line first runs the hook.
#include "text/display_line.h"

#include <algorithm>
#include <cstring>

#include "script/cursor.h"
#include "script/engine_hooks.h"
#include "script/error.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/loader.h"
#include "script/shift_jis.h"
#include "script/variables.h"
#include "text/lookback.h"
#include "text/message_window.h"
#include "text/printer.h"

namespace {

// Enters the pretextgosub subroutine with the cursor saved for its return.
void EnterPretextHook(int32_t returnOffset) {
  CallSubroutine(returnOffset, textHooks.pretextgosubLabel.view(), "スタックが溢れました。");
  interpreter.savePointFlag = false;
  textHooks.textStarted = true;
}

void RunTagLine() {
  if (ByteAt(scriptCursor + 1) == '[') ++scriptCursor;
  int32_t open = scriptCursor;
  int32_t close = open + 1;
  // The second byte of a double-byte character may be 0x5D, which is not the closing bracket.
  while (ByteAt(close) != ']' && ByteAt(close) != '\n' && ByteAt(close) != '\0') {
    close += IsSjisLeadByte(ByteAt(close)) && ByteAt(close + 1) != '\n' && ByteAt(close + 1) != '\0' ? 2 : 1;
  }
  // A hook that returns without gettag comes back to the same tag; stepping over it keeps that from looping forever.
  if (textHooks.textStarted && textHooks.lastTagHook == open) {
    scriptCursor = close;
    while (ByteAt(scriptCursor) == ']') ++scriptCursor;
    textHooks.lastTagHook = -1;
    return;
  }
  textHooks.lastTagHook = open;
  textHooks.currentTag.Assign(std::string_view(ScriptText() + open + 1, static_cast<size_t>(close - open - 1)));
  textHooks.tagPresent = true;
  StoreTag(textHooks.currentTag.view());
  EnterPretextHook(open);
}

// 【 and the next 】 of the line become [[ and ]] in place; the length of the script does not change.
void RewriteZenkakkoLine() {
  char* text = script.text.data();
  text[scriptCursor] = '[';
  text[scriptCursor + 1] = '[';
  for (int32_t i = scriptCursor + 2; text[i] != '\n' && text[i] != '\0'; ++i) {
    if (static_cast<unsigned char>(text[i]) == 0x81 && static_cast<unsigned char>(text[i + 1]) == 0x7A) {
      text[i] = ']';
      text[i + 1] = ']';
      break;
    }
    if (IsSjisLeadByte(text[i]) && text[i + 1] != '\n' && text[i + 1] != '\0') ++i;
  }
}

struct DisplayLine {
  char text[kDisplayLineLimit + 1];
  int length = 0;
  // For each byte, the script offset of the item it was expanded from (the printer resumes there).
  int32_t source[kDisplayLineLimit + 1];
  int32_t itemStart = 0;
  void Add(const char* bytes, int n) {
    if (length + n > kDisplayLineLimit) {
      ReportErrorF("エラー", "表示文が長すぎます（展開後%dバイトまで）", kDisplayLineLimit);
    }
    std::memcpy(text + length, bytes, static_cast<size_t>(n));
    std::fill_n(source + length, n, itemStart);
    length += n;
  }
  void Add(char c) { Add(&c, 1); }
};

void AppendFullWidthNumber(DisplayLine& line, int32_t value) {
  if (value < 0) line.Add(kSjisFullMinus, 2);
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>(magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  while (n--) {
    char full[2] = {static_cast<char>(kSjisFullDigitLead), static_cast<char>(kSjisFullDigitZero + digits[n])};
    line.Add(full, 2);
  }
}

// The display line from the cursor to its end, with the variables put in; the cursor stops at the line feed, or
// behind the wait that ends the line when textgosub is active.
void ExpandDisplayLine(DisplayLine& line, bool hookEnds) {
  bool literal = false;
  for (;;) {
    const char* text = ScriptText();
    char c = text[scriptCursor];
    line.itemStart = scriptCursor;
    if (c == '\n' || c == '\0') break;
    if (IsSjisLeadByte(c) && text[scriptCursor + 1] != '\n' && text[scriptCursor + 1] != '\0') {
      line.Add(text + scriptCursor, 2);
      scriptCursor += 2;
      continue;
    }
    if (c == '{' || c == '}') {
      literal = c == '{';
      line.Add(c);
      ++scriptCursor;
      continue;
    }
    if (literal) {
      line.Add(c);
      ++scriptCursor;
      continue;
    }
    if (hookEnds && (c == '@' || c == '\\')) {
      line.Add(c);
      ++scriptCursor;
      break;
    }
    if (c == '$') {
      StringBuffer value;
      ReadString(value);
      line.Add(value.text, value.length);
      continue;
    }
    if ((c == '%' || c == '?') && !(scriptCursor >= 2 && text[scriptCursor - 2] == '!')) {
      AppendFullWidthNumber(line, ReadNumberTerm());
      continue;
    }
    line.Add(c);
    ++scriptCursor;
  }
}

void RunDisplayLine() {
  const bool atLineStart =
      scriptCursor == 0 || ByteAt(scriptCursor - 1) == '\n' || ByteAt(scriptCursor - 1) == '\r';
  if (!textHooks.textStarted && PretextgosubActive() && atLineStart) {
    if (!interpreter.defineMode && !textHooks.pageHasText && interpreter.savePointFlag) {
      if (engineHooks.takeSavePoint != nullptr) engineHooks.takeSavePoint(scriptCursor);
    }
    textHooks.currentTag.Assign({});
    textHooks.tagPresent = false;
    EnterPretextHook(scriptCursor);
    return;
  }
  if (interpreter.defineMode) ReportError("定義ブロックエラー", "*defineブロックには、表示文はおけません。");
  textHooks.textStarted = false;

  DisplayLine line;
  ExpandDisplayLine(line, TextgosubActive());
  line.itemStart = scriptCursor;  // the waits appended here stand for the line's end
  if (textHooks.linepage) line.Add('\\');
  // The page is judged by the window as it stands now (as the printer's clickstr waits judge it): copies kept by
  // the printer would still hold the previous page's count, or nothing before the first print.
  if (textHooks.linepage2) {
    line.Add(messageWindow.line >= int64_t{messageWindow.lineCount} - printer.pageMargin ? '\\' : '@');
  }
  line.source[line.length] = scriptCursor;
  PrintText(std::string_view(line.text, static_cast<size_t>(line.length)), line.source);
}

}  // namespace

void SkimDisplayLine(bool textgosubActive) {
  DisplayLine line;
  ExpandDisplayLine(line, textgosubActive);
}

void RunTextStatement() {
  const char c = CursorByte();
  if (c == '[' && PretextgosubActive()) {
    RunTagLine();
  } else if (static_cast<unsigned char>(c) == 0x81 && static_cast<unsigned char>(ByteAt(scriptCursor + 1)) == 0x79 &&
             PretextgosubActive() && textHooks.zenkakko) {
    RewriteZenkakkoLine();
    RunTagLine();
  } else {
    RunDisplayLine();
  }
}
