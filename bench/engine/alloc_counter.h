#pragma once
// Heap allocation counter of the benchmark executable.

#include <cstdint>

namespace pl::bench {

/// Calls of any global operator new since the program started.
std::uint64_t allocationCount();

}  // namespace pl::bench
