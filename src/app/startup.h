// RunEngine: the one-time start-up and the start-up passes (load, index, define block, play).
#pragma once

// Never returns: the run ends through EndEngine.
[[noreturn]] void RunEngine();
