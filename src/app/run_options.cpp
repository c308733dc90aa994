// The options of the current run, filled from the command line by main.
#include "app/run_options.h"

RunOptions runOptions;
