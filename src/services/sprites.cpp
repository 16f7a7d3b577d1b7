/*
 * Turns a resource name into a texture from the engine's assets and puts it on a button image.
 */
#include "services/sprites.h"

#include <set>
#include <string>

#include "platform/engine/log.h"

namespace pl::game {

engine::Asset<ui::Texture> loadSprite(engine::Engine& engine, std::string_view name) {
  const std::string path = std::string(name) + ".png";
  std::string error;
  auto t = engine.assets().load<ui::Texture>(path, error);
  if (!t) {
    static std::set<std::string> reported;  // log text only, one line per missing picture
    if (reported.insert(path).second) log::warn("button picture ", path, ": ", error);
  }
  return t;
}

void showSprite(engine::Engine& engine, ui::Image* image, std::string_view name) {
  if (!image) return;
  auto t = loadSprite(engine, name);
  // ManageUI asks on each frame, so an unchanged picture is not set again, and a failed load keeps
  // the one already shown.
  if (t && image->texture != t) image->setTexture(std::move(t));
}

}  // namespace pl::game
