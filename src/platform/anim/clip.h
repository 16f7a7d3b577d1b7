#pragma once
// Animation clips: keyframe tracks on a descendant's transform, active flag
// or a bound component property, and timed events. Clips are JSON assets
// (see docs/anim.md).

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/message.h"

namespace pl::anim {

class PropertyBinding;

/// How values between two keys are found.
enum class Interpolation { Linear, Step };

/// What a track drives.
enum class TrackTarget { Position, Rotation, Scale, Active, Property };

/// One keyframe: a time and up to four values (x, y, z / r, g, b, a).
struct Key {
  float time = 0;        ///< seconds from the clip start
  float value[4] = {};   ///< the first `width` entries are used
};

/// Keys on one target of one object below the animated one.
struct Track {
  std::string path;               ///< child path relative to the animated object ("" = itself)
  TrackTarget target = TrackTarget::Position;
  std::string component;          ///< component type name (Property tracks)
  std::string property;           ///< property name (Property tracks)
  const PropertyBinding* binding = nullptr;  ///< resolved binding (Property tracks)
  int width = 3;                  ///< values per key
  Interpolation interpolation = Interpolation::Linear;
  std::vector<Key> keys;          ///< sorted by time, at least one

  /// The value at `time` (clamped to the first and last key) into out[0..width).
  void sample(float time, float* out) const;
};

/// A message sent to the animated object when playback passes `time`.
struct ClipEvent {
  float time = 0;                  ///< seconds from the clip start, 0..length
  std::string message;             ///< message name
  engine::MessageArg::Kind argKind = engine::MessageArg::Kind::None;  ///< None, Int, Float or String
  int intArg = 0;
  float floatArg = 0;
  std::string stringArg;
  /// The argument as sent (views stringArg; valid while the event lives).
  engine::MessageArg arg() const;
};

/// A parsed clip (immutable, shared through the asset cache).
struct Clip {
  std::string path;                ///< asset path, for log lines
  float length = 0;                ///< seconds; the last key or event when not given
  bool loop = false;               ///< wraps to the start after `length`
  std::vector<Track> tracks;
  std::vector<ClipEvent> events;   ///< sorted by time
};

/// Parses clip JSON; null with `error` ("<path>: <JSON path>: <reason>") on a fault.
std::shared_ptr<const Clip> parseClip(std::string_view text, const std::string& path, std::string& error);

}  // namespace pl::anim
