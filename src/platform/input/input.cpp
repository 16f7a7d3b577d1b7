/*
 * Turns input events into state that is queried once per frame: held bits that last until a
 * release, and edge bits that last until the next beginFrame. Events enter through apply, which
 * runs them at once or queues them for applyUntil. Keyboard and controller holds are stored apart
 * and merged per key, while virtual buttons and axes read the keyboard and pads directly. Each
 * frame must call beginFrame before its events are applied, or their edges are wiped before anyone
 * reads them.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/input/script.h"

namespace pl::input {

namespace {

bool anyOf(const std::vector<Key>& keys, const std::bitset<kKeyCount>& bits) {
  for (Key k : keys)
    if (bits[static_cast<std::size_t>(k)]) return true;
  return false;
}

template <class Bits>
bool anyButton(const std::vector<PadButton>& buttons, const std::array<Bits, kMaxPads>& pads) {
  for (PadButton b : buttons)
    for (const Bits& p : pads)
      if (p[static_cast<std::size_t>(b)]) return true;
  return false;
}

bool ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Cancelled; }

}  // namespace

Input::Input() {
  warned_.reserve(8);
  pending_.reserve(64);
}

void Input::beginFrame() {
  // Virtual-button edges compare against the state at the end of the previous frame.
  const auto& entries = map_.entries();
  // Must run before any event of the new frame changes the held bits.
  for (std::size_t i = 0; i < entries.size(); ++i) entryWasHeld_[i] = entryHeld(entries[i]) ? 1 : 0;

  down_.reset();
  up_.reset();
  keyboardDown_.reset();
  for (auto& p : padDown_) p.reset();
  mouseDown_.fill(false);
  mouseUp_.fill(false);

  // Touches that ended were reported for one frame and go; the others become
  // stationary until they move. A finger that began and lifted within one frame
  // reports its end now, so that its Began was seen first.
  int kept = 0;
  // Compacts both arrays in place. kept never passes i, so no unread touch is overwritten, and
  // touches_ and slots_ must move together because they share an index.
  for (int i = 0; i < touchCount_; ++i) {
    if (ended(touches_[static_cast<std::size_t>(i)].phase)) continue;
    touches_[static_cast<std::size_t>(kept)] = touches_[static_cast<std::size_t>(i)];
    slots_[static_cast<std::size_t>(kept)] = slots_[static_cast<std::size_t>(i)];
    Touch& t = touches_[static_cast<std::size_t>(kept)];
    TouchSlot& s = slots_[static_cast<std::size_t>(kept)];
    t.deltaPosition = {};
    // A tap that begins and lifts in frame 5 reads Began in frame 5, Ended in frame 6 and is gone
    // in frame 7.
    if (s.pendingEnd) {
      t.phase = s.pendingPhase;
      s.pendingEnd = false;
    } else {
      t.phase = TouchPhase::Stationary;
    }
    ++kept;
  }
  touchCount_ = kept;

  previousOrientation_ = orientation_;
  sizeChanged_ = false;
  ++frame_;
}

void Input::apply(const InputEvent& e) {
  // While deferring, nothing changes until applyUntil reaches the event's time.
  if (!deferring_) return applyNow(e);
  // Kept in order of time; events of the same moment keep their order.
  auto at = std::upper_bound(pending_.begin() + static_cast<std::ptrdiff_t>(nextPending_), pending_.end(), e.at,
                             [](float t, const InputEvent& x) { return t < x.at; });
  // The search starts at nextPending_, so an event older than those already applied still lands in
  // the part yet to run. With times 1, 2, 2 waiting, a new event at 2 goes last.
  pending_.insert(at, e);
}

// Applied events stay in the vector and only nextPending_ advances; the list is emptied once all
// of them have run.
void Input::applyUntil(double seconds) {
  while (nextPending_ < pending_.size() && pending_[nextPending_].at <= seconds) applyNow(pending_[nextPending_++]);
  if (nextPending_ == pending_.size()) {
    pending_.clear();
    nextPending_ = 0;
  }
}

void Input::applyNow(const InputEvent& e) {
  // Recorded when it takes effect, not when queued, and before the checks below, so events that
  // are then ignored are recorded too.
  if (recorder_) recorder_->record(frame_, e);
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown: press(e.key, true); break;
    case T::KeyUp: press(e.key, false); break;
    case T::PadButtonDown:
    case T::PadButtonUp: {
      // Both values index arrays below, so anything out of range is dropped.
      if (e.pad >= kMaxPads || e.button >= PadButton::Count) break;
      const auto b = static_cast<std::size_t>(e.button);
      const bool down = e.type == T::PadButtonDown;
      // A repeated down event for a held button gives no second edge.
      if (down && !padHeld_[e.pad][b]) padDown_[e.pad][b] = true;
      padHeld_[e.pad][b] = down;
      refreshControllerKeys();
      break;
    }
    case T::PadAxisMove:
      if (e.pad < kMaxPads && e.axis < PadAxis::Count) {
        padAxes_[e.pad][static_cast<std::size_t>(e.axis)] = std::clamp(e.value, -1.0f, 1.0f);
        refreshControllerKeys();
      }
      break;
    case T::PadRemoved:
      if (e.pad < kMaxPads) {
        // padDown_ is left alone, so a press made earlier in this frame is still reported.
        padHeld_[e.pad].reset();
        padAxes_[e.pad].fill(0.0f);
        refreshControllerKeys();
      }
      break;
    case T::TouchDown: touchBegin(e.finger, e.position); break;
    case T::TouchMove: touchMove(e.finger, e.position); break;
    case T::TouchUp: touchEnd(e.finger, e.position, TouchPhase::Ended, true); break;
    case T::TouchCancel: touchEnd(e.finger, {}, TouchPhase::Cancelled, false); break;
    case T::MouseDown:
    case T::MouseUp: {
      if (e.mouse >= MouseButton::Count) break;
      const auto b = static_cast<std::size_t>(e.mouse);
      const bool down = e.type == T::MouseDown;
      // The position is taken even if the button state turns out to be unchanged.
      mousePosition_ = e.position;
      // A repeated report stops here, so it neither raises an edge nor touches the emulated
      // finger.
      if (down == mouseHeld_[b]) break;
      mouseHeld_[b] = down;
      (down ? mouseDown_ : mouseUp_)[b] = true;
      if (mouseAsTouch_ && e.mouse == MouseButton::Left) {
        if (down)
          touchBegin(kMouseFinger, e.position);
        else
          touchEnd(kMouseFinger, e.position, TouchPhase::Ended, true);
      }
      break;
    }
    case T::MouseMove:
      mousePosition_ = e.position;
      if (mouseAsTouch_ && mouseHeld_[0]) touchMove(kMouseFinger, e.position);
      break;
    case T::ScreenSize: setScreen(e.width, e.height); break;
    case T::FocusLost:
      // Keys go through press() rather than a plain reset, so that refreshKey can raise their up
      // edges.
      for (int k = 1; k < kKeyCount; ++k) press(static_cast<Key>(k), false);
      for (auto& p : padHeld_) p.reset();
      refreshControllerKeys();
      for (std::size_t b = 0; b < mouseHeld_.size(); ++b)
        if (mouseHeld_[b]) {
          mouseHeld_[b] = false;
          mouseUp_[b] = true;
        }
      // touchEnd only changes phases, never touchCount_, so the loop bounds hold. Touches that
      // have already ended are not found again and keep their phase.
      for (int i = 0; i < touchCount_; ++i)
        touchEnd(slots_[static_cast<std::size_t>(i)].device, {}, TouchPhase::Cancelled, false);
      break;
  }
}

void Input::press(Key key, bool down) {
  if (key == Key::None || key >= Key::Count) return;
  const std::size_t i = index(key);
  // Kept apart from down_: if a controller already holds the key, a keyboard press sets this edge
  // but not down_, and virtual entries need it.
  if (down && !keyboardHeld_[i]) keyboardDown_[i] = true;
  keyboardHeld_[i] = down;
  refreshKey(key);
}

// A key is held while the keyboard or a controller holds it; its edges are
// those of that union, so a shoulder press and a shift press overlapping give
// one press and one release.
void Input::refreshKey(Key key) {
  const std::size_t i = index(key);
  const bool down = keyboardHeld_[i] || controllerHeld_[i];
  // Only a change of the union sets an edge. A press and release within one frame leaves held_
  // false with both down_ and up_ set.
  if (down && !held_[i]) {
    held_[i] = true;
    down_[i] = true;
  } else if (!down && held_[i]) {
    held_[i] = false;
    up_[i] = true;
  }
}

void Input::refreshControllerKeys() {
  for (const ControllerKey& c : map_.controllerKeys()) {
    bool on = anyButton(c.buttons, padHeld_);
    for (const AxisBinding& a : c.axes) {
      // The sign matters here: an inverted axis at -0.8 counts as 0.8 and passes a press point of
      // 0.5, while the same reading without inversion does not.
      const float v = padAxis(a.axis) * (a.invert ? -1.0f : 1.0f);
      if (v >= c.pressPoint) on = true;
    }
    // Only the controller's share is written; refreshKey then merges it with the keyboard's.
    controllerHeld_[index(c.key)] = on;
    refreshKey(c.key);
  }
}

int Input::findTouch(std::int64_t device) const {
  for (int i = 0; i < touchCount_; ++i) {
    const auto u = static_cast<std::size_t>(i);
    // Skips touches that have ended or are about to, so a finger that lifts and lands again within
    // one frame gets a new entry.
    if (slots_[u].device == device && !slots_[u].pendingEnd && !ended(touches_[u].phase)) return i;
  }
  return -1;
}

void Input::touchBegin(std::int64_t device, Vec2 p) {
  // A second down for a live finger counts as a move, so a device never has two live touches.
  if (findTouch(device) >= 0) {
    touchMove(device, p);
    return;
  }
  // A finger beyond the limit is dropped, and its later moves and lift are ignored because
  // findTouch won't find it.
  if (touchCount_ == kMaxTouches) return;
  int id = 0;
  // Takes the lowest free id: with 0 and 2 in use, the new touch gets 1. Ended touches still
  // occupy theirs until beginFrame removes them.
  while (std::any_of(touches_.begin(), touches_.begin() + touchCount_, [id](const Touch& t) { return t.fingerId == id; }))
    ++id;
  const auto u = static_cast<std::size_t>(touchCount_++);
  touches_[u] = Touch{id, TouchPhase::Began, p, {}};
  slots_[u] = TouchSlot{device, false, TouchPhase::Ended};
}

void Input::touchMove(std::int64_t device, Vec2 p) {
  const int i = findTouch(device);
  if (i < 0) return;
  Touch& t = touches_[static_cast<std::size_t>(i)];
  if (t.position == p) return;
  // Adds up all moves of the frame: from x = 10 to 13 and then 11 gives 3 - 2 = 1.
  t.deltaPosition = t.deltaPosition + (p - t.position);
  t.position = p;
  // Began survives movement in the same frame, so the start of the touch is not lost.
  if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
}

void Input::touchEnd(std::int64_t device, Vec2 p, TouchPhase phase, bool usePosition) {
  const int i = findTouch(device);
  if (i < 0) return;
  Touch& t = touches_[static_cast<std::size_t>(i)];
  TouchSlot& s = slots_[static_cast<std::size_t>(i)];
  // Cancels carry no position; using their empty one would drag the touch to the origin.
  if (usePosition && !(t.position == p)) {
    t.deltaPosition = t.deltaPosition + (p - t.position);
    t.position = p;
  }
  // The end waits for the next beginFrame so that Began is reported for one frame first.
  if (t.phase == TouchPhase::Began) {
    s.pendingEnd = true;
    s.pendingPhase = phase;
  } else {
    t.phase = phase;
  }
}

// Drops all input state, including queued events and the list of names warned about, but keeps the
// map, the mouse mode, the recorder and the frame number. The map goes back through setInputMap
// because that also resizes entryWasHeld_.
void Input::reset() {
  InputMap map = map_;
  const bool mouseAsTouch = mouseAsTouch_;
  InputRecorder* recorder = recorder_;
  const std::int64_t frame = frame_;
  *this = Input();
  setInputMap(std::move(map));
  mouseAsTouch_ = mouseAsTouch;
  recorder_ = recorder;
  frame_ = frame;
}

// Describes what is held now as events that can be applied to another Input. Edges and touches are
// not included.
std::vector<InputEvent> Input::heldState() const {
  std::vector<InputEvent> out;
  out.push_back(InputEvent::screenSize(width_, height_));
  // Reads keyboardHeld_, not held_, or a key held by a controller would come back as a keyboard
  // press; the pad events below cover those.
  for (int k = 1; k < kKeyCount; ++k)
    if (keyboardHeld_[static_cast<std::size_t>(k)]) out.push_back(InputEvent::keyDown(static_cast<Key>(k)));
  for (int p = 0; p < kMaxPads; ++p) {
    const auto u = static_cast<std::size_t>(p);
    for (int b = 0; b < kPadButtonCount; ++b)
      if (padHeld_[u][static_cast<std::size_t>(b)]) out.push_back(InputEvent::padButton(p, static_cast<PadButton>(b), true));
    for (int a = 0; a < kPadAxisCount; ++a)
      if (const float v = padAxes_[u][static_cast<std::size_t>(a)]; v != 0.0f)
        out.push_back(InputEvent::padAxis(p, static_cast<PadAxis>(a), v));
  }
  out.push_back(InputEvent::mouseMove(mousePosition_));
  for (std::size_t b = 0; b < mouseHeld_.size(); ++b)
    if (mouseHeld_[b]) out.push_back(InputEvent::mouseButton(static_cast<MouseButton>(b), true, mousePosition_));
  return out;
}

void Input::setMouseAsTouch(bool on) {
  // Must happen at the switch, since later mouse releases no longer reach touchEnd.
  if (mouseAsTouch_ && !on) touchEnd(kMouseFinger, {}, TouchPhase::Cancelled, false);
  mouseAsTouch_ = on;
}

void Input::setScreen(int w, int h) {
  if (w < 0 || h < 0) return;
  if (w != width_ || h != height_) sizeChanged_ = true;
  width_ = w;
  height_ = h;
  // A size with a zero side has no orientation, and a square one counts as landscape.
  if (w == 0 || h == 0)
    orientation_ = Orientation::Unknown;
  else
    orientation_ = h > w ? Orientation::Portrait : Orientation::Landscape;
}

bool Input::padButtonHeld(PadButton button, int pad) const {
  if (button >= PadButton::Count) return false;
  const auto b = static_cast<std::size_t>(button);
  // A negative pad means any pad; one past the last reads as not held.
  if (pad >= 0) return pad < kMaxPads && padHeld_[static_cast<std::size_t>(pad)][b];
  for (const auto& p : padHeld_)
    if (p[b]) return true;
  return false;
}

bool Input::padButtonDown(PadButton button, int pad) const {
  if (button >= PadButton::Count) return false;
  const auto b = static_cast<std::size_t>(button);
  if (pad >= 0) return pad < kMaxPads && padDown_[static_cast<std::size_t>(pad)][b];
  for (const auto& p : padDown_)
    if (p[b]) return true;
  return false;
}

float Input::padAxis(PadAxis axis, int pad) const {
  if (axis >= PadAxis::Count) return 0.0f;
  const auto a = static_cast<std::size_t>(axis);
  if (pad >= 0) return pad < kMaxPads ? padAxes_[static_cast<std::size_t>(pad)][a] : 0.0f;
  // Across all pads the strongest deflection wins with its sign: -0.8 and 0.5 give -0.8.
  float best = 0.0f;
  for (const auto& p : padAxes_)
    if (std::fabs(p[a]) > std::fabs(best)) best = p[a];
  return best;
}

void Input::setInputMap(InputMap map) {
  map_ = std::move(map);
  // One flag per entry, in the map's order, because beginFrame and the button queries index it by
  // entry position.
  entryWasHeld_.assign(map_.entries().size(), 0);
  // Keys the old map's controller keys held are let go unless the new one holds them too.
  const std::bitset<kKeyCount> before = controllerHeld_;
  // Cleared before the loop so that refreshKey sees only the keyboard's share and keeps keys that
  // it still holds.
  controllerHeld_.reset();
  for (int k = 1; k < kKeyCount; ++k)
    if (before[static_cast<std::size_t>(k)]) refreshKey(static_cast<Key>(k));
  refreshControllerKeys();
}

void Input::warnUnknown(std::string_view kind, std::string_view name) const {
  // Compared piecewise so that a name already warned about costs no allocation.
  for (const std::string& w : warned_) {
    const std::string_view v = w;
    // The length test comes first and also keeps both substr offsets within the string.
    if (v.size() == kind.size() + 1 + name.size() && v.substr(0, kind.size()) == kind && v.substr(kind.size() + 1) == name)
      return;
  }
  std::string tagged;
  tagged.append(kind).append(":").append(name);
  warned_.push_back(std::move(tagged));
  log::warn("input: unknown ", kind, " \"", name, "\"; it reads as not pressed. Check the binding or add it to assets/input.json");
}

Key Input::lookupKey(std::string_view name) const {
  const Key k = keyFromName(name);
  if (k == Key::None) warnUnknown("key name", name);
  return k;
}

const InputEntry* Input::lookupEntry(std::string_view name, int& i) const {
  // Callers must test the returned pointer before using i, which is negative for an unknown name.
  i = map_.indexOf(name);
  if (i < 0) {
    warnUnknown("virtual button or axis", name);
    return nullptr;
  }
  return &map_.entries()[static_cast<std::size_t>(i)];
}

// Virtual entries read the keyboard alone: their controller controls are
// their own, so a trigger keeps its analog value on an entry that also names
// the key the trigger holds.
bool Input::entryHeld(const InputEntry& e) const {
  if (anyOf(e.keys, keyboardHeld_) || anyOf(e.negativeKeys, keyboardHeld_)) return true;
  if (anyButton(e.buttons, padHeld_) || anyButton(e.negativeButtons, padHeld_)) return true;
  // Either direction counts, so -0.6 passes a press point of 0.5 and inversion makes no
  // difference.
  for (const AxisBinding& a : e.axes)
    if (std::fabs(padAxis(a.axis)) >= e.pressPoint) return true;
  return false;
}

// Covers keys and pad buttons only. Axes store no edges, so their presses show up only by
// comparing held states between frames.
bool Input::entryEdge(const InputEntry& e) const {
  return anyOf(e.keys, keyboardDown_) || anyOf(e.negativeKeys, keyboardDown_) || anyButton(e.buttons, padDown_) ||
         anyButton(e.negativeButtons, padDown_);
}

bool Input::button(std::string_view name) const {
  int i;
  const InputEntry* e = lookupEntry(name, i);
  return e && entryHeld(*e);
}

bool Input::buttonDown(std::string_view name) const {
  int i;
  const InputEntry* e = lookupEntry(name, i);
  // The edge test catches a tap pressed and released between two beginFrame calls, which the held
  // state alone would miss.
  if (!e || entryWasHeld_[static_cast<std::size_t>(i)]) return false;
  return entryHeld(*e) || entryEdge(*e);
}

bool Input::buttonUp(std::string_view name) const {
  int i;
  const InputEntry* e = lookupEntry(name, i);
  if (!e || entryHeld(*e)) return false;
  // For such a tap the entry was not held before and is not held now, so only the edge reports it;
  // buttonDown is true in the same frame.
  return entryWasHeld_[static_cast<std::size_t>(i)] || entryEdge(*e);
}

float Input::axisRaw(std::string_view name) const {
  int i;
  const InputEntry* e = lookupEntry(name, i);
  if (!e) return 0.0f;
  float best = 0.0f;
  // Sources compete instead of adding up: a held key at 1 beats a stick at -0.5. On equal strength
  // the earlier source stays.
  auto offer = [&best](float v) {
    if (std::fabs(v) > std::fabs(best)) best = v;
  };
  // Opposite keys held together cancel out to 0.
  offer((anyOf(e->keys, keyboardHeld_) ? 1.0f : 0.0f) - (anyOf(e->negativeKeys, keyboardHeld_) ? 1.0f : 0.0f));
  offer((anyButton(e->buttons, padHeld_) ? 1.0f : 0.0f) - (anyButton(e->negativeButtons, padHeld_) ? 1.0f : 0.0f));
  for (const AxisBinding& a : e->axes) {
    const float v = padAxis(a.axis) * (a.invert ? -1.0f : 1.0f);
    // The dead zone cuts without rescaling: at 0.25, a reading of 0.1 is ignored and 0.3 stays
    // 0.3.
    if (std::fabs(v) >= e->deadZone) offer(v);
  }
  return std::clamp(best, -1.0f, 1.0f);
}

}  // namespace pl::input
