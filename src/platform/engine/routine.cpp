/*
 * Runs coroutines owned by components, each from one wait to the next. start runs a routine at
 * once to its first wait; after that resumeFrame wakes those waiting for a frame or a time, and
 * resumeEndOfFrame those waiting for the frame's end. resumeEntry does each resume and copies the
 * new wait into the entry. Stopping only marks an entry; sweep destroys the marked coroutine
 * frames, and depth_ holds back the sweeps in start and stop while a routine may be running.
 */
#include "platform/engine/routine.h"

#include <algorithm>

namespace pl::engine {

RoutineScheduler::RoutineScheduler() { entries_.reserve(64); }

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) e.handle.destroy();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine, const RoutineClock& now) {
  Routine::Handle h = routine.release();
  // An empty routine gives an empty handle and uses up no id.
  if (!h) return {};
  std::uint32_t id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  entries_.push_back(Entry{h, &owner, id, WaitKind::None, 0, now.frame, pass_, false});
  ++depth_;
  resumeEntry(entries_.size() - 1, now);
  --depth_;
  if (depth_ == 0) sweep();
  // A routine that finished or was stopped during its first run gives an empty handle.
  return running(RoutineHandle{id}) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::resumeEntry(std::size_t index, const RoutineClock& now) {
  Routine::Handle h = entries_[index].handle;
  // Cleared so that an old wait is not taken for a new one; an entry left at None is not woken by
  // either pass.
  h.promise().wait = WaitKind::None;
  h.resume();
  // The routine may have started others: the vector can have moved.
  Entry& e = entries_[index];
  if (h.done()) {
    e.stopped = true;
    return;
  }
  const auto& p = h.promise();
  e.wait = p.wait;
  e.frame = now.frame;
  e.pass = pass_;
  if (p.wait == WaitKind::ScaledSeconds) e.wake = now.scaledTime + p.seconds;
  else if (p.wait == WaitKind::RealSeconds) e.wake = now.realTime + p.seconds;
}

void RoutineScheduler::stop(RoutineHandle handle) {
  for (auto& e : entries_)
    if (e.id == handle.id) e.stopped = true;
  // A routine may stop itself: destroying its frame while it runs would be undefined, so the outer
  // call sweeps later.
  if (depth_ == 0) sweep();
}

void RoutineScheduler::stopAll(const Component& owner) {
  bool any = false;
  for (auto& e : entries_)
    if (e.owner == &owner && !e.stopped) e.stopped = any = true;
  if (any && depth_ == 0) sweep();
}

void RoutineScheduler::resumeFrame(const RoutineClock& now) {
  ++pass_;
  ++depth_;
  // Entries appended during the pass (new routines) are not visited: they
  // already ran to their first wait.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Entry& e = entries_[i];
    // The frame test allows one resume per frame here: a routine that began waiting in frame 7 is
    // first looked at in frame 8, even if its time is already up.
    if (e.stopped || e.frame >= now.frame) continue;
    bool due = false;
    switch (e.wait) {
      case WaitKind::NextFrame: due = true; break;
      case WaitKind::ScaledSeconds: due = now.scaledTime >= e.wake; break;
      case WaitKind::RealSeconds: due = now.realTime >= e.wake; break;
      default: break;
    }
    if (due) resumeEntry(i, now);
  }
  --depth_;
  sweep();
}

void RoutineScheduler::resumeEndOfFrame(const RoutineClock& now) {
  // If this makes pass_ 6, entries that began waiting at 5 are due, while one that waits again now
  // is stamped 6 and is left for pass 7.
  ++pass_;
  ++depth_;
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Entry& e = entries_[i];
    // A routine that waited for the end of the frame during this very pass
    // resumes at the next frame's end.
    if (e.stopped || e.wait != WaitKind::EndOfFrame || e.pass >= pass_) continue;
    resumeEntry(i, now);
  }
  --depth_;
  sweep();
}

void RoutineScheduler::sweep() {
  auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
    if (!e.stopped) return false;
    e.handle.destroy();
    return true;
  });
  entries_.erase(it, entries_.end());
}

void RoutineScheduler::transfer(const std::vector<const Component*>& owners, RoutineScheduler& to,
                                const RoutineClock& from, const RoutineClock& now) {
  auto owned = [&](const Entry& e) { return std::find(owners.begin(), owners.end(), e.owner) != owners.end(); };
  for (Entry& e : entries_) {
    if (e.stopped || !owned(e)) continue;
    Entry moved = e;
    // Keeps the time still to wait: wake 12.5 on an old clock at 10 becomes 2.5 on a new clock at
    // 0.
    if (moved.wait == WaitKind::ScaledSeconds) moved.wake = now.scaledTime + (e.wake - from.scaledTime);
    else if (moved.wait == WaitKind::RealSeconds) moved.wake = now.realTime + (e.wake - from.realTime);
    moved.frame = now.frame;
    moved.pass = to.pass_;
    // Handles stay valid: the id moves with the routine unless `to` already uses it.
    const bool taken = std::any_of(to.entries_.begin(), to.entries_.end(), [&](const Entry& t) { return t.id == e.id; });
    // The moved routine gets a fresh id here, so a handle held from before no longer refers to it.
    if (taken) {
      moved.id = to.nextId_++;
      if (to.nextId_ == 0) to.nextId_ = 1;
    } else if (e.id >= to.nextId_) {
      to.nextId_ = e.id + 1;
      if (to.nextId_ == 0) to.nextId_ = 1;
    }
    to.entries_.push_back(moved);
    // The frame now belongs to `to`; clearing the handle keeps the sweep below from destroying it.
    e.handle = {};
    e.stopped = true;
  }
  // Moved entries no longer own their coroutine frames.
  std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.handle; });
  sweep();
}

std::size_t RoutineScheduler::size() const {
  // Stopped entries may still be in the list until a sweep, so they are not counted.
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

bool RoutineScheduler::running(RoutineHandle handle) const {
  for (const auto& e : entries_)
    if (e.id == handle.id && !e.stopped) return true;
  return false;
}

}  // namespace pl::engine
