// Commands: plug-in commands (exec_dll, setlayer, layermessage).
#include <cstdint>

#include "plugin/command_plugin.h"
#include "plugin/layers.h"
#include "plugin/plugin_state.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"

namespace {

int32_t ReadLayerNumber() {
  int32_t n = ReadNumber();
  if (n < 0 || n >= kLayerCount) ReportError("エラー", "レイヤ番号が不正です");
  return n;
}

void CmdExecDll() {
  StringBuffer spec;
  ReadString(spec);
  RunCommandPlugin(spec.view());
}

void CmdSetlayer() {
  int32_t n = ReadLayerNumber();
  ExpectComma();
  int32_t interval = ReadNumber();
  ExpectComma();
  StringBuffer spec;
  ReadString(spec);
  AttachLayer(n, interval, spec.view());
}

// The layer number is checked as setlayer checks it: a number outside the table must not reach it.
void CmdLayermessage() {
  int32_t n = ReadLayerNumber();
  ExpectComma();
  StringBuffer message;
  ReadString(message);
  SendLayerMessage(n, message.view());
}

const CommandEntry kCommands[] = {
    {"exec_dll", CmdExecDll},
    {"setlayer", CmdSetlayer},
    {"layermessage", CmdLayermessage},
};

}  // namespace

QUORIN_COMMAND_FAMILY(pluginCommands, kCommands);
