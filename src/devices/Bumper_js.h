#pragma once
// A pop bumper: every body that starts touching it is damped and kicked
// away along each contact normal, then the bumper sounds, reports the hit,
// scores, flashes its lamp and plays its toys.

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

class ChangeSpriteRenderer;
class Manager_Game;
class Toys;

class Bumper_js final : public pl::engine::Component {
 public:
  int index = 0;                                        ///< scene: number in the hit reports
  std::vector<pl::engine::Ref<pl::engine::Object>> Parent_Manager;  ///< scene: receivers of the hit report
  std::string functionToCall = "Counter";               ///< scene
  float bumperForce = 0.6f;                             ///< scene: velocity change along each contact normal
  pl::engine::Asset<pl::audio::Clip> Sfx_Hit;           ///< scene
  pl::engine::Ref<pl::audio::AudioSource> sound_;
  int Points = 1000;                                    ///< scene
  pl::engine::Ref<pl::engine::Object> obj_Game_Manager;
  pl::engine::Ref<Manager_Game> gameManager;
  pl::engine::Ref<pl::engine::Object> obj_Led;          ///< scene, optional: the bumper's lamp
  pl::engine::Ref<ChangeSpriteRenderer> Led_Renderer;
  pl::engine::Ref<pl::engine::Object> Toy;              ///< scene, optional
  pl::engine::Ref<::Toys> toy;
  int AnimNum = 0;                                      ///< scene: animation number for Toy
  std::vector<pl::engine::Ref<::Toys>> Toys;            ///< scene: further toys
  std::vector<int> AnimNums;                            ///< scene: one animation number per entry of Toys

  /// index.
  int index_info();

  void onStart() override;
  void onContactEnter(const pl::engine::Contact& c) override;

  /// Scoring hits so far (the autoplay summary counts them).
  int hits() const { return hits_; }

 private:
  int hits_ = 0;
};
