#include "devices/Project_Settings.h"

#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/physics/physics_system.h"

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

void Project_Settings::onCreate() {
  pl::engine::Time& time = scene().time();
  auto& physics = pl::physics::physicsOf(*this);
  pl::physics::Settings s = physics.settings();
  // A step of zero (or less) would make the frame loop run steps forever.
  if (init_FixedTimestep > 0) {
    time.fixedDeltaTime = init_FixedTimestep;
    s.fixedStep = init_FixedTimestep;
  } else {
    pl::log::warn("Project_Settings on '", object().path(), "': init_FixedTimestep ", init_FixedTimestep,
                  " is not a positive step; keeping ", time.fixedDeltaTime, " s");
  }
  if (init_MaximumAllowedTime > 0) {
    time.maximumDeltaTime = init_MaximumAllowedTime;
  } else {
    pl::log::warn("Project_Settings on '", object().path(), "': init_MaximumAllowedTime ", init_MaximumAllowedTime,
                  " is not positive; keeping ", time.maximumDeltaTime, " s");
  }
  if (init_TimeScale >= 0) {
    time.timeScale = init_TimeScale;
  } else {
    pl::log::warn("Project_Settings on '", object().path(), "': init_TimeScale ", init_TimeScale,
                  " is negative; keeping ", time.timeScale);
  }
  s.gravity = init_Gravity;
  s.bounceThreshold = init_BounceTreshold;
  s.sleepThreshold = init_SleepThreshold;
  s.contactOffset = init_DefaultContactOffset;
  if (init_SolverIterationCount >= 1) {
    s.solverIterations = init_SolverIterationCount;
  } else {
    pl::log::warn("Project_Settings on '", object().path(), "': init_SolverIterationCount ",
                  init_SolverIterationCount, " is below 1; keeping ", s.solverIterations);
  }
  physics.setSettings(s);
}
