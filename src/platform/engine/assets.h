#pragma once
// Assets by path under assets/ (never outside it), loaded by typed loaders
// that modules register, and cached by path.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace pl::engine {

/// Turns file bytes into an asset; sets `error` and returns null on a fault.
using AssetLoader = std::function<std::shared_ptr<const void>(std::span<const std::byte> bytes, const std::string& path,
                                                              std::string& error)>;

/// The loaders every module registers at start-up (see PL_REGISTER_ASSET_LOADER).
class AssetLoaders {
 public:
  static AssetLoaders& global();
  /// Registers the loader of asset type T.
  template <class T>
  void add(std::function<std::shared_ptr<const T>(std::span<const std::byte>, const std::string&, std::string&)> fn) {
    loaders_[std::type_index(typeid(T))] = [fn](std::span<const std::byte> b, const std::string& p, std::string& e) {
      return std::shared_ptr<const void>(fn(b, p, e));
    };
  }
  /// The loader of a type, null when none is registered.
  const AssetLoader* find(std::type_index type) const;

 private:
  std::unordered_map<std::type_index, AssetLoader> loaders_;
};

/// The asset folder of a running engine, with its cache.
class AssetRegistry {
 public:
  /// `root` is the assets/ folder.
  explicit AssetRegistry(std::filesystem::path root);
  const std::filesystem::path& root() const { return root_; }

  /// The file a relative asset path names, or nothing when the path is
  /// absolute, climbs out with "..", or resolves (through links) outside root.
  std::optional<std::filesystem::path> resolve(std::string_view path) const;
  /// Reads a whole file; sets `error` and returns nothing on a fault.
  std::optional<std::vector<std::byte>> readBytes(std::string_view path, std::string& error) const;
  /// Text of a file (scene files, input maps); nothing on a fault.
  std::optional<std::string> readText(std::string_view path, std::string& error) const;
  /// Loads or reuses an asset of `type`; null with `error` set on a fault.
  std::shared_ptr<const void> load(std::string_view path, std::type_index type, std::string& error);
  /// Typed form of load().
  template <class T>
  std::shared_ptr<const T> load(std::string_view path, std::string& error) {
    return std::static_pointer_cast<const T>(load(path, std::type_index(typeid(T)), error));
  }
  /// Drops cached assets nobody else holds.
  void releaseUnused();
  /// Adds the cached assets of `other` (same asset folder) to this cache, so
  /// a new engine reuses what an earlier one of the process decoded; exact,
  /// as assets do not change once made. For engines run one after another.
  void shareCacheOf(const AssetRegistry& other);
  /// Cached entries (for tests).
  std::size_t cachedCount() const { return cache_.size(); }

 private:
  std::filesystem::path root_;
  std::filesystem::path canonicalRoot_;
  struct Key {
    std::string path;
    std::type_index type;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const { return std::hash<std::string>{}(k.path) ^ k.type.hash_code(); }
  };
  std::unordered_map<Key, std::shared_ptr<const void>, KeyHash> cache_;
};

}  // namespace pl::engine

/// Registers a loader function `std::shared_ptr<const T> fn(bytes, path, error)` for T.
#define PL_REGISTER_ASSET_LOADER(T, fn)                                  \
  [[maybe_unused]] static const bool plAssetLoader_##T = [] {            \
    ::pl::engine::AssetLoaders::global().add<T>(fn);                     \
    return true;                                                         \
  }()
