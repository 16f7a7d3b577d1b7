#pragma once
// Animator controllers: parameters, states that each play a clip, and the
// transitions between them. Controllers are JSON assets (docs/anim.md).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/fields.h"

namespace pl::anim {

/// Kind of a controller parameter.
enum class ParameterType { Bool, Int };

struct ParameterDef {
  std::string name;
  ParameterType type = ParameterType::Bool;
  int defaultValue = 0;  ///< bools are 0 or 1
};

/// How a condition compares its parameter.
enum class ConditionOp { Equals, NotEquals, Greater, Less };

/// "parameter op value"; bool parameters use Equals / NotEquals with 0 or 1.
struct Condition {
  int parameter = 0;  ///< index into Controller::parameters
  ConditionOp op = ConditionOp::Equals;
  int value = 0;
};

struct TransitionDef {
  int from = 0;                      ///< state index
  int to = 0;                        ///< state index
  bool hasExitTime = false;          ///< waits for the state's playback to reach exitTime
  float exitTime = 1;                ///< in passes of the clip (1 = its end)
  std::vector<Condition> conditions; ///< all must hold
};

struct StateDef {
  std::string name;
  std::string clip;     ///< clip asset path ("" = a state with nothing to play)
  float speed = 1;      ///< multiplies the animator's speed
};

/// A parsed controller (immutable, shared through the asset cache).
struct Controller {
  std::string path;                        ///< asset path, for log lines
  std::string layer = "Base";              ///< the one layer's name
  std::vector<ParameterDef> parameters;
  std::vector<StateDef> states;            ///< at least one
  std::vector<TransitionDef> transitions;  ///< checked in file order
  int defaultState = 0;                    ///< entered on start

  /// Index of a parameter / state by name, −1 when absent.
  int findParameter(std::string_view name) const;
  int findState(std::string_view name) const;
};

/// Parses controller JSON; null with `error` ("<path>: <JSON path>: <reason>") on a fault.
std::shared_ptr<const Controller> parseController(std::string_view text, const std::string& path, std::string& error);

}  // namespace pl::anim

namespace pl::engine {

/// A controller field loads the controller and every clip its states name,
/// so that a missing or broken clip file is a fault of the scene load.
template <>
struct FieldCodec<std::shared_ptr<const anim::Controller>> {
  static void read(std::shared_ptr<const anim::Controller>& out, const DataNode& n, LoadContext& ctx);
};

}  // namespace pl::engine
