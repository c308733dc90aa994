// The list of command families, added to the core's lookup table once.
#include "app/command_families.h"

void BuildCommandTable() {
  if (CommandTableBuilt()) return;
  const CommandFamily* families[] = {
      &engineFlowCommands, &hostFlowCommands,   &labelCommands,       &variableCommands, &flowCommands,
      &arithmeticCommands, &fileSystemCommands, &windowCommands,      &debugCommands,    &textCommands,
      &interactionCommands, &graphicsCommands,  &archiveCommands,     &soundCommands,    &persistCommands,
      &systemMenuCommands, &pluginCommands,     &waitCommands,        &trapCommands,     &sceneCommands,
      &choiceCommands,     &compositionCommands, &effectCommands,     &buttonCommands,   &lookbackCommands,
      &movieCommands,      &cdVolumeCommands,
      &drawingCommands,    &bitmapUtilityCommands, &textDrawingCommands, &bltCommands, &inputCommands,
  };
  for (const CommandFamily* family : families) AddCommandFamily(*family);
}
