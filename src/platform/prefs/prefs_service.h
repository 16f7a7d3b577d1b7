#pragma once
// Ties the preferences store to the frame loop: whatever changed during a
// frame is written at its end.

#include <memory>

#include "platform/engine/engine.h"
#include "platform/prefs/store.h"

namespace pl::prefs {

class PrefsService final : public engine::EngineService {
 public:
  /// Owns `store`.
  explicit PrefsService(std::unique_ptr<Store> store) : store_(std::move(store)) {}
  /// The store components read and write.
  Store& store() { return *store_; }
  /// Puts `store` in the place of the current one and gives the current one
  /// back (a replay reads the preferences as they were when it was recorded).
  std::unique_ptr<Store> replaceStore(std::unique_ptr<Store> store) {
    std::swap(store, store_);
    return store;
  }
  /// Flushes the store when the frame changed it.
  void endFrame(engine::Engine&) override {
    if (store_->dirty()) store_->flush();
  }

 private:
  std::unique_ptr<Store> store_;
};

/// The store of a running engine; an engine without a preferences service
/// gets an in-memory one on first use (tests, tools).
Store& storeOf(engine::Engine& engine);

}  // namespace pl::prefs
