// Commands: labelexist.
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/labels.h"
#include "script/variables.h"

namespace {

void CmdLabelexist() {
  int32_t number = ReadVariableOperand('%', "エラー", "labelexistの第一引数は数字変数です。");
  ExpectComma();
  StringBuffer label;
  ReadLabel(label);
  // Zero from FindLabel counts as found and only a negative result stores 0, so a missing label
  // gives the script an answer instead of an error.
  variables.numeric[number] = FindLabel(label.view()) >= 0 ? 1 : 0;
}

const CommandEntry kCommands[] = {
    {"labelexist", CmdLabelexist},
};

}  // namespace

QUORIN_COMMAND_FAMILY(labelCommands, kCommands);
