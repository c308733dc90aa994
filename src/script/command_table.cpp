// Lookup of built-in commands by name: one open-addressed hash table built from every family's table.
#include "script/commands.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int kSlots = 2048;  // a power of two, well above the ~440 commands

struct Slot {
  const char* name;
  CommandHandler handler;
};

struct BuiltinTable {
  Slot slots[kSlots];
  bool built = false;
};
BuiltinTable builtinTable;

uint32_t HashName(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

void Insert(const CommandEntry& entry) {
  uint32_t i = HashName(entry.name) & (kSlots - 1);
  while (builtinTable.slots[i].name != nullptr) {
    if (std::strcmp(builtinTable.slots[i].name, entry.name) == 0) return;  // the first family listed wins
    i = (i + 1) & (kSlots - 1);
  }
  builtinTable.slots[i] = {entry.name, entry.handler};
}

}  // namespace

void BuildCommandTable() {
  if (builtinTable.built) return;
  const CommandFamily* families[] = {
      &engineFlowCommands, &labelCommands,       &variableCommands, &flowCommands,       &arithmeticCommands,
      &fileSystemCommands, &windowCommands,      &debugCommands,    &textCommands,       &interactionCommands,
      &graphicsCommands,   &archiveCommands,     &soundCommands,    &persistCommands,    &systemMenuCommands,
      &pluginCommands,     &waitCommands,        &trapCommands,      &sceneCommands,
      &compositionCommands,
  };
  for (const CommandFamily* family : families) {
    for (int i = 0; i < family->count; ++i) {
      if (family->entries[i].handler != nullptr) Insert(family->entries[i]);
    }
  }
  builtinTable.built = true;
}

CommandHandler FindBuiltinCommand(std::string_view name) {
  uint32_t i = HashName(name) & (kSlots - 1);
  while (const char* slotName = builtinTable.slots[i].name) {
    if (name.size() == std::strlen(slotName) && std::memcmp(slotName, name.data(), name.size()) == 0) {
      return builtinTable.slots[i].handler;
    }
    i = (i + 1) & (kSlots - 1);
  }
  return nullptr;
}
