// Commands: the CD volume and the value that restorecdvol puts back.
#include <cstdint>

#include "audio/cd_volume.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/variables.h"

namespace {

void CmdGetCdVol() {
  int32_t number = ReadVariableOperand('%', "構文エラー", "getcdvolの第一引数は数字変数です。");
  // The control's value is stored as the 32-bit number it is.
  variables.numeric[number] = static_cast<int32_t>(GetCdVolume());
  ApplyLimits();
}

void CmdSetCdVol() { SetCdVolume(ReadNumber()); }
void CmdSetCdRestoreVol() { cdVolumeControls.cdRestoreVolume = ReadNumber(); }
void CmdResetCdRestoreVol() { cdVolumeControls.cdRestoreVolume = -1; }

void CmdRestoreCdVol() {
  if (cdVolumeControls.cdRestoreVolume != -1) SetCdVolume(cdVolumeControls.cdRestoreVolume);
}

const CommandEntry kCommands[] = {
    {"getcdvol", CmdGetCdVol},
    {"setcdvol", CmdSetCdVol},
    {"setcdrestorevol", CmdSetCdRestoreVol},
    {"resetcdrestorevol", CmdResetCdRestoreVol},
    {"restorecdvol", CmdRestoreCdVol},
};

}  // namespace

QUORIN_COMMAND_FAMILY(cdVolumeCommands, kCommands);
