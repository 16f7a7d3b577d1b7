#pragma once
// Painted textures of the tables: the Comet playfield artwork, lamp insert
// sprites (grey so that a colour tint gives their colour), wood and metal.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pl::textures {

/// An 8-bit RGBA image, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  ///< width × height × 4 bytes
};

/// One texture of the catalogue: its file name under assets/textures/ and its painter.
struct TextureDef {
  std::string_view file;    ///< e.g. "playfield.png"
  Image (*paint)();         ///< paints it (deterministic)
};

/// Every texture the generator writes, in a fixed order.
const std::vector<TextureDef>& catalogue();

/// The Nebula table's textures (nebula_art.cpp); part of the catalogue.
const std::vector<TextureDef>& nebulaTextures();

/// The program's window icon, 64 × 64 (icon.cpp).
Image paintIcon();

/// PNG bytes of an image (stb's encoder, deterministic).
std::string encodePng(const Image& image);

/// Where the Comet playfield artwork puts its inserts, in table units (1 unit
/// = 10 cm, x to the right, z up the table, origin at the playfield centre).
struct Insert {
  std::string_view name;  ///< lamp object name in the table scene
  float x = 0, z = 0;
  bool arrow = false;     ///< arrow insert pointing up the table (else round)
  float r = 0, g = 0, b = 0;
  float radius = 0.15f;   ///< round inserts: radius of the lamp (arrows are 0.42 long)
};
/// The inserts painted on the playfield (the scene places its lamps on them).
const std::vector<Insert>& cometInserts();

/// Where the Comet apron's artwork lies, in table units: it spans x from
/// kApronLeft to kApronRight and z from kApronTop down to kApronBottom.
inline constexpr float kApronLeft = -2.6f, kApronRight = 2.18f, kApronTop = -4.72f, kApronBottom = -5.33f;

}  // namespace pl::textures
