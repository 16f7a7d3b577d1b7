#pragma once
// Applies the table's physics and time settings when it is created.

#include "platform/engine/object.h"

class Project_Settings : public pl::engine::Component {
 public:
  // Scene fields.
  float init_FixedTimestep = 0.002f;
  float init_MaximumAllowedTime = 0.0333333f;
  float init_TimeScale = 1;
  pl::Vec3 init_Gravity{0, -9.81f, 0};
  float init_BounceTreshold = 0.05f;
  float init_SleepThreshold = 0.01f;
  float init_DefaultContactOffset = 0.0025f;
  int init_SolverIterationCount = 7;

  void onCreate() override;
};
