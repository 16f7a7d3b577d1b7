#include "devices/Project_Settings.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_checks.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/settings_check.h"

PL_REGISTER_COMPONENT(Project_Settings) {
  PL_FIELD(init_FixedTimestep);
  PL_FIELD(init_MaximumAllowedTime);
  PL_FIELD(init_TimeScale);
  PL_FIELD(init_Gravity);
  PL_FIELD(init_BounceTreshold);
  PL_FIELD(init_SleepThreshold);
  PL_FIELD(init_DefaultContactOffset);
  PL_FIELD(init_SolverIterationCount);
}

namespace {

using pl::physics::SettingRange;

// A step below half a millisecond needs more steps than a frame may run to
// keep up with 1/30 s; one above 50 ms lets the ball cross a flipper in a step.
constexpr SettingRange kStepRange{0.0005, 0.05};
constexpr SettingRange kMaximumTimeRange{0.001, 1};
constexpr SettingRange kTimeScaleRange{0, 100};

// The check of every field, in declared order: field name and what is wrong ("" when usable).
std::vector<std::pair<const char*, std::string>> fieldFaults(const Project_Settings& p) {
  using pl::physics::rangeFault;
  namespace ph = pl::physics;
  return {
      {"init_FixedTimestep", rangeFault(p.init_FixedTimestep, kStepRange)},
      {"init_MaximumAllowedTime", rangeFault(p.init_MaximumAllowedTime, kMaximumTimeRange)},
      {"init_TimeScale", rangeFault(p.init_TimeScale, kTimeScaleRange)},
      {"init_Gravity", ph::gravityFault(p.init_Gravity)},
      {"init_BounceTreshold", rangeFault(p.init_BounceTreshold, ph::kBounceThresholdRange)},
      {"init_SleepThreshold", rangeFault(p.init_SleepThreshold, ph::kSleepThresholdRange)},
      {"init_DefaultContactOffset", rangeFault(p.init_DefaultContactOffset, ph::kContactOffsetRange)},
      {"init_SolverIterationCount", rangeFault(p.init_SolverIterationCount, ph::kSolverIterationsRange)},
  };
}

void checkProjectSettings(const pl::engine::Scene& scene, std::vector<pl::engine::SceneIssue>& issues) {
  for (const Project_Settings* p : scene.findComponents<Project_Settings>(true))
    for (const auto& [field, fault] : fieldFaults(*p))
      if (!fault.empty())
        issues.push_back({p->object().path(), std::string("Project_Settings.") + field + " " + fault +
                                                  "; the game keeps the engine's value instead"});
}

}  // namespace

PL_REGISTER_SCENE_CHECK(projectSettings, &checkProjectSettings);

void Project_Settings::onCreate() {
  pl::engine::Time& time = scene().time();
  auto& physics = pl::physics::physicsOf(*this);
  pl::physics::Settings s = physics.settings();
  // A value out of its range would freeze or stop the physics or make the
  // ball's position NaN: it is refused with a line and the current value kept.
  const auto faults = fieldFaults(*this);
  const auto usable = [&](std::string_view field) {
    for (const auto& [name, fault] : faults) {
      if (name != field || fault.empty()) continue;
      pl::log::warn("Project_Settings on '", object().path(), "': ", field, " ", fault, "; keeping the current value");
      return false;
    }
    return true;
  };
  if (usable("init_FixedTimestep")) {
    time.fixedDeltaTime = init_FixedTimestep;
    s.fixedStep = init_FixedTimestep;
  }
  if (usable("init_MaximumAllowedTime")) time.maximumDeltaTime = init_MaximumAllowedTime;
  if (usable("init_TimeScale")) time.timeScale = init_TimeScale;
  if (usable("init_Gravity")) s.gravity = init_Gravity;
  if (usable("init_BounceTreshold")) s.bounceThreshold = init_BounceTreshold;
  if (usable("init_SleepThreshold")) s.sleepThreshold = init_SleepThreshold;
  if (usable("init_DefaultContactOffset")) s.contactOffset = init_DefaultContactOffset;
  if (usable("init_SolverIterationCount")) s.solverIterations = init_SolverIterationCount;
  physics.setSettings(s);
}
