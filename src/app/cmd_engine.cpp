// Commands: the ends of the define block and of the game (game, end), which act on the window and the plug-ins.
#include "app/engine_reset.h"
#include "app/subsystem_hooks.h"
#include "script/commands.h"
#include "script/interpreter.h"
#include "script/run_end.h"

namespace {

void CmdEnd() {
  RunPluginEndHooks();
  EndRun(kExitGameEnded);
}

void CmdGame() {
  interpreter.defineEnded = true;
  StartGameFromDefine();
}

const CommandEntry kCommands[] = {
    {"end", CmdEnd},
    {"game", CmdGame},
};

}  // namespace

QUORIN_COMMAND_FAMILY(hostFlowCommands, kCommands);
