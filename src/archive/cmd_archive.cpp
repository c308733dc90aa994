// Commands: qra, qr2, qr3, qradir, addqradir, arc, spi.
#include "archive/archive_set.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"

namespace {

void CmdQra() { archiveSet.archiveMode = true; }

void CmdQr2() {
  archiveSet.archiveMode = true;
  archiveSet.prefixOneByte = true;
}

void CmdQr3() {
  archiveSet.archiveMode = true;
  archiveSet.prefixTwoBytes = true;
}

void CmdQradir() {
  StringBuffer dir;
  ReadString(dir);
  std::string_view value = dir.view();
  if (!value.empty() && value.back() == '\\') value.remove_suffix(1);
  archiveSet.archiveDirectory = value;
}

void CmdAddqradir() {
  StringBuffer dir;
  ReadString(dir);
  archiveSet.extraArchiveDirectory = dir.view();
}

// Every definereset pass runs the *define block again; a registration already held is not stored twice, so
// the passes never add up to the limit. The first equal registration wins a lookup anyway.
void Register(OwnedString* list, int& count) {
  StringBuffer read;
  ReadString(read);
  OwnedString registration(read.view());
  registration.LowerCase();
  for (int i = 0; i < count; ++i) {
    if (list[i] == registration.view()) return;
  }
  if (count >= kPluginRegistrationLimit) ReportError("エラー", "SPI設定が多すぎます。");
  list[count] = registration;
  ++count;
}

void CmdArc() { Register(archiveSet.archivePlugins, archiveSet.archivePluginCount); }

void CmdSpi() { Register(archiveSet.imagePlugins, archiveSet.imagePluginCount); }

const CommandEntry kCommands[] = {
    {"qra", CmdQra},       {"qr2", CmdQr2}, {"qr3", CmdQr3}, {"qradir", CmdQradir},
    {"addqradir", CmdAddqradir}, {"arc", CmdArc}, {"spi", CmdSpi},
};

}  // namespace

QUORIN_COMMAND_FAMILY(archiveCommands, kCommands);
