#pragma once
// Interface textures: an image file (PNG, JPEG…) as an asset, uploaded to
// the engine's renderer the first time it is drawn.

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "platform/render/image.h"
#include "platform/render/types.h"

namespace pl::engine {
class Engine;
}

namespace pl::ui {

/// A decoded image file ("ui/button.png"). Immutable once made.
class Texture {
 public:
  /// Decodes file bytes; null with `error` set on a fault.
  static std::shared_ptr<const Texture> fromBytes(std::span<const std::byte> bytes, const std::string& name,
                                                  std::string& error);
  /// A texture made from pixels (tests, generated images).
  static std::shared_ptr<const Texture> fromImage(render::Image image, std::string name);
  const std::string& name() const { return name_; }
  int width() const { return image_.width; }    ///< pixels
  int height() const { return image_.height; }  ///< pixels
  const render::Image& image() const { return image_; }

 private:
  Texture() = default;
  render::Image image_;
  std::string name_;
};

}  // namespace pl::ui
