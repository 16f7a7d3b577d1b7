/*
 * Produces the random sequence from four 32-bit words of state. setSeed spreads one 64-bit seed
 * over them, next() steps them, and both range() overloads draw from next(), so each draw shifts
 * what later callers get.
 */
#include "platform/engine/random.h"

namespace pl::engine {
namespace {
// k must be 1 to 31; 0 would shift by 32, which is undefined.
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::setSeed(std::uint64_t seed) {
  // splitmix advances `seed` by reference, so the calls mix different inputs. The mixing is
  // one-to-one, so a and b cannot both be 0 and the state is not all zero.
  std::uint64_t a = splitmix(seed), b = splitmix(seed);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::next() {
  const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
  // Taken before s_[1] changes below; the order of these steps defines the sequence.
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

float Random::range(float a, float b) {
  // 24 random bits over 2^24 − 1 steps: both ends are reachable.
  float u = static_cast<float>(next() >> 8) / 16777215.0f;
  float r = a + (b - a) * u;
  // Rounding must not step outside [a, b].
  float lo = a < b ? a : b, hi = a < b ? b : a;
  return r < lo ? lo : (r > hi ? hi : r);
}

int Random::range(int a, int b) {
  if (b <= a) return a;
  // Lemire's unbiased bounded integer.
  std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
  // The high half of the product is the offset: for [0, 6) a draw of 0x80000001 gives 3 × 2^32 +
  // 6, so 3.
  std::uint64_t m = static_cast<std::uint64_t>(next()) * span;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span, 4 for span 6: low halves 0 to 3 are redrawn so that each result is
    // equally likely.
    std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(next()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(m >> 32));
}

}  // namespace pl::engine
