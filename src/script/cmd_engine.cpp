// Commands: engine flow (defsub, reset, definereset); `end` and `game` are the host's.
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/interpreter.h"

namespace {

void CmdDefsub() {
  TokenBuffer name;
  ReadToken(name);
  if (name.length > 0 && name.text[0] == '_') ReportError("エラー", "defsubサブルーチンの一文字目に_は使えません。");
  if (interpreter.userCommandIndex.count(name.view())) return;  // declared again: the first declaration stands
  interpreter.userCommandIndex.emplace(std::string(name.view()),
                                       static_cast<int32_t>(interpreter.userCommands.size()));
  interpreter.userCommands.emplace_back(name.view());
  ForgetResolvedStatements();  // the new name may hide a built-in command resolved before
}

void CmdReset() { ResetToStart(); }

void CmdDefinereset() { interpreter.restartRequested = true; }

const CommandEntry kCommands[] = {
    {"defsub", CmdDefsub}, {"reset", CmdReset}, {"definereset", CmdDefinereset},
};

}  // namespace

QUORIN_COMMAND_FAMILY(engineFlowCommands, kCommands);
