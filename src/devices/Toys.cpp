/*
 * Plays a toy's animation or particle burst with its sound, on a message or when a ball enters the
 * trigger. In animator mode a request raises a flag and a number, and onFrame drops both once a
 * move state runs; until then a further request plays only the sound. In particle mode onFrame
 * advances a timer that ends the burst. onStart looks up the components, and calls that miss one
 * skip that part.
 */
#include "devices/Toys.h"

#include "platform/engine/math.h"

PL_REGISTER_COMPONENT(Toys) {
  PL_FIELD(Mode_Animator);
  PL_FIELD(Mode_Particle);
  PL_FIELD(ParticleTime);
  PL_FIELD(sfx);
  PL_FIELD(_trigger);
  PL_FIELD(_trigger_animation_number);
  PL_MESSAGE(PlayAnimationNumber);
  PL_MESSAGE(PlayAnimation);
  PL_MESSAGE(Pause_Anim);
  PL_MESSAGE(Start_Pause_Anim);
  PL_MESSAGE(Stop_Pause_Anim);
}

void Toys::onStart() {
  _source = getComponent<pl::audio::AudioSource>();
  if (Mode_Animator) anim = getComponent<pl::anim::Animator>();
  if (Mode_Particle) {
    _particleSystem = getComponent<pl::anim::ParticleSystem>();
    _Particle = _particleSystem;
  }
  if (_trigger) {
    Box = getComponent<pl::physics::BoxCollider>();
    if (Box) Box->setEnabled(true);
  }
}

void Toys::playSound() {
  if (!sfx || !_source) return;
  _source->setClip(sfx);
  _source->play();
}

void Toys::PlayAnimationNumber(int num) {
  if (Mode_Particle) {
    // A toy in both modes bursts and does not animate.
    ParticleEnable = true;
    timer = 0;
    if (_particleSystem) _particleSystem->restart();
    if (_Particle) _Particle->setEmission(true);
  } else if (animatorMode() && num >= 0 && num <= 4 && !anim->getBool(MoveHash)) {
    anim->setBool(MoveHash, true);
    // Stored one higher, so that 0 can mean no request: num 4 sets 5, and onFrame puts 0 back.
    anim->setInteger(NumberHash, num + 1);
  }
  playSound();
}

void Toys::PlayAnimation() {
  if (animatorMode() && !anim->getBool(MoveHash)) anim->setBool(MoveHash, true);
}

void Toys::onFrame(float dt) {
  // Only the particle branch of Pause_Anim sets this flag, so a paused burst keeps its elapsed
  // time.
  if (Mode_Pause) return;
  // Each trigger plays its animation once: the flag drops as soon as a move state runs.
  if (animatorMode() && (anim->isInState(MoveStateHash_1) || anim->isInState(MoveStateHash_2) ||
                         anim->isInState(MoveStateHash_3) || anim->isInState(MoveStateHash_4) ||
                         anim->isInState(MoveStateHash_5))) {
    anim->setBool(MoveHash, false);
    anim->setInteger(NumberHash, 0);
  }
  if (Mode_Particle && ParticleEnable) {
    // The equality test below relies on moveTowards stopping exactly at its goal: with
    // ParticleTime 0.5 and frames of 0.2 the timer goes 0.2, 0.4, 0.5.
    timer = pl::moveTowards(timer, ParticleTime, dt);
    if (timer == ParticleTime) {
      ParticleEnable = false;
      if (_Particle) _Particle->setEmission(false);
      timer = 0;
    }
  }
}

void Toys::onTriggerEnter(const pl::engine::TriggerEvent& e) {
  if (!e.other || !e.other->compareTag("Ball")) return;
  if (Mode_Particle) {
    ParticleEnable = true;
    timer = 0;
    // Unlike PlayAnimationNumber, this switches emission on without restarting the effect.
    if (_Particle) _Particle->setEmission(true);
    playSound();
  } else if (Mode_Animator) {
    PlayAnimationNumber(_trigger_animation_number);
    playSound();
  }
}

void Toys::Pause_Anim() {
  if (animatorMode()) {
    // The speed itself is the pause state: a non-zero speed becomes 0, and 0 becomes 1.
    anim->setSpeed(anim->getSpeed() != 0 ? 0 : 1);
    if (_source) {
      if (_source->isPlaying()) _source->pause();
      else _source->unPause();
    }
  }
  if (Mode_Particle) {
    if (Mode_Pause) {
      Mode_Pause = false;
      if (_particleSystem && _particleSystem->isPaused()) _particleSystem->resume();
      if (_source) _source->unPause();
    } else {
      Mode_Pause = true;
      if (_particleSystem && _particleSystem->isPlaying()) _particleSystem->pause();
      if (_source && _source->isPlaying()) _source->pause();
    }
  }
}

void Toys::Start_Pause_Anim() {
  if (animatorMode()) anim->setSpeed(0);
}

void Toys::Stop_Pause_Anim() {
  if (animatorMode()) anim->setSpeed(1);
}
