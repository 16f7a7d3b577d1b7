/*
 * Reads controller JSON into a Controller and loads the clips it names when a scene field refers
 * to it. parseController reads parameters, then states, then transitions, because transitions name
 * the other two and are stored as indices into those lists. Every name is looked up while parsing,
 * so a finished controller holds only valid state and parameter indices. The first fault throws
 * FileFault, which becomes a null result with an error text. Clip paths stay plain strings here,
 * and the field codec at the end resolves them.
 */
#include "platform/anim/controller.h"

#include "platform/anim/clip.h"
#include "platform/anim/json_read.h"
#include "platform/engine/assets.h"

namespace pl::anim {

using detail::Node;

// Also runs during parsing on the partly filled list, where −1 means that a name is still free.
int Controller::findParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int Controller::findState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

// Turns a state name into its index or throws, so callers can store the result unchecked. All
// states must have been read first.
int stateIndex(const Controller& c, const Node& n) {
  const std::string name = n.string();
  int i = c.findState(name);
  if (i < 0) n.fail("the name of a state of this controller (\"" + name + "\" is not one)");
  return i;
}

Condition readCondition(const Controller& c, const Node& n) {
  n.object();
  n.onlyKeys({"parameter", "equals", "notEquals", "greater", "less"});
  Condition cond;
  const std::string name = n["parameter"].string();
  cond.parameter = c.findParameter(name);
  if (cond.parameter < 0) n["parameter"].fail("a declared parameter (\"" + name + "\" is not one)");
  const ParameterDef& p = c.parameters[static_cast<std::size_t>(cond.parameter)];
  int ops = 0;
  // Each operator key found overwrites op and value, which does no harm because the count below
  // rejects anything but exactly one. A range such as 2 to 4 therefore takes two conditions on the
  // transition, "greater": 1 and "less": 5.
  for (auto [key, op] : {std::pair{"equals", ConditionOp::Equals}, std::pair{"notEquals", ConditionOp::NotEquals},
                         std::pair{"greater", ConditionOp::Greater}, std::pair{"less", ConditionOp::Less}}) {
    if (!n.has(key)) continue;
    ++ops;
    cond.op = op;
    Node v = n[key];
    if (p.type == ParameterType::Bool) {
      if (op == ConditionOp::Greater || op == ConditionOp::Less)
        v.fail("\"equals\" or \"notEquals\" for the bool parameter \"" + p.name + "\"");
      // Bools are stored as 0 or 1, like parameter defaults, so both kinds compare as ints.
      cond.value = v.boolean() ? 1 : 0;
    } else {
      cond.value = v.integer();
    }
  }
  if (ops != 1) n.fail("exactly one of \"equals\", \"notEquals\", \"greater\", \"less\"");
  return cond;
}

}  // namespace

std::shared_ptr<const Controller> parseController(std::string_view text, const std::string& path, std::string& error) {
  try {
    const nlohmann::json doc = detail::parseJson(text);
    Node root{doc, ""};
    root.object();
    root.onlyKeys({"parameters", "states", "defaultState", "transitions"});
    auto c = std::make_shared<Controller>();
    c->path = path;

    if (!root["parameters"].missing()) {
      Node params = root["parameters"];
      params.array();
      for (std::size_t i = 0; i < params.size(); ++i) {
        Node p = params[i];
        p.object();
        p.onlyKeys({"name", "type", "default"});
        ParameterDef def;
        def.name = p["name"].string();
        if (def.name.empty()) p["name"].fail("a parameter name");
        // Lookups return the first match, so a second parameter of the same name could never be
        // reached. The new one is not in the list yet, so it cannot match itself.
        if (c->findParameter(def.name) >= 0) p["name"].fail("a name not used by another parameter");
        const std::string type = p["type"].string();
        if (type == "bool") {
          def.type = ParameterType::Bool;
          def.defaultValue = p["default"].boolean(false) ? 1 : 0;
        } else if (type == "int") {
          def.type = ParameterType::Int;
          def.defaultValue = p["default"].integer(0);
        } else {
          p["type"].fail("\"bool\" or \"int\"");
        }
        c->parameters.push_back(std::move(def));
      }
    }

    Node states = root["states"];
    // Unlike parameters and transitions, states are required: a missing list reads as null and
    // fails here.
    states.array();
    if (states.size() == 0) states.fail("at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
      Node s = states[i];
      s.object();
      s.onlyKeys({"name", "clip", "speed"});
      StateDef def;
      def.name = s["name"].string();
      if (def.name.empty()) s["name"].fail("a state name");
      if (c->findState(def.name) >= 0) s["name"].fail("a name not used by another state");
      def.clip = s["clip"].string("");
      def.speed = s["speed"].number(1);
      c->states.push_back(std::move(def));
    }
    // Has to follow the state loop, since the name is looked up in the finished list. Without the
    // key, the first state in the file is the default.
    c->defaultState = root.has("defaultState") ? stateIndex(*c, root["defaultState"]) : 0;

    if (!root["transitions"].missing()) {
      Node transitions = root["transitions"];
      transitions.array();
      for (std::size_t i = 0; i < transitions.size(); ++i) {
        Node t = transitions[i];
        t.object();
        t.onlyKeys({"from", "to", "exitTime", "conditions"});
        TransitionDef def;
        def.from = stateIndex(*c, t["from"]);
        def.to = stateIndex(*c, t["to"]);
        if (t.has("exitTime")) {
          // The flag is what tells a given exit time from an absent one, as exitTime is 1 by
          // default either way. Values above 1 are accepted: 2 means two passes of the clip.
          def.hasExitTime = true;
          def.exitTime = t["exitTime"].number();
          if (def.exitTime < 0) t["exitTime"].fail("an exit time of 0 or more (1 = the end of the clip)");
        }
        if (!t["conditions"].missing()) {
          Node conds = t["conditions"];
          conds.array();
          for (std::size_t k = 0; k < conds.size(); ++k) def.conditions.push_back(readCondition(*c, conds[k]));
        }
        // Without exit time or conditions it would fire every frame.
        if (!def.hasExitTime && def.conditions.empty()) t.fail("\"exitTime\" or at least one condition");
        c->transitions.push_back(std::move(def));
      }
    }
    return c;
  } catch (const detail::FileFault& f) {
    // The fault text already starts with the JSON path, so the result reads like "<path>:
    // /transitions/0/from: a string".
    error = path + ": " + f.what();
    return nullptr;
  }
}

namespace {
// Views the bytes as text without copying them. An empty file is not valid JSON and so comes back
// as a fault.
std::shared_ptr<const Controller> loadController(std::span<const std::byte> bytes, const std::string& path,
                                                 std::string& error) {
  return parseController(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, error);
}
}  // namespace

PL_REGISTER_ASSET_LOADER(Controller, loadController);

}  // namespace pl::anim

namespace pl::engine {

// Null clears the field, while a value of another kind reports a fault and leaves the field as it
// was.
void FieldCodec<std::shared_ptr<const anim::Controller>>::read(std::shared_ptr<const anim::Controller>& out,
                                                               const DataNode& n, LoadContext& ctx) {
  if (n.isNull()) {
    out.reset();
    return;
  }
  if (!n.isString()) return ctx.fault(n, "a controller file under assets/ (string) or null");
  // The static cast does no check at run time; it relies on the asset having been requested under
  // the Controller type just below.
  out = std::static_pointer_cast<const anim::Controller>(
      ctx.asset(n, n.asString(), std::type_index(typeid(anim::Controller))));
  if (!out) return;
  // The returned clips are not used here; the calls are made for the loading itself. Passing n
  // ties each clip to the controller field in the scene. States with an empty clip path have
  // nothing to load.
  for (const anim::StateDef& s : out->states)
    if (!s.clip.empty()) ctx.asset(n, s.clip, std::type_index(typeid(anim::Clip)));
}

}  // namespace pl::engine
