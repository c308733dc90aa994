// The list of command families, added to the core's lookup table once.
#include "app/command_families.h"

namespace {

// Gathers the command families defined across the engine into one fixed array. CommandFamilies
// hands out that array with its length, and BuildCommandTable feeds it to the core in array order,
// so moving an entry can change which family wins a shared name.
const CommandFamily* const kFamilies[] = {
      &engineFlowCommands, &hostFlowCommands,   &labelCommands,       &variableCommands, &flowCommands,
      &arithmeticCommands, &fileSystemCommands, &windowCommands,      &debugCommands,    &textCommands,
      &interactionCommands, &graphicsCommands,  &archiveCommands,     &soundCommands,    &persistCommands,
      &systemMenuCommands, &pluginCommands,     &waitCommands,        &trapCommands,     &sceneCommands,
      &choiceCommands,     &compositionCommands, &effectCommands,     &buttonCommands,   &lookbackCommands,
      &movieCommands,      &cdVolumeCommands,
};

}  // namespace

const CommandFamily* const* CommandFamilies(int& count) {
  count = static_cast<int>(sizeof kFamilies / sizeof kFamilies[0]);
  return kFamilies;
}

void BuildCommandTable() {
  // Without this test a second call would hand every family to the core again.
  if (CommandTableBuilt()) return;
  for (const CommandFamily* family : kFamilies) AddCommandFamily(*family);
}
