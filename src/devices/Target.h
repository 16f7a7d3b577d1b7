#pragma once
// A stand-up or drop target. A hit faster than MinMagnitude scores and
// reports; a drop target first sinks into the playfield (Desactivate_Object)
// and stays down until a mission or the game manager raises it again
// (Activate_Object). Hits while it moves are ignored.

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

class Manager_Game;
class Toys;

class Target final : public pl::engine::Component {
 public:
  bool b_Drop_Target = true;                            ///< scene: a hit drops it (false: stand-up target)
  int index = 0;                                        ///< scene: number in the hit reports
  std::vector<pl::engine::Ref<pl::engine::Object>> Parent_Manager;  ///< scene: receivers of the hit report
  std::string functionToCall = "Counter";               ///< scene: hit-report message
  float MinMagnitude = 0.5f;                            ///< scene: impact speed that must be exceeded
  bool b_MoveObject = false;                            ///< rising or dropping
  float target = 0;                                     ///< local y it rests at or moves to
  float ActivatePosY = 0.11f;                           ///< scene: local y when up
  float DesactivatePosY = -0.25f;                       ///< scene: local y when down
  float MoveSpeed = 5;                                  ///< scene: units per second
  pl::engine::Asset<pl::audio::Clip> Sfx_Hit;           ///< scene
  pl::engine::Asset<pl::audio::Clip> Sfx_ActivateDesactivate;  ///< scene: rise and drop sound
  float volume_Deactivate = 0.5f;                       ///< scene: volume scale of the drop sound
  float volume_Activate = 0.5f;                         ///< scene: volume scale of the rise sound
  pl::engine::Ref<pl::audio::AudioSource> sound_;
  int Points = 1000;                                    ///< scene
  pl::engine::Ref<pl::engine::Object> obj_Game_Manager;
  pl::engine::Ref<Manager_Game> gameManager;
  pl::engine::Ref<pl::engine::Object> Toy;              ///< scene, optional
  pl::engine::Ref<Toys> toy;
  int AnimNum = 0;                                      ///< scene: toy animation number

  /// Raises the target (rise sound when it was down and the source is idle).
  void Activate_Object();
  /// Drops the target (drop sound when it was up and the source is idle).
  void Desactivate_Object();
  /// index.
  int index_info();
  /// True while the target is up or rising.
  bool isUp() const { return target == ActivatePosY; }

  void onStart() override;
  void onFrame(float dt) override;
  void onContactEnter(const pl::engine::Contact& c) override;

  /// Scoring hits so far (the autoplay summary counts them).
  int hits() const { return hits_; }

 private:
  int hits_ = 0;
  void moveTo(float y, bool soundWhenFrom, float fromY, float volume);
};
