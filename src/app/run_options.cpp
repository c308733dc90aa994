// The options of the run, in the library so that tests and tools linking the error path find them.
#include "app/run_options.h"

RunOptions runOptions;
