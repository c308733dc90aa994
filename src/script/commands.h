// The built-in command table: each command family lists its commands beside their handlers.
#pragma once

#include <cstdint>
#include <string_view>

// A handler reads its own arguments at the script cursor, does one thing, and returns.
using CommandHandler = void (*)();

struct CommandEntry {
  const char* name;  // lower case, as the script writes it
  CommandHandler handler;
};

struct CommandFamily {
  const CommandEntry* entries;
  int count;
};

#define QUORIN_COMMAND_FAMILY(familyName, table) \
  const CommandFamily familyName{table, static_cast<int>(sizeof(table) / sizeof(table[0]))}

// One family per file; each file defines its own. A family without commands yet uses an empty table.
extern const CommandFamily engineFlowCommands;      // script/cmd_engine.cpp
extern const CommandFamily labelCommands;           // script/cmd_labels.cpp
extern const CommandFamily variableCommands;        // script/cmd_variables.cpp
extern const CommandFamily flowCommands;            // script/cmd_flow.cpp
extern const CommandFamily arithmeticCommands;      // script/cmd_arith.cpp
extern const CommandFamily fileSystemCommands;      // script/cmd_files.cpp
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
extern const CommandFamily cdVolumeCommands;        // audio/cmd_cd_volume.cpp
extern const CommandFamily persistCommands;         // persist/cmd_persist.cpp
extern const CommandFamily systemMenuCommands;      // sysmenu/cmd_sysmenu.cpp
extern const CommandFamily pluginCommands;          // plugin/cmd_plugin.cpp

// Builds the lookup table once; later calls do nothing.
void BuildCommandTable();
// The handler of a built-in command, or nullptr.
CommandHandler FindBuiltinCommand(std::string_view name);
// The same with the name's hash as ReadToken computed it (HashNameStep from kNameHashSeed).
CommandHandler FindBuiltinCommand(std::string_view name, uint32_t hash);
