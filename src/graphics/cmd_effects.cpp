// Commands: effect slots and settings, print and repaint, the shakes and the flush-out.
#include "graphics/composition.h"
#include "graphics/effects.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/variables.h"

namespace {

// type [, duration [, image]]: type 1 takes nothing more, types 15 and 18 also their rule picture.
void ReadEffectDefinition(EffectSlot& slot) {
  slot.type = ReadNumber();
  // Cleared before the early returns, so that a redefined slot keeps nothing of its earlier
  // definition: a slot of type 15 with a rule picture, redefined as type 10, ends with an empty
  // image.
  slot.duration = 0;
  slot.image.clear();
  if (slot.type == 1) return;
  ExpectComma();
  slot.duration = ReadNumber();
  if (slot.type != 15 && slot.type != 18) return;
  ExpectComma();
  StringBuffer image;
  ReadString(image);
  slot.image.assign(image.view());
}

void CmdEffect() {
  int32_t n = ReadNumber();
  // n is also the index into slots, so it is checked before the slot is touched. Slots 0 and 1
  // cannot be defined by a script.
  if (n < 2 || n >= kEffectSlotCount) ReportError("パラメータエラー", "effect命令の第一パラメータは2～255です。");
  ExpectComma();
  ReadEffectDefinition(effectSettings.slots[n]);
}

void CmdWindoweffect() { ReadEffectDefinition(effectSettings.windowEffect); }

void CmdPrint() { EffectPart(); }

void CmdRepaint() {
  // Takes no effect argument, unlike print: it refreshes the picture and then shows it with effect
  // type 1, duration 0 and no rule picture.
  EnsureEffectSurfaces();
  RefreshScreen(nullptr);
  RunEffect(1, 0, {}, nullptr);
}

void CmdEffectblank() { effectSettings.effectBlank = ReadNumber(); }
void CmdEffectcut() { effectSettings.effectCut = true; }
void CmdSeteffectspeed() { effectSettings.effectSpeed = ReadNumber(); }

void CmdGeteffectspeed() {
  // The operand gives the variable's index, not its value. ApplyLimits runs after the write, so
  // that the new value is held to the limits as well.
  int32_t var = ReadVariableOperand('%', "構文エラー", "geteffectspeedの第一引数は数字変数です。");
  variables.numeric[var] = effectSettings.effectSpeed;
  ApplyLimits();
}

// Fixes the order of the two reads for the three shakes: amplitude first, then duration.
void ReadAmplitudeAndDuration(int32_t& amplitude, int32_t& duration) {
  amplitude = ReadNumber();
  ExpectComma();
  duration = ReadNumber();
}

void CmdQuake() {
  int32_t amplitude, duration;
  ReadAmplitudeAndDuration(amplitude, duration);
  Quake(amplitude, duration);
}

void CmdQuakex() {
  int32_t amplitude, duration;
  ReadAmplitudeAndDuration(amplitude, duration);
  // The flag picks the axis: true for quakex, false for quakey.
  QuakeAlongAxis(true, amplitude, duration);
}

void CmdQuakey() {
  int32_t amplitude, duration;
  ReadAmplitudeAndDuration(amplitude, duration);
  QuakeAlongAxis(false, amplitude, duration);
}

void CmdFlushout() { FlushOut(ReadNumber()); }

const CommandEntry kEffectCommands[] = {
    {"effect", CmdEffect},
    {"effectblank", CmdEffectblank},
    {"effectcut", CmdEffectcut},
    {"flushout", CmdFlushout},
    {"geteffectspeed", CmdGeteffectspeed},
    {"print", CmdPrint},
    {"quake", CmdQuake},
    {"quakex", CmdQuakex},
    {"quakey", CmdQuakey},
    {"repaint", CmdRepaint},
    {"seteffectspeed", CmdSeteffectspeed},
    {"windoweffect", CmdWindoweffect},
    {"yugami", CmdFlushout},
};

}  // namespace

QUORIN_COMMAND_FAMILY(effectCommands, kEffectCommands);
