#pragma once
// A mechanical switch (a wire in a lane, a leaf switch): it scores and
// reports each time a ball touches it. Creating one separates layers 8 and
// 12 for the whole table.

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

class Manager_Game;

class switchMech final : public pl::engine::Component {
 public:
  int index = 0;                                                    ///< scene: number in the hit reports
  std::vector<pl::engine::Ref<pl::engine::Object>> Parent_Manager;  ///< scene: receivers of the hit report
  std::string functionToCall = "Counter";                           ///< scene: hit-report message
  pl::engine::Asset<pl::audio::Clip> Sfx_Hit;                       ///< scene
  pl::engine::Ref<pl::audio::AudioSource> sound_;
  int Points = 1000;                                                ///< scene
  pl::engine::Ref<pl::engine::Object> obj_Game_Manager;
  pl::engine::Ref<Manager_Game> gameManager;

  /// index.
  int index_info();

  void onCreate() override;
  void onStart() override;
  void onContactEnter(const pl::engine::Contact& c) override;

  /// Touches so far (the autoplay summary counts them).
  int hits() const { return hits_; }

 private:
  int hits_ = 0;
};
