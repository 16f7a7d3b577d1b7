#pragma once
// The engine's one random generator (xoshiro128**), seedable so that a run
// with the same seed and inputs is reproducible on every machine.

#include <array>
#include <cstdint>

namespace pl::engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
  /// The generator's whole state: a sequence goes on exactly from a state it was in.
  using State = std::array<std::uint32_t, 4>;
  /// Restarts the sequence.
  void setSeed(std::uint64_t seed);
  /// The state now (a replay stores it when its scene starts).
  State state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
  /// Continues from a state taken with state(); an all-zero state (which the
  /// generator can never leave) is refused and the state stays as it was.
  bool setState(const State& s) {
    if ((s[0] | s[1] | s[2] | s[3]) == 0) return false;
    for (int i = 0; i < 4; ++i) s_[i] = s[static_cast<std::size_t>(i)];
    return true;
  }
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
