// Commands: the debug window and the debug log.
#include <cstdio>

#include "app/debug_window.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/interpreter.h"

namespace {

// Unlike the d key, the command opens the window for a packed script too.
void CmdCreatedebugwindow() { OpenDebugWindow(); }

void CmdDebuglog() { debugWindow.debugLogToFile = ReadNumber(); }

// A developer's check that ends the run: the script position of its arguments and the depth of the call stack.
void CmdTestfunc() {
  char values[32];
  std::snprintf(values, sizeof values, "%d %d", scriptCursor, callStack.depth);
  ReportError(values, values);
}

const CommandEntry kCommands[] = {
    {"createdebugwindow", CmdCreatedebugwindow},
    {"debuglog", CmdDebuglog},
    {"testfunc", CmdTestfunc},
};

}  // namespace

QUORIN_COMMAND_FAMILY(debugCommands, kCommands);
