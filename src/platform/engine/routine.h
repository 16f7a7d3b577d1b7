#pragma once
// Resumable routines: C++20 coroutines owned by a component.
//
//   Routine Ball::blink() {
//     for (;;) { lamp_.toggle(); co_await waitSeconds(0.5f); }
//   }
//   startRoutine(blink());
//
// A routine stops when it returns, when stopped by handle or by its
// component, and when its object is destroyed or deactivated.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace pl::engine {

class Component;

/// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds };

/// co_await nextFrame(): resume in the next frame, after its per-frame work.
struct NextFrame {};
/// co_await endOfFrame(): resume after this frame's render.
struct EndOfFrame {};
/// co_await waitSeconds(s): resume on the first frame once s scaled seconds passed.
struct WaitSeconds { float seconds; };
/// co_await waitRealSeconds(s): the same in unscaled time (runs while time scale is 0).
struct WaitRealSeconds { float seconds; };

inline NextFrame nextFrame() { return {}; }
inline EndOfFrame endOfFrame() { return {}; }
inline WaitSeconds waitSeconds(float s) { return {s}; }
inline WaitRealSeconds waitRealSeconds(float s) { return {s}; }

/// The coroutine type; hand it to Component::startRoutine.
class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    float seconds = 0;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    std::suspend_always await_transform(NextFrame) { wait = WaitKind::NextFrame; return {}; }
    std::suspend_always await_transform(EndOfFrame) { wait = WaitKind::EndOfFrame; return {}; }
    std::suspend_always await_transform(WaitSeconds w) { wait = WaitKind::ScaledSeconds; seconds = w.seconds; return {}; }
    std::suspend_always await_transform(WaitRealSeconds w) { wait = WaitKind::RealSeconds; seconds = w.seconds; return {}; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }
  /// Hands the coroutine to the scheduler.
  Handle release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  void reset() { if (h_) h_.destroy(); h_ = {}; }
  Handle h_;
};

/// Identifies a started routine; 0 is "none".
struct RoutineHandle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

/// Clock values the scheduler compares waits against.
struct RoutineClock {
  double scaledTime = 0;
  double realTime = 0;
  std::uint64_t frame = 0;
};

/// Owns the routines of one scene and resumes them at their frame phases.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the routine to its first wait and keeps it if it waits.
  RoutineHandle start(Component& owner, Routine routine, const RoutineClock& now);
  /// Stops one routine; a routine stopping itself ends at its next wait.
  void stop(RoutineHandle handle);
  /// Stops every routine owned by `owner`.
  void stopAll(const Component& owner);
  /// Resumes routines waiting for the next frame or for seconds that have passed.
  void resumeFrame(const RoutineClock& now);
  /// Resumes routines waiting for the end of this frame.
  void resumeEndOfFrame(const RoutineClock& now);
  /// Moves the waiting routines of `owners` into `to` (an object kept across a scene change),
  /// keeping their handles: a wait for seconds keeps the time it had left, measured from
  /// `from` (this scheduler's clock) to `now` (the clock of `to`); a wait for the next frame
  /// or the end of a frame resumes at the next one of `to`. Not during a resume pass.
  void transfer(const std::vector<const Component*>& owners, RoutineScheduler& to, const RoutineClock& from,
                const RoutineClock& now);
  /// Number of routines still waiting (for tests and the run summary).
  std::size_t size() const;
  /// True while `handle` is waiting.
  bool running(RoutineHandle handle) const;

 private:
  struct Entry {
    Routine::Handle handle;
    const Component* owner;
    std::uint32_t id;
    WaitKind wait;
    double wake;
    std::uint64_t frame;   // frame in which it last suspended
    std::uint64_t pass;    // resume pass during which it last suspended
    bool stopped;
  };
  void resumeEntry(std::size_t index, const RoutineClock& now);
  void sweep();
  std::vector<Entry> entries_;
  std::uint32_t nextId_ = 1;
  std::uint64_t pass_ = 0;
  int depth_ = 0;  // > 0 while a pass runs: stopped entries are swept after it
};

}  // namespace pl::engine
