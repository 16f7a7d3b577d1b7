#pragma once
// Weak handles. Every cross-object reference a component keeps is a Ref<T>:
// it reads as empty from the moment its target is destroyed (destroy is
// logical and immediate, memory goes later), so nothing can dangle.

#include <cstdint>
#include <utility>

namespace pl::engine {

class Trackable;

/// Control block shared between a target and its handles (single-threaded).
struct Tracker {
  Trackable* target = nullptr;  ///< null once the target is destroyed
  std::uint32_t handles = 0;    ///< live Ref<> count; the block dies with the last one
  bool targetAlive = true;      ///< false once the target's memory is gone
};

/// Base of everything a Ref<> can point at: objects and components.
class Trackable {
 public:
  Trackable() : tracker_(new Tracker{this, 0, true}) {}
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() {
    tracker_->target = nullptr;
    tracker_->targetAlive = false;
    if (tracker_->handles == 0) delete tracker_;
  }
  /// True until the target has been destroyed (logically).
  bool alive() const { return tracker_->target != nullptr; }

 protected:
  /// Makes every handle read empty; called by logical destroy.
  void untrack() { tracker_->target = nullptr; }

 private:
  Tracker* tracker_;
  template <class> friend class Ref;
};

/// Weak handle to an object or component; get() is null once it is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  /// Handle to `target` (null gives an empty handle).
  Ref(T* target) { attach(target ? target->tracker_ : nullptr); }  // NOLINT: implicit by design
  Ref(T& target) : Ref(&target) {}
  Ref(const Ref& o) { attach(o.t_); }
  Ref(Ref&& o) noexcept : t_(std::exchange(o.t_, nullptr)) {}
  template <class U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
  Ref& operator=(const Ref& o) {
    if (this != &o) { Tracker* keep = o.t_; attach(keep); }
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) { detach(); t_ = std::exchange(o.t_, nullptr); }
    return *this;
  }
  Ref& operator=(T* target) { attach(target ? target->tracker_ : nullptr); return *this; }
  ~Ref() { detach(); }

  /// The target, or nullptr when empty or destroyed.
  T* get() const { return t_ && t_->target ? static_cast<T*>(t_->target) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  /// Forgets the target.
  void reset() { detach(); }

 private:
  void attach(Tracker* t) {
    if (t) ++t->handles;
    detach();
    t_ = t;
  }
  void detach() {
    if (t_ && --t_->handles == 0 && !t_->targetAlive) delete t_;
    t_ = nullptr;
  }
  Tracker* t_ = nullptr;
};

}  // namespace pl::engine
