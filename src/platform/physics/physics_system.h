#pragma once
// The physics of one scene: owns the world, keeps bodies and free colliders
// in step with their objects' transforms, steps, and delivers contact and
// trigger reports to the components of the objects involved.

#include <cstdint>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/physics/world.h"

namespace pl::physics {

class Collider;
class RigidBody;

/// Nearest hit of a ray cast, as components see it.
struct Hit {
  engine::Object* object = nullptr;  ///< the collider's object
  Collider* collider = nullptr;
  RigidBody* body = nullptr;         ///< null for colliders without a body
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

class PhysicsSystem final : public engine::SceneSystem {
 public:
  /// Made by Scene::system<PhysicsSystem>() on first use; reads the scene's
  /// "physics" settings block.
  explicit PhysicsSystem(engine::Scene& scene);
  ~PhysicsSystem() override;

  /// The world (for tests and tools).
  World& world() { return world_; }
  /// Current settings / replaces them.
  const Settings& settings() const { return world_.settings(); }
  void setSettings(const Settings& s) { world_.setSettings(s); }
  /// Separates (ignore = true) or joins two layers for contacts, triggers and rays.
  void ignoreLayerCollision(int layerA, int layerB, bool ignore = true) { world_.setLayerCollision(layerA, layerB, !ignore); }
  bool layersCollide(int layerA, int layerB) const { return world_.layerCollision(layerA, layerB); }

  /// Nearest non-trigger hit within `maxDistance`; colliders containing the
  /// origin are skipped. `layerMask` selects the layers hit.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, Hit& hit, std::uint32_t layerMask = 0xffffffffu);

  void physicsStep(float dt) override;

  // ---- used by the physics components ----
  /// A collider component now owns world collider `id`.
  void track(ColliderId id, Collider& c);
  /// The world collider is gone; its component still answers the exit
  /// reports of the next step.
  void retire(ColliderId id);
  std::uint64_t registerBody(RigidBody& b);
  void unregisterBody(std::uint64_t id);
  Collider* colliderOf(ColliderId id) const;
  RigidBody* bodyOf(BodyId id) const;

 private:
  void syncBeforeStep();
  void syncAfterStep();
  void deliverReports();

  engine::Scene& scene_;
  World world_;
  struct TrackedCollider {
    ColliderId id;
    engine::Ref<Collider> component;
    bool retired = false;
  };
  std::vector<TrackedCollider> colliders_;  // by ColliderId::index
  std::vector<std::uint32_t> retired_;
  std::vector<RigidBody*> bodies_;          // by userId − 1
  std::vector<std::uint64_t> freeBodies_;
  std::vector<engine::ContactPoint> scratchPoints_;
};

/// The physics system of the scene `c` lives in.
PhysicsSystem& physicsOf(const engine::Component& c);

}  // namespace pl::physics
