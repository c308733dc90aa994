// The options of the current run.
#include "app/run_options.h"

RunOptions runOptions;
