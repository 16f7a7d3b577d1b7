/*
 * Turns asset paths into cached, typed, shared assets. A load first looks in the cache, then finds
 * the loader for the type, reads the bytes through the path check, and decodes them. Loaders sit
 * in one process-wide table that must be filled before the first load of their type, while each
 * registry keeps its own cache. Failures come back as null or empty with a message and are never
 * cached, so a later call tries again.
 */
#include "platform/engine/assets.h"

#include "platform/engine/file_read.h"

namespace pl::engine {

// The table is built on first call, so loaders registered by static initializers in other source
// files find it ready whatever their order.
AssetLoaders& AssetLoaders::global() {
  static AssetLoaders loaders;
  return loaders;
}

const AssetLoader* AssetLoaders::find(std::type_index type) const {
  auto it = loaders_.find(type);
  return it == loaders_.end() ? nullptr : &it->second;
}

AssetRegistry::AssetRegistry(std::filesystem::path root) : root_(std::move(root)) {
  std::error_code ec;
  canonicalRoot_ = std::filesystem::weakly_canonical(root_, ec);
  if (ec) canonicalRoot_ = root_;
}

std::optional<std::filesystem::path> AssetRegistry::resolve(std::string_view path) const {
  if (path.empty() || path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return {};
  std::filesystem::path rel(path);
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return {};
  for (const auto& part : rel)
    if (part == "..") return {};
  std::error_code ec;
  std::filesystem::path full = std::filesystem::weakly_canonical(root_ / rel, ec);
  if (ec) return {};
  // Links may still lead out of the folder: compare canonical prefixes.
  auto r = canonicalRoot_.begin(), f = full.begin();
  // Comparing whole path parts, not characters, keeps a sibling such as /game/assets2 from passing
  // as inside /game/assets.
  for (; r != canonicalRoot_.end(); ++r, ++f)
    if (f == full.end() || *r != *f) return {};
  return full;
}

std::optional<std::vector<std::byte>> AssetRegistry::readBytes(std::string_view path, std::string& error) const {
  auto file = resolve(path);
  if (!file) {
    error = "the path must be relative to assets/ and stay inside it";
    return {};
  }
  std::string text;
  if (!readWholeFile(*file, text, error)) {
    if (error == "no such file") error = "no such file under assets/";
    return {};
  }
  std::vector<std::byte> bytes(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<std::byte>(text[i]);
  return bytes;
}

std::optional<std::string> AssetRegistry::readText(std::string_view path, std::string& error) const {
  auto bytes = readBytes(path, error);
  if (!bytes) return {};
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::shared_ptr<const void> AssetRegistry::load(std::string_view path, std::type_index type, std::string& error) {
  Key key{std::string(path), type};
  // The key is the path as spelt plus the type, so a/b and a/./b are cached separately.
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  const AssetLoader* loader = AssetLoaders::global().find(type);
  if (!loader) {
    error = "no loader is registered for this kind of asset";
    return nullptr;
  }
  auto bytes = readBytes(path, error);
  if (!bytes) return nullptr;
  std::shared_ptr<const void> asset = (*loader)(*bytes, key.path, error);
  if (!asset) {
    if (error.empty()) error = "the file could not be read";
    return nullptr;
  }
  // The loader was given key.path, so the key may be moved only now.
  cache_.emplace(std::move(key), asset);
  return asset;
}

void AssetRegistry::shareCacheOf(const AssetRegistry& other) {
  if (&other == this) return;
  // insert leaves entries already present here untouched.
  for (const auto& kv : other.cache_) cache_.insert(kv);
}

void AssetRegistry::releaseUnused() {
  // A count of one means the cache holds the only reference.
  std::erase_if(cache_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

}  // namespace pl::engine
