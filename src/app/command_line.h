// The command line: options into RunOptions, or a usage error.
#pragma once

#include <string>
#include <vector>

#include "app/run_options.h"

enum class CommandLineAction { Run, ShowHelp, ShowVersion, UsageError };

struct CommandLineResult {
  CommandLineAction action = CommandLineAction::Run;
  RunOptions options;
  std::string error;
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
std::string VersionText();
// The game folder to use when none was given: the current directory when it holds a script, else the demo.
std::string DefaultGameDir();
bool FolderHoldsScript(const std::string& dir);
