/*
 * The fade calls just set target, speed and b_Fade; onFrame then moves _alpha and copies it to the
 * sprites until the target is reached.
 */
#include "frontend/FadeSprite.h"

void FadeSprite::F_FadeIn() {
  alphaTarget = 0.05f;
  FadeSpeed = 0.1f;
  b_Fade = true;
}

void FadeSprite::F_FadeOut() {
  alphaTarget = 0;
  FadeSpeed = 1;
  b_Fade = true;
}

void FadeSprite::F_InitAlphaToPointOne() { setAll(0.05f); }

void FadeSprite::F_InitAlphaToZero() { setAll(0); }

void FadeSprite::setAll(float alpha) {
  for (const auto& s : ListObject)
    if (s) s->setAlpha(alpha);
}

void FadeSprite::onFrame(float dt) {
  if (!b_Fade) return;
  _alpha = pl::moveTowards(_alpha, alphaTarget, dt * FadeSpeed);
  setAll(_alpha);
  // Tested after setAll, so the sprites have received the exact target before the fade ends.
  if (_alpha == alphaTarget) b_Fade = false;
}

PL_REGISTER_COMPONENT(FadeSprite) {
  PL_FIELD(ListObject);
  PL_MESSAGE(F_FadeIn);
  PL_MESSAGE(F_FadeOut);
  PL_MESSAGE(F_InitAlphaToPointOne);
  PL_MESSAGE(F_InitAlphaToZero);
}
