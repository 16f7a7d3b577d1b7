/*
 * Chooses one AudioSource at start, then sets its volume and restarts it on each contact that is
 * fast enough.
 */
#include "devices/CollisionSound.h"

#include <algorithm>

PL_REGISTER_COMPONENT(CollisionSound) {
  PL_FIELD(a_hit);
  PL_FIELD(volumMax);
  PL_FIELD(b_Flipper);
  PL_FIELD(Flipper);
}

void CollisionSound::onStart() {
  if (b_Flipper) Hit_audio = Flipper ? Flipper->getComponent<pl::audio::AudioSource>() : nullptr;
  else Hit_audio = getComponent<pl::audio::AudioSource>();
}

void CollisionSound::onContactEnter(const pl::engine::Contact& c) {
  const float s = c.impactSpeed;
  if (s <= 1 || !Hit_audio) return;
  // A speed of 2 gives 0.5, which the default cap of 0.1 cuts to 0.1; a cap above 0.25 is needed
  // before speed changes the volume.
  Hit_audio->setVolume(std::min(0.25f * s, volumMax));
  if (a_hit) Hit_audio->setClip(a_hit);
  Hit_audio->play();
}
