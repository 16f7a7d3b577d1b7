#pragma once
// A slingshot: a ball that hits it faster than ForceMinimum is kicked along
// the slingshot's forward axis, harder for a faster hit up to a cap; then it
// sounds, reports the hit, scores, flashes its lamp and plays its toy.

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

class ChangeSpriteRenderer;
class Manager_Game;
class Toys;

class Slingshot final : public pl::engine::Component {
 public:
  int index = 0;                                        ///< scene: number in the hit reports
  std::vector<pl::engine::Ref<pl::engine::Object>> Parent_Manager;  ///< scene: receivers of the hit report
  std::string functionToCall = "Counter";               ///< scene
  float Slingshot_force = 10;                           ///< scene: kick per unit of impact speed
  float ForceMinimum = 1;                               ///< scene: impact speed that must be exceeded
  float relativeVelocityMax = 1;                        ///< scene: cap on the impact speed used for the kick
  pl::engine::Asset<pl::audio::Clip> Sfx_Hit;           ///< scene
  pl::engine::Ref<pl::audio::AudioSource> sound_;
  int Points = 1000;                                    ///< scene
  pl::engine::Ref<pl::engine::Object> obj_Game_Manager;
  pl::engine::Ref<Manager_Game> gameManager;
  pl::engine::Ref<pl::engine::Object> obj_Led;          ///< scene, optional
  pl::engine::Ref<ChangeSpriteRenderer> Led_Renderer;
  pl::engine::Ref<pl::engine::Object> obj_Toy;          ///< scene, optional
  pl::engine::Ref<Toys> toy;
  int animNumber = 0;                                   ///< scene: toy animation number

  void onStart() override;
  void onContactEnter(const pl::engine::Contact& c) override;

  /// Scoring hits so far (the autoplay summary counts them).
  int hits() const { return hits_; }

 private:
  int hits_ = 0;
};
