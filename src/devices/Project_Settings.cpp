#include "devices/Project_Settings.h"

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

void Project_Settings::onCreate() {}
