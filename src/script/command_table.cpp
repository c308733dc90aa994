// Lookup of built-in commands by name: one open-addressed hash table built from every family's table.
#include "script/commands.h"

#include <cstdint>
#include <cstring>

#include "script/cursor.h"

namespace {

// The power of two lets a mask wrap the index. Some slots must stay free, because both probe loops
// end only at a match or a free slot.
constexpr int kSlots = 2048;  // a power of two, well above the ~440 commands

// A null name marks a free slot. The name is kept as a pointer, so the family's strings must live
// as long as the table.
struct Slot {
  const char* name;
  uint32_t length;
  uint32_t hash;
  CommandHandler handler;
};

struct BuiltinTable {
  Slot slots[kSlots];
  bool built = false;
};
BuiltinTable builtinTable;

uint32_t HashName(std::string_view name) {
  uint32_t h = kNameHashSeed;
  for (char c : name) h = HashNameStep(h, c);
  return h;
}

bool SameName(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

void Insert(const CommandEntry& entry) {
  uint32_t hash = HashName(entry.name);
  // Collisions move to the next slot: hash 4095 starts at slot 2047 and goes on at slot 0.
  uint32_t i = hash & (kSlots - 1);
  while (builtinTable.slots[i].name != nullptr) {
    if (std::strcmp(builtinTable.slots[i].name, entry.name) == 0) return;  // the first family listed wins
    i = (i + 1) & (kSlots - 1);
  }
  builtinTable.slots[i] = {entry.name, static_cast<uint32_t>(std::strlen(entry.name)), hash, entry.handler};
}

}  // namespace

void AddCommandFamily(const CommandFamily& family) {
  for (int i = 0; i < family.count; ++i) {
    // An entry without a handler takes no slot, so a later family can still supply that name.
    if (family.entries[i].handler != nullptr) Insert(family.entries[i]);
  }
  // True from the first family on, not only after the last one.
  builtinTable.built = true;
}

bool CommandTableBuilt() { return builtinTable.built; }

CommandHandler FindBuiltinCommand(std::string_view name) { return FindBuiltinCommand(name, HashName(name)); }

// The hash must come from the same steps as HashName; with any other value the name is not found.
CommandHandler FindBuiltinCommand(std::string_view name, uint32_t hash) {
  uint32_t i = hash & (kSlots - 1);
  for (const Slot* slot = &builtinTable.slots[i]; slot->name != nullptr; slot = &builtinTable.slots[i]) {
    if (slot->hash == hash && slot->length == name.size() && SameName(slot->name, name.data(), name.size())) {
      return slot->handler;
    }
    i = (i + 1) & (kSlots - 1);
  }
  return nullptr;
}
