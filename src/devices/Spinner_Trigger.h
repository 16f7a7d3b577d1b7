#pragma once
// The volume a ball passes through under a spinner's flap. Every physics
// step it looks both ways along its axis for a ball, so it knows which side
// a ball comes from; a ball entering the volume spins the flap by the
// ball's speed in that direction.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class Spinner_Rotation;

class Spinner_Trigger final : public pl::engine::Component {
 public:
  pl::engine::Ref<pl::engine::Object> obj_Spinner;      ///< scene: the flap
  pl::engine::Ref<Spinner_Rotation> spinner;
  int dir = 0;                                          ///< +1 / −1: the side a ball was last seen on; 0 before

  void onStart() override;
  void onFrame(float dt) override;
  void onStep(float dt) override;
  void onTriggerEnter(const pl::engine::TriggerEvent& e) override;

 private:
  /// True when some ball may lie on the ray: a cheap test that skips casts which cannot find one.
  bool ballNearRay(pl::Vec3 origin, pl::Vec3 direction) const;
  bool rayFindsBall(pl::Vec3 origin, pl::Vec3 direction) const;
  void findBalls();
  struct NearBall {
    pl::engine::Ref<pl::engine::Object> ball;
    float radius = -1;  // bound of its sphere (scale included); < 0: not a sphere, always cast
  };
  std::vector<NearBall> balls_;  // the balls on the table, looked up again every kBallLookup seconds
  double nextLookup_ = 0;
};
