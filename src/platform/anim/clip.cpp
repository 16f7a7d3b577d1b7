/*
 * Turns clip JSON into a Clip and works out a track's value at a given time. parseClip wraps the
 * document in a Node and hands each list entry to readTrack or readEvent. A fault at any depth
 * throws FileFault, which parseClip catches, so a caller gets a complete clip or null with an
 * error text. Track::sample does no checking of its own and depends on the key order and the
 * non-empty key list enforced during reading.
 */
#include "platform/anim/clip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/json_read.h"
#include "platform/anim/property_binding.h"
#include "platform/engine/assets.h"

namespace pl::anim {

namespace detail {

// All four channels start at 1, so a three-number list leaves alpha opaque. Node::fail throws, so
// no path carries on with a bad value.
void readColor(const Node& n, float* out) {
  constexpr const char* kExpected = "a colour [r, g, b] or [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"";
  out[0] = out[1] = out[2] = out[3] = 1;
  if (n.j.is_string()) {
    Color c;
    if (!parseHexColor(n.j.get<std::string>(), c)) n.fail(kExpected);
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
    return;
  }
  if (!n.j.is_array() || (n.size() != 3 && n.size() != 4)) n.fail(kExpected);
  for (std::size_t i = 0; i < n.size(); ++i) out[i] = n[i].number();
}

}  // namespace detail

using detail::Node;

// Finds the first key strictly later than time and blends from the key before it. With keys 10 at
// 0 s and 20 at 2 s, time 0.5 gives f = 0.25 and the value 12.5. When two keys share a time, the
// search passes both and the later one in the list wins.
void Track::sample(float time, float* out) const {
  // Keys are sorted and non-empty (the reader guarantees both).
  const Key* hi = std::upper_bound(keys.data(), keys.data() + keys.size(), time,
                                   [](float t, const Key& k) { return t < k.time; });
  if (hi == keys.data()) {
    std::copy_n(keys.front().value, width, out);
    return;
  }
  const Key* lo = hi - 1;
  // Past the last key there is nothing to blend towards, so its value holds. A step track likewise
  // keeps the earlier key's value until the next key's time is reached.
  if (hi == keys.data() + keys.size() || interpolation == Interpolation::Step) {
    std::copy_n(lo->value, width, out);
    return;
  }
  const float span = hi->time - lo->time;
  const float f = span > 0 ? (time - lo->time) / span : 1.0f;
  for (int i = 0; i < width; ++i) out[i] = lo->value[i] + (hi->value[i] - lo->value[i]) * f;
}

engine::MessageArg ClipEvent::arg() const {
  using Kind = engine::MessageArg::Kind;
  switch (argKind) {
    case Kind::Int: return {intArg};
    case Kind::Float: return {floatArg};
    case Kind::String: return {std::string_view(stringArg)};
    default: return {};
  }
}

namespace {

// Needs t.target and t.width to be set already, since they decide which JSON form is accepted.
// Property widths other than 1 and 4 leave the switch and are read as a plain list, as vectors
// are.
void readValue(const Node& n, Track& t, float* out) {
  switch (t.target) {
    case TrackTarget::Active:
      if (!n.j.is_boolean()) n.fail("true or false");
      out[0] = n.j.get<bool>() ? 1.0f : 0.0f;
      return;
    case TrackTarget::Property:
      if (t.width == 4) return detail::readColor(n, out);
      if (t.width == 1) {
        out[0] = n.j.is_boolean() ? (n.j.get<bool>() ? 1.0f : 0.0f) : n.number();
        return;
      }
      break;
    default:
      break;
  }
  if (!n.j.is_array() || n.size() != static_cast<std::size_t>(t.width)) n.fail("a list of " + std::to_string(t.width) + " numbers");
  for (int i = 0; i < t.width; ++i) out[i] = n[static_cast<std::size_t>(i)].number();
}

Track readTrack(const Node& n) {
  n.object();
  n.onlyKeys({"path", "target", "component", "property", "interpolation", "keys"});
  Track t;
  t.path = n["path"].string("");
  // Either key alone marks a property track. The other is then read without a fallback, so leaving
  // it out is a fault at its own path.
  const bool isProperty = n.has("component") || n.has("property");
  if (isProperty) {
    if (n.has("target")) n["target"].fail("no \"target\" on a property track (it has \"component\" and \"property\")");
    t.target = TrackTarget::Property;
    t.component = n["component"].string();
    t.property = n["property"].string();
    t.binding = PropertyBindings::global().find(t.component, t.property);
    if (!t.binding)
      n["property"].fail("an animatable property; registered: " + PropertyBindings::global().names());
    t.width = t.binding->width();
  } else {
    const std::string target = n["target"].string();
    if (target == "position") t.target = TrackTarget::Position;
    else if (target == "rotation") t.target = TrackTarget::Rotation;
    else if (target == "scale") t.target = TrackTarget::Scale;
    else if (target == "active") t.target = TrackTarget::Active;
    else n["target"].fail("\"position\", \"rotation\", \"scale\" or \"active\"");
    t.width = t.target == TrackTarget::Active ? 1 : 3;
  }
  // An on/off flag has no in-between.
  const std::string interp = n["interpolation"].string(t.target == TrackTarget::Active ? "step" : "linear");
  if (interp == "linear") t.interpolation = Interpolation::Linear;
  else if (interp == "step") t.interpolation = Interpolation::Step;
  else n["interpolation"].fail("\"linear\" or \"step\"");
  // A file may say "linear" for an active track and still pass the check above, but step wins, so
  // sampling never gives a flag of 0.5.
  if (t.target == TrackTarget::Active) t.interpolation = Interpolation::Step;

  Node keys = n["keys"];
  keys.array();
  if (keys.size() == 0) keys.fail("at least one key");
  // Starts below every accepted time, so the first key always passes the order check. Equal times
  // pass too, which allows a jump: keys 5 and 9 both at 1 s approach 5 and then read 9 from 1 s
  // on.
  float last = -1;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Node k = keys[i];
    k.object();
    k.onlyKeys({"time", "value"});
    Key key;
    key.time = k["time"].number();
    if (key.time < 0) k["time"].fail("a time of 0 or more seconds");
    if (key.time < last) k["time"].fail("keys in time order (this one is earlier than the one before)");
    last = key.time;
    readValue(k["value"], t, key.value);
    t.keys.push_back(key);
  }
  return t;
}

ClipEvent readEvent(const Node& n) {
  n.object();
  n.onlyKeys({"time", "message", "arg"});
  ClipEvent e;
  e.time = n["time"].number();
  if (e.time < 0) n["time"].fail("a time of 0 or more seconds");
  e.message = n["message"].string();
  if (e.message.empty()) n["message"].fail("a message name");
  Node a = n["arg"];
  using Kind = engine::MessageArg::Kind;
  // The integer test must come before the number test, because integers are numbers as well. So 3
  // is sent as an Int and 3.0 as a Float.
  if (a.missing()) e.argKind = Kind::None;
  else if (a.j.is_number_integer()) { e.argKind = Kind::Int; e.intArg = a.integer(); }
  else if (a.j.is_number()) { e.argKind = Kind::Float; e.floatArg = a.number(); }
  else if (a.j.is_string()) { e.argKind = Kind::String; e.stringArg = a.string(); }
  else a.fail("an int, a number or a string");
  return e;
}

}  // namespace

std::shared_ptr<const Clip> parseClip(std::string_view text, const std::string& path, std::string& error) {
  try {
    // Each Node holds a reference into this document, so it has to outlive them all. The clip
    // copies what it keeps.
    const nlohmann::json doc = detail::parseJson(text);
    Node root{doc, ""};
    root.object();
    root.onlyKeys({"length", "loop", "tracks", "events"});
    auto clip = std::make_shared<Clip>();
    clip->path = path;
    clip->loop = root["loop"].boolean(false);
    float end = 0;
    if (!root["tracks"].missing()) {
      Node tracks = root["tracks"];
      tracks.array();
      for (std::size_t i = 0; i < tracks.size(); ++i) {
        clip->tracks.push_back(readTrack(tracks[i]));
        // The last key is the latest one because readTrack enforces order. Without a "length", a
        // last key at 1.5 s and an event at 2 s give a 2 s clip.
        end = std::max(end, clip->tracks.back().keys.back().time);
      }
    }
    if (!root["events"].missing()) {
      Node events = root["events"];
      events.array();
      for (std::size_t i = 0; i < events.size(); ++i) {
        clip->events.push_back(readEvent(events[i]));
        end = std::max(end, clip->events.back().time);
      }
    }
    if (root.has("length")) {
      clip->length = root["length"].number();
      if (clip->length < 0) root["length"].fail("a length of 0 or more seconds");
      // Runs before the sort below, while index i still means the same event in the clip and in
      // the file, so the fault names the right entry. Keys are not held to the length.
      for (std::size_t i = 0; i < clip->events.size(); ++i)
        if (clip->events[i].time > clip->length)
          root["events"][i]["time"].fail("a time within the clip's length (" + std::to_string(clip->length) + " s)");
    } else {
      clip->length = end;
    }
    // A looping clip must take time, or one frame would pass it endlessly.
    if (clip->loop && clip->length <= 0) root["length"].fail("a length above 0 for a looping clip");
    // Events may be listed in any order, unlike keys. The stable sort keeps file order for events
    // at the same time.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return clip;
  } catch (const detail::FileFault& f) {
    error = path + ": " + f.what();
    return nullptr;
  }
}

namespace {
std::shared_ptr<const Clip> loadClip(std::span<const std::byte> bytes, const std::string& path, std::string& error) {
  return parseClip(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, error);
}
}  // namespace

PL_REGISTER_ASSET_LOADER(Clip, loadClip);

}  // namespace pl::anim
