#pragma once
// The engine's one random generator (xoshiro128**), seedable so that a run
// with the same seed and inputs is reproducible on every machine.

#include <cstdint>

namespace pl::engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
  /// Restarts the sequence.
  void setSeed(std::uint64_t seed);
  /// Next raw 32-bit value.
  std::uint32_t next();
  /// Float in [a, b], both ends included.
  float range(float a, float b);
  /// Integer in [a, b), b excluded; returns a when b <= a.
  int range(int a, int b);
  /// Float in [0, 1].
  float value() { return range(0.0f, 1.0f); }

 private:
  std::uint32_t s_[4];
};

}  // namespace pl::engine
