// The options of this run.
#include "app/run_options.h"

RunOptions runOptions;
