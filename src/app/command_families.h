// Every command family of the engine: each file of commands defines one; the host adds them to the core's
// lookup table in this order (a name in two families keeps the first).
#pragma once

#include "script/commands.h"

extern const CommandFamily engineFlowCommands;      // script/cmd_engine.cpp
extern const CommandFamily hostFlowCommands;        // app/cmd_engine.cpp
extern const CommandFamily labelCommands;           // script/cmd_labels.cpp
extern const CommandFamily variableCommands;        // script/cmd_variables.cpp
extern const CommandFamily flowCommands;            // script/cmd_flow.cpp
extern const CommandFamily arithmeticCommands;      // script/cmd_arith.cpp
extern const CommandFamily fileSystemCommands;      // app/cmd_files.cpp
extern const CommandFamily windowCommands;          // app/cmd_window.cpp
extern const CommandFamily debugCommands;           // app/cmd_debug.cpp
extern const CommandFamily textCommands;            // text/cmd_text.cpp
extern const CommandFamily lookbackCommands;        // text/cmd_lookback.cpp
extern const CommandFamily interactionCommands;     // interaction/cmd_interaction.cpp
extern const CommandFamily waitCommands;            // interaction/cmd_waits.cpp
extern const CommandFamily trapCommands;            // interaction/cmd_traps.cpp
extern const CommandFamily choiceCommands;          // interaction/cmd_choices.cpp
extern const CommandFamily buttonCommands;          // interaction/cmd_buttons.cpp
extern const CommandFamily graphicsCommands;        // graphics/cmd_graphics.cpp
extern const CommandFamily sceneCommands;           // graphics/cmd_scene.cpp
extern const CommandFamily compositionCommands;     // graphics/cmd_composition.cpp
extern const CommandFamily effectCommands;          // graphics/cmd_effects.cpp
extern const CommandFamily archiveCommands;         // archive/cmd_archive.cpp
extern const CommandFamily soundCommands;           // audio/cmd_sound.cpp
extern const CommandFamily movieCommands;           // audio/cmd_movie.cpp
extern const CommandFamily cdVolumeCommands;        // audio/cmd_cd_volume.cpp
extern const CommandFamily persistCommands;         // persist/cmd_persist.cpp
extern const CommandFamily systemMenuCommands;      // sysmenu/cmd_sysmenu.cpp
extern const CommandFamily pluginCommands;          // plugin/cmd_plugin.cpp


// Every family, in the order the table takes them.
const CommandFamily* const* CommandFamilies(int& count);
// Builds the lookup table once; later calls do nothing.
void BuildCommandTable();
