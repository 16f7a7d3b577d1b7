#pragma once
// Heap allocation counter for the executables that measure steady frames
// (tests and benchmarks). Link alloc_counter.cpp into exactly such an
// executable: it replaces the global allocation functions. Under
// AddressSanitizer the sanitizer's allocator stays and the count is 0.

#include <cstdint>

namespace pl::test {

/// Calls of any global operator new since the program started (0 under AddressSanitizer).
std::uint64_t allocationCount();

}  // namespace pl::test
