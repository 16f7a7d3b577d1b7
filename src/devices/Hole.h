#pragma once
// A kickout hole (saucer): it catches a ball that touches its box, sinks it
// a little, holds it, lifts it out at its exit point (the child
// "Spawn_Hole") and shoots it along the exit's forward axis, scoring on the
// catch. With Mission_Kickback set it is the kicker of an outlane kickback:
// the ball passes through its box while it works, is not sunk, and after the
// shot the kickback door (obj_Target) rises again. Holes carry the tag
// "Hole", by which the game manager pauses and resets them.

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

class ChangeSpriteRenderer;
class Manager_Game;
class Target;
class Toys;
class movingObject;

class Hole final : public pl::engine::Component {
 public:
  int index = 0;                                                    ///< scene: number in the hit reports
  std::vector<pl::engine::Ref<pl::engine::Object>> Parent_Manager;  ///< scene: receivers of the hit report
  std::string functionToCall = "Counter";                           ///< scene: hit-report message
  pl::engine::Ref<pl::physics::RigidBody> rb;                       ///< the held ball's body; empty when the hole is empty
  float Part_1_TimeToRespawn = 2;                                   ///< scene: hold time, seconds
  float tmp_Time = 0;
  bool b_Part_1 = true;                                             ///< true while phase 1 (hold) is not running
  float Part_2_TimeBeforeAddingForce = 0;                           ///< scene: wait at the exit before the shot, seconds
  float tmp_Time_2 = 0;
  bool b_Part_2 = true;                                             ///< true while phase 2 (exit) is not running
  float Explosion_force = 5;                                        ///< scene: velocity change of the shot
  float randomForce = 0;                                            ///< scene: upper bound of a random extra velocity change
  pl::Vec3 RespawnDir{0, -1, 0};                                    ///< scene: offset direction of the exit placement
  pl::engine::Ref<pl::engine::Object> obj_Led;                      ///< scene: lamp switched off on a catch
  pl::engine::Ref<ChangeSpriteRenderer> led_Renderer;
  bool Mission_Kickback = false;                                    ///< scene: this hole is a kickback kicker
  int KickbackLedAnimation = 0;                                     ///< scene: lamp show played on a kickback catch
  pl::engine::Ref<pl::engine::Object> obj_Target;                   ///< scene: target raised after a kickback shot (the door)
  pl::engine::Ref<Target> target;
  float Part_3_TimeBeforeActivateObjTarget = 0.5f;                  ///< scene: delay after a kickback shot, seconds
  float tmp_Time_3 = 0;
  bool b_Part_3 = true;                                             ///< true while phase 3 (kickback closing) is not running
  pl::engine::Ref<pl::engine::Object> Spawn;                        ///< the exit point: the child "Spawn_Hole"
  pl::engine::Ref<pl::engine::Object> tmp_Ball;                     ///< the caught ball
  pl::engine::Asset<pl::audio::Clip> Sfx_Load_Ball;                 ///< scene: catch sound
  pl::engine::Asset<pl::audio::Clip> Sfx_Ball_Respawn;              ///< scene: ball placed at the exit
  pl::engine::Asset<pl::audio::Clip> Sfx_Shoot_Ball;                ///< scene: shot sound
  pl::engine::Ref<pl::audio::AudioSource> sound_;
  int Points = 0;                                                   ///< scene: score on a catch
  pl::engine::Ref<pl::engine::Object> obj_Game_Manager;
  pl::engine::Ref<Manager_Game> gameManager;
  pl::engine::Ref<pl::engine::Object> Toy_Enter;                    ///< scene: toy animated on a catch
  pl::engine::Ref<Toys> toyEnter;
  int AnimNunEnter = 0;                                             ///< scene
  pl::engine::Ref<pl::engine::Object> Toy_Exit;                     ///< scene: toy animated on the shot
  pl::engine::Ref<Toys> toyExit;
  int AnimNunExit = 0;                                              ///< scene
  pl::engine::Ref<pl::physics::BoxCollider> Box_Col;                ///< own box: the catching surface
  bool Pause = false;
  pl::engine::Ref<movingObject> MovingObjects;                      ///< scene: moving part driven on a catch
  bool b_Open = false;                                              ///< scene: a catch calls its openDoor()
  bool bClose = false;                                              ///< scene: otherwise a catch calls its closeDoor()

  /// Toggles Pause; the game manager calls it once when pausing and once when resuming.
  void F_Pause();
  /// Back to empty and ready to catch: every phase and timer idle, the box
  /// solid and enabled, a held ball let go. The game manager calls it when a
  /// game is abandoned; the hole also does it itself when its held ball is destroyed.
  void initHole();
  /// index.
  int index_info();

  void onStart() override;
  void onFrame(float dt) override;
  void onContactEnter(const pl::engine::Contact& c) override;

  /// Balls caught so far (the autoplay summary counts them).
  int hits() const { return hits_; }

 private:
  pl::engine::Routine I_Ball_AddForceExplosion();
  void shoot();
  bool holdsBall() const { return !b_Part_1 || !b_Part_2; }
  const pl::engine::Object& exitObject() const;
  pl::Vec3 exitPosition() const;
  pl::Vec3 ballPosition() const;
  void moveBallTowards(pl::Vec3 to, float maxDistance);
  void tellBall(bool inHole);
  pl::engine::RoutineHandle boxRoutine_;
  int hits_ = 0;
};
