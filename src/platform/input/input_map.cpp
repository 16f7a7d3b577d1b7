/*
 * Turns the JSON text of an input map into a checked table that is looked up by name. parse walks
 * the document, and its helpers throw a Fault at the first thing they reject, so a map loads whole
 * or not at all. What it gathers goes to fromEntries, which also takes lists built in code and
 * establishes the order that indexOf relies on: entries sorted by name, one per name. Controller
 * keys stay in a separate unsorted list, one per key.
 */
#include "platform/input/input_map.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace pl::input {

namespace {

using Json = nlohmann::json;

// Thrown by the helpers below and caught at the end of parse, so a nested check can give up
// without passing an error back through each level.
struct Fault {
  std::string message;
};

// An empty field leaves the field part out: "input.json", "Jump", "keys" gives input.json: entry
// "Jump", field "keys".
std::string where(const std::string& file, const std::string& entry, const std::string& field) {
  return file + ": entry \"" + entry + "\"" + (field.empty() ? "" : ", field \"" + field + "\"");
}

std::vector<std::string> strings(const Json& value, const std::string& at) {
  if (!value.is_array()) throw Fault{at + ": expected an array of names, e.g. [\"space\"]"};
  std::vector<std::string> out;
  for (const Json& v : value) {
    if (!v.is_string()) throw Fault{at + ": expected names (strings) in the array"};
    out.push_back(v.get<std::string>());
  }
  return out;
}

float number(const Json& value, const std::string& at, float lo, float hi) {
  if (!value.is_number()) throw Fault{at + ": expected a number"};
  const float v = value.get<float>();
  // Both ends are allowed. The test is written as a negated "inside" so that NaN, which fails
  // every comparison, is rejected too.
  if (!(v >= lo && v <= hi))
    throw Fault{at + ": " + std::to_string(v) + " is out of range; use " + std::to_string(lo) + " to " + std::to_string(hi)};
  return v;
}

std::vector<Key> keys(const Json& value, const std::string& at) {
  std::vector<Key> out;
  for (const std::string& n : strings(value, at)) {
    const Key k = keyFromName(n);
    // keyFromName gives None for an empty name as well, so "" in the array is a fault and None
    // never gets into a binding.
    if (k == Key::None) throw Fault{at + ": unknown key name \"" + n + "\"; use an engine key name such as \"left shift\" or \"e\""};
    out.push_back(k);
  }
  return out;
}

std::vector<PadButton> buttons(const Json& value, const std::string& at) {
  std::vector<PadButton> out;
  for (const std::string& n : strings(value, at)) {
    PadButton b;
    if (!padButtonFromName(n, b))
      throw Fault{at + ": unknown controller button \"" + n + "\"; use a game-controller name such as \"a\" or \"leftshoulder\""};
    out.push_back(b);
  }
  return out;
}

std::vector<AxisBinding> axes(const Json& value, const std::string& at) {
  std::vector<AxisBinding> out;
  for (const std::string& n : strings(value, at)) {
    AxisBinding a;
    std::string_view name = n;
    // One leading '-' is cut from the view while n keeps the full text for the message. "-lefty"
    // becomes LeftY with invert set; a lone "-" leaves an empty name, which matches no axis and
    // faults.
    if (!name.empty() && name.front() == '-') {
      a.invert = true;
      name.remove_prefix(1);
    }
    if (!padAxisFromName(name, a.axis))
      throw Fault{at + ": unknown controller axis \"" + n + "\"; use leftx, lefty, rightx, righty, lefttrigger or righttrigger (a leading '-' inverts)"};
    out.push_back(a);
  }
  return out;
}

}  // namespace

std::optional<InputMap> InputMap::parse(std::string_view json, const std::string& fileName, std::string& error) {
  Json doc;
  try {
    doc = Json::parse(json.begin(), json.end());
  } catch (const Json::parse_error& e) {
    error = fileName + ": not valid JSON (" + e.what() + ")";
    return std::nullopt;
  }
  try {
    // The order matters: contains must pass before doc["entries"] is read, because operator[] on a
    // non-const object would insert a null member under a missing name.
    if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_object())
      throw Fault{fileName + ": expected an object {\"entries\": {\"Name\": {...}, ...}}"};
    for (const auto& [section, value] : doc.items()) {
      (void)value;
      // A misspelt section is a fault, not skipped, so its bindings can't go missing silently.
      if (section != "entries" && section != "controllerKeys")
        throw Fault{fileName + ": unknown section \"" + section + "\"; an input map has \"entries\" and \"controllerKeys\""};
    }
    std::vector<InputEntry> entries;
    for (const auto& [name, body] : doc["entries"].items()) {
      if (name.empty()) throw Fault{fileName + ": an entry has an empty name; give it a name"};
      if (!body.is_object()) throw Fault{where(fileName, name, "") + ": expected an object of keys, buttons and axes"};
      // Fields left out of the file keep the defaults of InputEntry, so an empty object is a valid
      // entry with no sources.
      InputEntry e;
      e.name = name;
      for (const auto& [field, value] : body.items()) {
        const std::string at = where(fileName, name, field);
        if (field == "keys") e.keys = keys(value, at);
        else if (field == "negativeKeys") e.negativeKeys = keys(value, at);
        else if (field == "buttons") e.buttons = buttons(value, at);
        else if (field == "negativeButtons") e.negativeButtons = buttons(value, at);
        else if (field == "axes") e.axes = axes(value, at);
        else if (field == "deadZone") e.deadZone = number(value, at, 0.0f, 0.99f);
        else if (field == "pressPoint") e.pressPoint = number(value, at, 0.01f, 1.0f);
        else
          throw Fault{at + ": unknown field; use keys, negativeKeys, buttons, negativeButtons, axes, deadZone or pressPoint"};
      }
      entries.push_back(std::move(e));
    }
    std::vector<ControllerKey> controllerKeys;
    if (doc.contains("controllerKeys")) {
      const Json& section = doc["controllerKeys"];
      if (!section.is_object())
        throw Fault{fileName + ": \"controllerKeys\": expected an object {\"key name\": {\"buttons\": [...], \"axes\": [...]}}"};
      for (const auto& [name, body] : section.items()) {
        const std::string here = fileName + ": controller key \"" + name + "\"";
        ControllerKey c;
        // Names are matched without regard to case, so "E" and "e" are two members in the file but
        // one key here; fromEntries merges them.
        c.key = keyFromName(name);
        if (c.key == Key::None)
          throw Fault{here + ": unknown key name; use an engine key name such as \"left shift\" or \"e\""};
        if (!body.is_object()) throw Fault{here + ": expected an object of buttons and axes"};
        for (const auto& [field, value] : body.items()) {
          const std::string at = here + ", field \"" + field + "\"";
          if (field == "buttons") c.buttons = buttons(value, at);
          else if (field == "axes") c.axes = axes(value, at);
          else if (field == "pressPoint") c.pressPoint = number(value, at, 0.01f, 1.0f);
          else throw Fault{at + ": unknown field; use buttons, axes or pressPoint"};
        }
        controllerKeys.push_back(std::move(c));
      }
    }
    return fromEntries(std::move(entries), std::move(controllerKeys));
  } catch (const Fault& f) {
    // A Fault already names the file; the JSON library's own exceptions don't, so the name is
    // added for those.
    error = f.message;
  } catch (const Json::exception& ex) {
    error = fileName + ": " + ex.what();
  }
  return std::nullopt;
}

InputMap InputMap::fromEntries(std::vector<InputEntry> entries, std::vector<ControllerKey> controllerKeys) {
  InputMap map;
  for (ControllerKey& c : controllerKeys) {
    // Lists built in code may hold these values; they name no real key.
    if (c.key == Key::None || c.key >= Key::Count) continue;
    auto same = std::find_if(map.controllerKeys_.begin(), map.controllerKeys_.end(),
                             [&](const ControllerKey& k) { return k.key == c.key; });
    if (same == map.controllerKeys_.end()) {
      map.controllerKeys_.push_back(std::move(c));
    } else {
      // Merging keeps the controls of both, and the one press point left applies to all the axes:
      // 0.5 merged with 0.3 gives 0.3, so the easier press wins.
      same->buttons.insert(same->buttons.end(), c.buttons.begin(), c.buttons.end());
      same->axes.insert(same->axes.end(), c.axes.begin(), c.axes.end());
      same->pressPoint = std::min(same->pressPoint, c.pressPoint);
    }
  }
  // The sort must be stable for the later duplicate to win. Jump(1), Fire, Jump(2) sorts to Fire,
  // Jump(1), Jump(2), and the loop then overwrites Jump(1) with Jump(2). The entry is replaced
  // whole, not merged as controller keys are.
  std::stable_sort(entries.begin(), entries.end(), [](const InputEntry& a, const InputEntry& b) { return a.name < b.name; });
  for (InputEntry& e : entries) {
    if (!map.entries_.empty() && map.entries_.back().name == e.name)
      map.entries_.back() = std::move(e);
    else
      map.entries_.push_back(std::move(e));
  }
  return map;
}

int InputMap::indexOf(std::string_view name) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const InputEntry& e, std::string_view n) { return e.name < n; });
  // lower_bound stops at the first name not less than the one sought, which may be a different
  // one: "Go" among Fire and Jump lands on Jump, so the names are compared before the index is
  // returned.
  if (it == entries_.end() || it->name != name) return -1;
  return static_cast<int>(it - entries_.begin());
}

// The pointer refers into this map's own storage, so don't keep it past the map's life or an
// assignment to it.
const InputEntry* InputMap::find(std::string_view name) const {
  const int i = indexOf(name);
  return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)];
}

}  // namespace pl::input
