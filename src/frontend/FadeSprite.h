#pragma once
// Fades a group of sprites together towards a target alpha, keeping each
// sprite's colour.

#include <vector>

#include "platform/engine/object.h"
#include "platform/render/sprite_renderer.h"

class FadeSprite : public pl::engine::Component {
 public:
  std::vector<pl::engine::Ref<pl::render::SpriteRenderer>> ListObject;  ///< scene: the sprites faded together
  bool b_Fade = false;     ///< a fade is running
  float alphaTarget = 0;   ///< alpha the running fade ends on
  float FadeSpeed = 0;     ///< alpha change per second
  float _alpha = 0;        ///< current alpha of the group

  /// To 0.05 in half a second.
  void F_FadeIn();
  /// To 0 at one alpha unit per second.
  void F_FadeOut();
  /// Every sprite at alpha 0.05 (the group's own alpha is left as it is).
  void F_InitAlphaToPointOne();
  /// Every sprite at alpha 0.
  void F_InitAlphaToZero();

  void onFrame(float dt) override;

 private:
  void setAll(float alpha);
};
