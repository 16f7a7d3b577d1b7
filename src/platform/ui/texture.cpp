/*
 * Turns image bytes into immutable textures: the registered asset loader calls fromBytes, which
 * decodes them and moves the pixels into fromImage.
 */
#include "platform/ui/texture.h"

#include "platform/engine/assets.h"

namespace pl::ui {

std::shared_ptr<const Texture> Texture::fromBytes(std::span<const std::byte> bytes, const std::string& name,
                                                  std::string& error) {
  render::Image image;
  std::string why;
  std::span<const uint8_t> raw(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // A successful decode must also pass valid(), so a bad image ends in the error path.
  if (!render::decodeImage(raw, image, &why) || !image.valid()) {
    error = "not a readable image (PNG, JPEG, TGA or BMP expected): " + why;
    return nullptr;
  }
  return fromImage(std::move(image), name);
}

std::shared_ptr<const Texture> Texture::fromImage(render::Image image, std::string name) {
  // The constructor is private, so std::make_shared could not call it. The pointer is non-const
  // only until the fields are filled.
  std::shared_ptr<Texture> t(new Texture());
  t->image_ = std::move(image);
  t->name_ = std::move(name);
  return t;
}

// Interface textures are assets: image files under assets/.
PL_REGISTER_ASSET_LOADER(Texture, [](std::span<const std::byte> bytes, const std::string& path, std::string& error) {
  return Texture::fromBytes(bytes, path, error);
});

}  // namespace pl::ui
