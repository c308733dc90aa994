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

// Defines a family with external linkage; the host's list of families names it (app/command_families.h).
#define QUORIN_COMMAND_FAMILY(familyName, table) \
  extern const CommandFamily familyName;         \
  const CommandFamily familyName{table, static_cast<int>(sizeof(table) / sizeof(table[0]))}

// Adds a family to the lookup table: a name already there keeps its first handler. The host adds every family
// once at start (BuildCommandTable, app/command_families.h).
void AddCommandFamily(const CommandFamily& family);
bool CommandTableBuilt();
// The handler of a built-in command, or nullptr.
CommandHandler FindBuiltinCommand(std::string_view name);
// The same with the name's hash as ReadToken computed it (HashNameStep from kNameHashSeed).
CommandHandler FindBuiltinCommand(std::string_view name, uint32_t hash);
