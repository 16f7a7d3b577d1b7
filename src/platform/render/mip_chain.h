#pragma once
// Mipmap levels built on the CPU. A software GL builds them by drawing, and
// the first texture of each format then waits ~90 ms for the driver to
// compile its blit shaders; a 2×2 box filter here takes a few milliseconds.

#include <cstdint>
#include <vector>

namespace pl::render {

/// The next smaller mip level of an RGBA8 picture (`w` × `h`, rows packed):
/// max(1, w/2) × max(1, h/2) pixels written to `out` (resized), each the mean
/// of its 2×2 source block (an odd last column or row is left out, as the
/// halved size does). With `srgb` the colour channels are averaged as linear
/// light and stored back as sRGB; alpha is always averaged as it is.
void halveMipLevel(const uint8_t* rgba, int w, int h, bool srgb, std::vector<uint8_t>& out);

/// The number of mip levels of a `w` × `h` texture down to 1 × 1.
int mipLevelCount(int w, int h);

}  // namespace pl::render
