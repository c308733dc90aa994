// Commands: select, selgosub, selnum, the csel family, and the colours and sounds of choices.
#include <cstring>

#include "interaction/choices.h"
#include "graphics/window_layer.h"
#include "interaction/command_args.h"
#include "interaction/wait_hooks.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/loader.h"
#include "script/variables.h"
#include "text/lookback.h"
#include "text/message_window.h"

namespace {

struct ChoiceList {
  std::vector<OwnedString> texts;   // only the texts shown
  std::vector<OwnedString> labels;  // the label of each text shown
};

bool IsListBreak(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void SkipListBreaks() {
  while (IsListBreak(CursorByte())) ++scriptCursor;
}

// Items follow each other after a comma, across line ends; an item whose text is empty is left out.
ChoiceList ReadChoiceList(bool withLabels) {
  ChoiceList list;
  for (;;) {
    StringBuffer text;
    ReadString(text);
    StringBuffer label;
    label.Clear();
    if (withLabels) {
      ExpectComma();
      ReadLabel(label);
    }
    if (text.length > 0) {
      list.texts.emplace_back(text.view());
      list.labels.emplace_back(label.view());
    }
    SkipListBreaks();
    if (CursorByte() != ',') return list;
    ++scriptCursor;
    SkipListBreaks();
  }
}

int32_t ChooseFromList(const ChoiceList& list) {
  const MessageWindow& w = messageWindow;
  return RunChoiceLoop(static_cast<int32_t>(list.texts.size()), w.column, w.line, list.texts.data());
}

void EndPageOfChoices() {
  ClearPage();
  CommitPage();
}

// True when the command must end here: a right-click action took over, the wait was left (for a reset or a
// load, which the interpreter does next), or nothing was shown.
bool ChoiceWasTakenOver(int32_t chosen) { return chosen < 0 || WaitMustEnd(); }

void RunLabelledChoice(bool asSubroutine) {
  ChoiceList list = ReadChoiceList(true);
  int32_t chosen = ChooseFromList(list);
  if (ChoiceWasTakenOver(chosen)) return;
  EndPageOfChoices();
  if (asSubroutine) {
    CallSubroutine(scriptCursor, list.labels[chosen].view(), "gosub文のせいでスタックが溢れました。");
  } else {
    JumpToLabel(list.labels[chosen].view());
  }
}

void CmdSelect() { RunLabelledChoice(false); }
void CmdSelgosub() { RunLabelledChoice(true); }

void CmdSelnum() {
  int32_t variable = ReadNumericVariableArg("構文エラー", "selnumの第一引数は数値変数です。");
  ExpectComma();
  ChoiceList list = ReadChoiceList(false);
  int32_t chosen = ChooseFromList(list);
  // Left for a reset or a load, the page of choices still ends before the command does.
  if (chosen < 0 && !WaitMustEnd()) return;
  EndPageOfChoices();
  if (WaitMustEnd()) return;
  variables.numeric[variable] = chosen;  // limits are not applied to the index
}

void CmdCsel() {
  ChoiceList list = ReadChoiceList(true);
  choices.cselTexts = std::move(list.texts);
  choices.cselLabels = std::move(list.labels);
  choices.cselCount = static_cast<int32_t>(choices.cselTexts.size());
  interpreter.savePointFlag = false;
  windowLayer.composed = true;
  RefreshScreenAtOnce();
  JumpToLabel("customsel");
}

bool IsCselChoice(int32_t n) { return n >= 0 && n < choices.cselCount; }

void CmdCselgoto() {
  int32_t n = ReadNumber();
  if (!IsCselChoice(n)) ReportError("エラー", "cselgotoの番号に当たる選択肢がありません。");
  EndPageOfChoices();
  JumpToLabel(choices.cselLabels[n].view());
}

void CmdGetcselnum() {
  int32_t variable = ReadNumericVariableArg("構文エラー", "getcselnumの第一引数は数字変数です。");
  StoreQueryResult(variable, choices.cselCount);
}

void CmdGetcselstr() {
  int32_t variable = ReadVariableOperand('$', "構文エラー", "getcselstrの第一引数は文字変数です。");
  ExpectComma();
  int32_t n = ReadNumber();
  variables.text[variable].Assign(IsCselChoice(n) ? choices.cselTexts[n].view() : std::string_view());
}

// Blanks, tabs, line ends and comment lines up to the next statement.
int32_t SkipToStatement(int32_t at) {
  for (;;) {
    char c = ByteAt(at);
    if (IsListBreak(c)) {
      ++at;
    } else if (c == ';') {
      while (ByteAt(at) != '\n' && ByteAt(at) != '\0') ++at;
    } else {
      return at;
    }
  }
}

bool IsCselAt(int32_t at) {
  static constexpr char kName[] = "csel";
  for (int i = 0; kName[i]; ++i) {
    if (LowerAscii(ByteAt(at + i)) != kName[i]) return false;
  }
  char after = LowerAscii(ByteAt(at + 4));
  return !(IsTokenStart(after) || (after >= '0' && after <= '9'));
}

void CmdNextcsel() {
  int32_t variable = ReadNumericVariableArg("エラー", "nextcsel命令の第一パラメータは数字変数です。");
  // A `for` frame on top (a non-positive entry) or a position beyond the script is nowhere to look.
  const int32_t at = InnermostReturn();
  bool next = at > 0 && at <= script.length && IsCselAt(SkipToStatement(at));
  StoreQueryResult(variable, next ? 1 : 0);
}

void CmdSelectcolor() {
  choices.choiceActiveColour = ReadLiteralColor("エラー", "selectcolorのパラメータが違います。");
  ExpectComma();
  choices.choiceColour = ReadLiteralColor("エラー", "selectcolorのパラメータが違います。");
}

void CmdSelectvoice() {
  OwnedString* sounds[] = {&choices.choiceOpenSound, &choices.choiceOverSound, &choices.choiceDecideSound};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) ExpectComma();
    StringBuffer name;
    ReadString(name);
    sounds[i]->Assign(name.view());
  }
}

// `cselbtn` belongs with the button table of the button wait, which reads choices.cselTexts.
const CommandEntry kCommands[] = {
    {"select", CmdSelect},
    {"selgosub", CmdSelgosub},
    {"selnum", CmdSelnum},
    {"csel", CmdCsel},
    {"cselgoto", CmdCselgoto},
    {"getcselnum", CmdGetcselnum},
    {"getcselstr", CmdGetcselstr},
    {"nextcsel", CmdNextcsel},
    {"selectcolor", CmdSelectcolor},
    {"selectvoice", CmdSelectvoice},
};

}  // namespace

QUORIN_COMMAND_FAMILY(choiceCommands, kCommands);
