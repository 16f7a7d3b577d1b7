#pragma once
// The volume a spinner's flap crosses once per turn: every body leaving it
// (the flap each turn, or a ball) scores one turn.

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

class Manager_Game;

class Spinner_LapCounter final : public pl::engine::Component {
 public:
  int index = 0;                                        ///< scene: number in the hit reports
  std::vector<pl::engine::Ref<pl::engine::Object>> Parent_Manager;  ///< scene: receivers of the hit report
  std::string functionToCall = "Counter";               ///< scene
  pl::engine::Asset<pl::audio::Clip> Sfx_Rotation;      ///< scene: sound per turn
  pl::engine::Ref<pl::audio::AudioSource> sound_;
  int Points = 1000;                                    ///< scene
  pl::engine::Ref<pl::engine::Object> obj_Game_Manager;
  pl::engine::Ref<Manager_Game> gameManager;

  /// index.
  int index_info();

  void onStart() override;
  void onTriggerExit(const pl::engine::TriggerEvent& e) override;

  /// Scoring hits so far (the autoplay summary counts them).
  int hits() const { return hits_; }

 private:
  int hits_ = 0;
};
