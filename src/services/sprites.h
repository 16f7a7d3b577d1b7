#pragma once
// Button pictures loaded by resource name ("Sprites/Music_On" is the file
// assets/Sprites/Music_On.png), shared by the audio manager and the reward buttons.

#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/ui/image.h"

namespace pl::game {

/// The picture named `name`; null (logged once per name) when the file is missing.
engine::Asset<ui::Texture> loadSprite(engine::Engine& engine, std::string_view name);
/// Shows the picture `name` on `image` (nothing when the image is missing).
void showSprite(engine::Engine& engine, ui::Image* image, std::string_view name);

}  // namespace pl::game
