// Command plug-ins: exec_dll runs a library's QuorPlugInMain once with its argument text and the result values.
#pragma once

#include <string_view>

void RunCommandPlugin(std::string_view spec);
