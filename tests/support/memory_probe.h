// How much memory a piece of work takes at its peak, measured in a child process so earlier tests do not count.
#pragma once

#include <cstdint>
#include <functional>

// Runs `work` in a forked child and returns by how many bytes the child's peak resident memory grew while it
// ran, or -1 when the child could not be run or measured.
int64_t PeakMemoryGrowth(const std::function<void()>& work);
