#pragma once
// Range checks of the physics settings, shared by the scene's "physics"
// settings block, the table's settings component and the validator. A value
// outside its range would freeze the frame loop, stop the physics or turn
// the ball's position into NaN, so it is refused and the default kept.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/data_node.h"
#include "platform/engine/scene_checks.h"
#include "platform/physics/world.h"

namespace pl::physics {

/// A settings value and the closed range it must lie in.
struct SettingRange {
  double min, max;
};

/// Length of the longest gravity a table may give, units per second squared.
inline constexpr double kMaxGravity = 10000;
inline constexpr SettingRange kBounceThresholdRange{0, 1000};   ///< units per second
inline constexpr SettingRange kSleepThresholdRange{0, 1000};    ///< mass-normalised energy
inline constexpr SettingRange kContactOffsetRange{0, 10};       ///< units
inline constexpr SettingRange kFrictionRange{0, 100};           ///< default friction
inline constexpr SettingRange kRestitutionRange{0, 1};          ///< default restitution
inline constexpr SettingRange kSolverIterationsRange{1, 1000};  ///< iterations per step

/// "" when `v` is finite and inside `r`, else what is wrong ("1e+30 is not from 0 to 10").
std::string rangeFault(double v, SettingRange r);
/// "" when `g` is finite and at most kMaxGravity long, else what is wrong.
std::string gravityFault(Vec3 g);

/// `wanted` with every value that is out of its range replaced by the one in
/// `current`; each refused value adds a line to `refused` (name and fault).
Settings sanitized(const Settings& wanted, const Settings& current, std::vector<std::string>& refused);

/// The scene file's "physics" settings block over the defaults. Every value
/// of the wrong type or shape, not finite or out of range keeps its default
/// and adds a fault naming `path` + key and the accepted range; an unknown
/// key adds a warning. `block` may be null (no block: the defaults).
Settings readSceneSettings(const engine::DataNode& block, std::string_view path,
                           std::vector<engine::SceneIssue>& issues);

}  // namespace pl::physics
