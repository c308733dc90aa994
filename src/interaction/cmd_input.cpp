// Commands: inputstr, input and inputnum (the prompt) and textfield (the field in the window).
#include "interaction/input_dialog.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/interpreter.h"
#include "script/variables.h"

namespace {

std::string ReadText() {
  StringBuffer text;
  ReadString(text);
  return std::string(text.view());
}

// ", dialog width, dialog height, field width, field height" after the last required argument.
void ReadLayout(InputRequest& request) {
  SkipBlanks();
  if (CursorByte() != ',') return;
  int32_t* values[] = {&request.dialogWidth, &request.dialogHeight, &request.fieldWidth, &request.fieldHeight};
  for (int32_t* value : values) {
    ExpectComma();
    *value = ReadNumber();
  }
  request.placed = true;
}

// The two text prompts: the variable, the prompt, a default text for input alone, the length and the
// full-width rule, the layout.
void AskIntoStringVariable(const char* firstArgumentMessage, bool withDefault) {
  int32_t target = ReadVariableOperand('$', "構文エラー", firstArgumentMessage);
  InputRequest request;
  ExpectComma();
  request.prompt = ReadText();
  if (withDefault) {
    ExpectComma();
    request.defaultText = ReadText();
  }
  ExpectComma();
  request.maxLength = ReadNumber();
  ExpectComma();
  request.fullWidthOnly = ReadNumber() != 0;
  ReadLayout(request);
  variables.text[target].Assign(AskForInput(request));
}

// inputstr $s, prompt, max length, full-width only [, layout]
void CmdInputstr() { AskIntoStringVariable("inputstrの第一引数は文字変数です。", false); }

// input $s, prompt, default, max length, full-width only [, layout]
void CmdInput() { AskIntoStringVariable("inputの第一引数は文字変数です。", true); }

// inputnum %n, prompt [, layout]
void CmdInputnum() {
  int32_t target = ReadVariableOperand('%', "構文エラー", "inputnumの第一引数は数字変数です。");
  InputRequest request;
  ExpectComma();
  request.prompt = ReadText();
  request.maxLength = kNumericInput;
  ReadLayout(request);
  std::string text = AskForInput(request);
  variables.numeric[target] = DecimalPrefixValue(text.c_str());
  ApplyLimits();
}

// textfield $s, x1, y1, x2, y2, font width, font height, full-width only
void CmdTextfield() {
  int32_t target = ReadVariableOperand('$', "エラー", "textfield命令の第一引数は文字列変数です");
  int32_t v[7];
  for (int32_t& value : v) {
    ExpectComma();
    value = ReadNumber();
  }
  resultNumber = 0;
  TextFieldRequest request{v[0], v[1], v[2], v[3], v[4], v[5], v[6] != 0, std::string(variables.text[target].view())};
  bool leftWithTab = false;
  std::string text = RunTextField(request, leftWithTab);
  if (leftWithTab) resultNumber = 1;
  variables.text[target].Assign(text);
}

const CommandEntry kCommands[] = {
    {"input", CmdInput},
    {"inputnum", CmdInputnum},
    {"inputstr", CmdInputstr},
    {"textfield", CmdTextfield},
};

}  // namespace

QUORIN_COMMAND_FAMILY(inputCommands, kCommands);
