#pragma once
// The input state of one frame: keys by name with edges, controller buttons
// and axes, virtual buttons and axes from the input map, touches with phases,
// the mouse, screen size and orientation.
//
// Frame model: beginFrame() ends the previous frame (clears edges, advances
// touch phases), then the frame's events are applied, then the game queries.
// The input service keeps the frame's events (deferring) and applies each
// before the physics step that covers the moment it happened, so held keys
// change between steps; edges ("went down this frame") stay for the frame.
// Nothing allocates in steady state (an unknown name allocates once, to log it).

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/input/input_event.h"
#include "platform/input/input_map.h"
#include "platform/input/keys.h"

namespace pl::input {

class InputRecorder;

/// Where a touch is in its life. Every touch reports Began once and Ended or Cancelled once.
enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Cancelled };

/// One finger on the screen this frame.
struct Touch {
  int fingerId = 0;          ///< Stable while the finger is down; the smallest id not in use when it began.
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{};           ///< Pixels from the bottom-left corner.
  Vec2 deltaPosition{};      ///< Movement since the previous frame, pixels.
};

/// Screen orientation from the window's aspect (Unknown before a size is known).
enum class Orientation : std::uint8_t { Unknown, Portrait, Landscape };

/// The input service that components query.
class Input {
 public:
  /// Touches tracked at once; further fingers are ignored until one lifts.
  static constexpr int kMaxTouches = 10;
  /// The device finger id used for the mouse standing in for a finger.
  static constexpr std::int64_t kMouseFinger = INT64_MIN;

  Input();

  /// Starts a frame: clears this-frame edges and moves touch phases on. Call before applying events.
  void beginFrame();
  /// Applies one event of the current frame (while deferring: keeps it for applyUntil).
  void apply(const InputEvent& event);
  /// While on, apply() keeps events, ordered by their `at`, instead of applying them.
  void setDeferring(bool on) { deferring_ = on; }
  /// Applies the kept events that happened up to `seconds` after the frame began, in order.
  void applyUntil(double seconds);
  /// Frames begun so far minus one: 0 during the first frame (-1 before it).
  std::int64_t frame() const { return frame_; }

  /// Key held now, on the keyboard or through a controller control that the
  /// input map's controller keys tie to it.
  bool keyHeld(Key key) const { return held_[index(key)]; }
  /// Key went down this frame (also when it went up again in the same frame).
  bool keyDown(Key key) const { return down_[index(key)]; }
  /// Key went up this frame.
  bool keyUp(Key key) const { return up_[index(key)]; }
  /// By engine key name ("left shift"); an unknown name reads false and is logged once.
  bool keyHeld(std::string_view name) const { return keyHeld(lookupKey(name)); }
  bool keyDown(std::string_view name) const { return keyDown(lookupKey(name)); }
  bool keyUp(std::string_view name) const { return keyUp(lookupKey(name)); }
  /// Any key held / went down this frame.
  bool anyKeyHeld() const { return held_.any(); }
  bool anyKeyDown() const { return down_.any(); }

  /// Controller button held on any controller (pad < 0) or on one slot.
  bool padButtonHeld(PadButton button, int pad = -1) const;
  /// Controller button went down this frame.
  bool padButtonDown(PadButton button, int pad = -1) const;
  /// Controller axis value; with pad < 0 the value of largest magnitude over all controllers.
  float padAxis(PadAxis axis, int pad = -1) const;

  /// Replaces the input map; its entries are queried by name below.
  void setInputMap(InputMap map);
  const InputMap& inputMap() const { return map_; }
  /// Virtual button held: any of its keys or controller buttons held, or an axis past its press point.
  /// Unknown names read false and are logged once.
  bool button(std::string_view name) const;
  /// Virtual button went down this frame.
  bool buttonDown(std::string_view name) const;
  /// Virtual button went up this frame.
  bool buttonUp(std::string_view name) const;
  /// Raw axis value -1..1: keys and buttons give ±1, controller axes their value past the dead zone;
  /// the source of largest magnitude wins. Unknown names read 0 and are logged once.
  float axisRaw(std::string_view name) const;

  /// Touches this frame, in the order they began.
  std::span<const Touch> touches() const { return {touches_.data(), static_cast<std::size_t>(touchCount_)}; }
  int touchCount() const { return touchCount_; }
  /// The touch at an index 0..touchCount()-1.
  const Touch& touch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
  /// When on, the left mouse button acts as one finger (desktops without a touch device). Default on.
  void setMouseAsTouch(bool on);
  bool mouseAsTouch() const { return mouseAsTouch_; }

  /// Mouse position in pixels from the bottom-left.
  Vec2 mousePosition() const { return mousePosition_; }
  bool mouseHeld(MouseButton b) const { return mouseHeld_[static_cast<std::size_t>(b)]; }
  bool mouseDown(MouseButton b) const { return mouseDown_[static_cast<std::size_t>(b)]; }
  bool mouseUp(MouseButton b) const { return mouseUp_[static_cast<std::size_t>(b)]; }

  /// Screen size in pixels (0 before it is known).
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  /// Portrait when taller than wide, landscape otherwise.
  Orientation orientation() const { return orientation_; }
  /// The orientation differs from the previous frame's (not on the first known size).
  bool orientationChanged() const { return previousOrientation_ != Orientation::Unknown && orientation_ != previousOrientation_; }
  /// The screen size changed this frame.
  bool screenSizeChanged() const { return sizeChanged_; }

  /// Releases everything (keys, controllers, touches, mouse, screen size)
  /// without events, keeping the input map, the mouse-as-touch setting, the
  /// recorder and the frame count: a replay starting over from its first frame.
  void reset();
  /// Events that bring a fresh Input to what is held now: the screen size,
  /// keyboard keys, controller buttons and axes, the mouse (edges and
  /// touches are not included). A replay applies them before its first frame.
  std::vector<InputEvent> heldState() const;

  /// Every applied event is also given to `recorder` (null stops recording). Borrowed.
  void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }

 private:
  struct TouchSlot {
    std::int64_t device = 0;
    bool pendingEnd = false;
    TouchPhase pendingPhase = TouchPhase::Ended;
  };

  static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
  Key lookupKey(std::string_view name) const;
  const InputEntry* lookupEntry(std::string_view name, int& index) const;
  void warnUnknown(std::string_view kind, std::string_view name) const;
  bool entryHeld(const InputEntry& e) const;
  bool entryEdge(const InputEntry& e) const;
  void press(Key key, bool down);
  void refreshKey(Key key);
  void refreshControllerKeys();
  void touchBegin(std::int64_t device, Vec2 p);
  void touchMove(std::int64_t device, Vec2 p);
  void touchEnd(std::int64_t device, Vec2 p, TouchPhase phase, bool usePosition);
  int findTouch(std::int64_t device) const;
  void setScreen(int w, int h);
  void applyNow(const InputEvent& event);

  std::int64_t frame_ = -1;
  std::bitset<kKeyCount> held_, down_, up_;   // the key as the game sees it
  std::bitset<kKeyCount> keyboardHeld_;        // held on the keyboard (virtual entries read these)
  std::bitset<kKeyCount> keyboardDown_;        // went down on the keyboard this frame
  std::bitset<kKeyCount> controllerHeld_;      // held through the map's controller keys
  std::array<std::bitset<kPadButtonCount>, kMaxPads> padHeld_{}, padDown_{};
  std::array<std::array<float, kPadAxisCount>, kMaxPads> padAxes_{};

  InputMap map_;
  std::vector<std::uint8_t> entryWasHeld_;  // per entry, at the end of the previous frame

  std::array<Touch, kMaxTouches> touches_{};
  std::array<TouchSlot, kMaxTouches> slots_{};
  int touchCount_ = 0;
  bool mouseAsTouch_ = true;

  Vec2 mousePosition_{};
  std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};

  int width_ = 0, height_ = 0;
  Orientation orientation_ = Orientation::Unknown;
  Orientation previousOrientation_ = Orientation::Unknown;
  bool sizeChanged_ = false;

  InputRecorder* recorder_ = nullptr;
  mutable std::vector<std::string> warned_;
  bool deferring_ = false;
  std::vector<InputEvent> pending_;  // kept events of this frame, by `at`
  std::size_t nextPending_ = 0;
};

}  // namespace pl::input
