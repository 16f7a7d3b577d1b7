#pragma once
// The sound of a ball hitting a rail, a post or a flipper bat: the louder
// the faster the hit, up to a cap; silent at an impact speed of 1 or less.
// The clip restarts on each hit (it is the source's clip, not a one-shot).

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

class CollisionSound final : public pl::engine::Component {
 public:
  pl::engine::Asset<pl::audio::Clip> a_hit;             ///< scene: the hit sound
  pl::engine::Ref<pl::audio::AudioSource> Hit_audio;    ///< the source used
  float volumMax = 0.1f;                                ///< scene: volume cap
  bool b_Flipper = false;                               ///< scene: use the flipper's source
  pl::engine::Ref<pl::engine::Object> Flipper;          ///< scene: that flipper

  void onStart() override;
  void onContactEnter(const pl::engine::Contact& c) override;
};
