// Commands: debugging commands.
#include "script/commands.h"

namespace {

// Placeholder entry until the family's first command lands; the empty name is never a token.
const CommandEntry kCommands[] = {
    {"", nullptr},
};

}  // namespace

QUORIN_COMMAND_FAMILY(debugCommands, kCommands);
