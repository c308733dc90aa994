// config.txt: the optional one-switch configuration file of the game folder.
#pragma once

#include <string_view>

// True when a line of the text begins with "cdfadeoff" (only the first 255 bytes of a line count).
bool ConfigSetsCdFadeOff(std::string_view text);
// Reads config.txt when it exists and sets soundSettings.cdFadeOff from it.
void ReadConfigFile();
