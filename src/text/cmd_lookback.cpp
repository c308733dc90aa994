// Commands: the lookback's settings and the queries of the text log.
#include <string>

#include "graphics/image_loader.h"
#include "interaction/input.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/right_click.h"
#include "script/variables.h"
#include "text/lookback.h"
#include "text/shift_jis.h"

namespace {

// The string-variable operand of a query, with the command's own message.
int32_t ReadTextTarget(const char* textUtf8) {
  SkipBlanks();
  if (CursorByte() != '$') ReportError("構文エラー", textUtf8);
  ++scriptCursor;
  return ReadVariableNumber();
}

// The text without the given single bytes, stepping over double-byte characters whole.
std::string WithoutBytes(std::string_view text, bool dropBackslash) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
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
  lookback.buttonsLoaded = true;
}

void CmdLookbacksp() {
  lookback.upSprite = ReadNumber();
  ExpectComma();
  lookback.downSprite = ReadNumber();
  lookback.useSprites = true;
}

void CmdRlookback() { input.rightClickMode = kRightClickLookback; }

void CmdGettext() {
  int32_t target = ReadTextTarget("gettextの引数は文字変数です。");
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
  variables.text[target].Assign(WithoutBytes(GetPage(ReadNumberTerm()), false));
}

void CmdGettaglog() {
  int32_t target = ReadTextTarget("gettaglogの引数は文字変数です。");
  ExpectComma();
  variables.text[target].Assign(GetTag(ReadNumber()));
}

void CmdCheckpage() {
  SkipBlanks();
  if (CursorByte() != '%') ReportError("構文エラー", "checkpageの第一引数は数字変数です。");
  ++scriptCursor;
  int32_t target = ReadVariableNumber();
  ExpectComma();
  int32_t wanted = ReadNumber();
  variables.numeric[target] = static_cast<int32_t>(textLog.pages.size()) >= wanted ? 1 : 0;
  ApplyLimits();
}

const CommandEntry kCommands[] = {
    {"lookbackon", CmdLookbackon},       {"lookbackoff", CmdLookbackoff},       {"lookbackflush", CmdLookbackflush},
    {"maxkaisoupage", CmdMaxkaisoupage}, {"lookbackcolor", CmdLookbackcolor},   {"lookbackvoice", CmdLookbackvoice},
    {"lookbackbutton", CmdLookbackbutton}, {"lookbacksp", CmdLookbacksp},       {"rlookback", CmdRlookback},
    {"gettext", CmdGettext},             {"getlog", CmdGetlog},                 {"getlogtext", CmdGetlogtext},
    {"gettaglog", CmdGettaglog},         {"checkpage", CmdCheckpage},
};

}  // namespace

QUORIN_COMMAND_FAMILY(lookbackCommands, kCommands);
