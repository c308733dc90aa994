// The dispatcher's voice shortcuts: `vNAME`, `dvNAME` and `mvNAME` play voice files named by the command.
#pragma once

#include <string_view>

// True when the name is a voice shortcut (it begins with v, dv or mv) and was handed to the sound system.
bool PlayVoiceShortcut(std::string_view commandName);
