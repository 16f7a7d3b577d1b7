#pragma once
// A toy: an animated decoration that plays one of five short animations
// (animator mode) or bursts a particle effect for a while (particle mode),
// with a sound. Scoring devices trigger it on a hit; with its own trigger
// volume a ball entering it triggers it too. Toys carry the tag
// "AnimatedObject", by which the game manager pauses them.

#include <string>

#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/physics/collider.h"

class Toys final : public pl::engine::Component {
 public:
  pl::engine::Ref<pl::anim::Animator> anim;             ///< own animator (animator mode)
  // The controller's parameter and state names; the animator looks them up by name.
  std::string MoveHash = "b_Move";
  std::string NumberHash = "number";
  std::string MoveStateHash_1 = "Base.Move_1";
  std::string MoveStateHash_2 = "Base.Move_2";
  std::string MoveStateHash_3 = "Base.Move_3";
  std::string MoveStateHash_4 = "Base.Move_4";
  std::string MoveStateHash_5 = "Base.Move_5";
  bool Mode_Animator = true;                            ///< scene: plays animations
  bool Mode_Particle = false;                           ///< scene: bursts a particle effect
  pl::engine::Ref<pl::anim::ParticleSystem> _particleSystem;  ///< own particle effect (particle mode)
  pl::engine::Ref<pl::anim::ParticleSystem> _Particle;  ///< the effect whose emission switch is used
  bool ParticleEnable = false;                          ///< a burst is running
  float timer = 0;                                      ///< elapsed burst time
  float ParticleTime = 0;                               ///< scene: burst length, seconds
  pl::engine::Asset<pl::audio::Clip> sfx;               ///< scene: the toy's sound
  pl::engine::Ref<pl::audio::AudioSource> _source;      ///< own audio source
  bool Mode_Pause = false;                              ///< the particle toy is paused
  bool _trigger = false;                                ///< scene: the toy has its own trigger volume
  pl::engine::Ref<pl::physics::BoxCollider> Box;        ///< that volume
  int _trigger_animation_number = 0;                    ///< scene: animation played when a ball enters it

  /// Plays animation `num` (0–4) in animator mode or bursts particles in particle mode; plays the sound.
  void PlayAnimationNumber(int num);
  /// Sets "b_Move" when it is false (no number).
  void PlayAnimation();
  /// Toggles the pause (the game manager calls it when pausing and when resuming).
  void Pause_Anim();
  /// Animator mode: controller speed 0 / 1.
  void Start_Pause_Anim();
  void Stop_Pause_Anim();

  void onStart() override;
  void onFrame(float dt) override;
  void onTriggerEnter(const pl::engine::TriggerEvent& e) override;

 private:
  bool animatorMode() const { return Mode_Animator && anim; }
  void playSound();
};
