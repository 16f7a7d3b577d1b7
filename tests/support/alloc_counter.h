#pragma once
// Heap allocation counter for the executables that measure steady frames
// (tests and benchmarks). Link alloc_counter.cpp into exactly such an
// executable: it replaces the global allocation functions. Under
// AddressSanitizer the sanitizer's allocator stays and the count is 0.

#include <cstdint>

namespace pl::test {

/// Calls of any global operator new since the program started (0 under AddressSanitizer).
std::uint64_t allocationCount();
/// While on, every counted allocation prints its call stack to stderr (to find
/// what allocates in a frame that should not; addresses: use addr2line).
void traceAllocations(bool on);

}  // namespace pl::test
