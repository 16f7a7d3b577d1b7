// Counting replacements of the global allocation functions. They live in
// their own file so that the compiler sees them only as out-of-line calls.

#include "support/alloc_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Each replaced operator new goes through countedAlloc or countedAlignedAlloc, which raise
// gAllocations, call trace() and take memory from the C heap. Every operator delete hands it back
// with free. Both atomics are constant-initialised, so allocations made by other static
// initialisers are counted correctly. Relaxed order is enough because no other data is published
// through them.
std::atomic<std::uint64_t> gAllocations{0};
std::atomic<bool> gTrace{false};
}  // namespace

std::uint64_t pl::test::allocationCount() { return gAllocations.load(std::memory_order_relaxed); }
void pl::test::traceAllocations(bool on) { gTrace.store(on, std::memory_order_relaxed); }

// AddressSanitizer owns the allocator in sanitizer builds.
#if !defined(__SANITIZE_ADDRESS__)

namespace {

// Stops an operator new reached from inside trace() from starting another trace. It is per thread,
// so other threads still print theirs.
thread_local bool tInTrace = false;

void trace() {
  if (!gTrace.load(std::memory_order_relaxed) || tInTrace) return;
  tInTrace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  // write and backtrace_symbols_fd go straight to descriptor 2, without the heap use that a stream
  // or backtrace_symbols could add.
  static const char kLine[] = "--- allocation\n";
  if (write(2, kLine, sizeof kLine - 1) < 0) {}
  backtrace_symbols_fd(frames, n, 2);
  tInTrace = false;
}

void* countedAlloc(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  trace();
  // malloc(0) may return null, which operator new would take for a failure, so an empty request
  // asks for one byte.
  return std::malloc(n ? n : 1);
}

void* countedAlignedAlloc(std::size_t n, std::align_val_t a) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  trace();
  const auto align = static_cast<std::size_t>(a);
  // Rounds up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at 64 become 163
  // / 64 * 64 = 128, and 0 bytes become 64.
  const std::size_t size = n ? (n + align - 1) / align * align : align;
  return std::aligned_alloc(align, size);
}

}  // namespace

void* operator new(std::size_t n) {
  if (void* p = countedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = countedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return countedAlloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return countedAlloc(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = countedAlignedAlloc(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  if (void* p = countedAlignedAlloc(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return countedAlignedAlloc(n, a); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return countedAlignedAlloc(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
// Memory from aligned_alloc is also released with free, so size and alignment can be ignored.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#endif
