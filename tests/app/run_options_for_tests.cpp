// In-process tests link the engine without its main.cpp, which owns the run options; these are the defaults.
#include "app/run_options.h"

RunOptions runOptions;
