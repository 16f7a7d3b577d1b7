/*
 * Simulates playback by keeping a clock for each voice instead of producing sound. startVoice()
 * fills a slot, advance() moves its clock and marks it finished at the clip's end, and stopVoice()
 * gives the slot back. A finished voice is no longer active but still occupies its slot, so the
 * caller has to stop it as well.
 */
#include "platform/audio/null/null_backend.h"

#include <cmath>

#include "platform/audio/voice_slots.h"

namespace pl::audio {

namespace {

struct NullVoice {
  ClipPtr clip;
  double time = 0;  // seconds into the clip
  float gain = 1, pitch = 1;
  bool loop = false, paused = false, finished = false;
};

}  // namespace

struct NullBackend::Impl {
  explicit Impl(std::uint32_t n) : voices(n) {}
  detail::VoiceSlots<NullVoice> voices;
};

NullBackend::NullBackend(std::uint32_t maxVoices) : impl_(std::make_unique<Impl>(maxVoices)) {}
NullBackend::~NullBackend() = default;

VoiceId NullBackend::startVoice(const ClipPtr& clip, const VoiceParams& params) {
  if (!clip) return kNoVoice;
  NullVoice* v = nullptr;
  // add() points v at the slot it took; the slot is then reset so nothing carries over from an
  // earlier voice.
  const VoiceId id = impl_->voices.add(v);
  if (id == kNoVoice) return kNoVoice;
  *v = NullVoice{};
  v->clip = clip;
  v->gain = params.gain;
  v->pitch = params.pitch;
  v->loop = params.loop;
  ++started_;
  if (params.oneShot) ++oneShots_;
  // Runs after the counters are raised, so an observer that reads them sees this start included.
  if (observer_) observer_(Start{clip.get(), params.gain, params.pitch, params.oneShot, listenerGain_});
  return id;
}

void NullBackend::stopVoice(VoiceId voice) {
  // Drops the clip here, so its release does not depend on what remove() does with the slot's
  // contents.
  if (NullVoice* v = impl_->voices.find(voice)) v->clip.reset();
  impl_->voices.remove(voice);
}

void NullBackend::pauseVoice(VoiceId voice) {
  if (NullVoice* v = impl_->voices.find(voice)) v->paused = true;
}

void NullBackend::resumeVoice(VoiceId voice) {
  if (NullVoice* v = impl_->voices.find(voice)) v->paused = false;
}

void NullBackend::setVoiceGain(VoiceId voice, float gain) {
  if (NullVoice* v = impl_->voices.find(voice)) v->gain = gain;
}

void NullBackend::setVoicePitch(VoiceId voice, float pitch) {
  if (NullVoice* v = impl_->voices.find(voice)) v->pitch = pitch;
}

void NullBackend::setVoiceLoop(VoiceId voice, bool loop) {
  if (NullVoice* v = impl_->voices.find(voice)) v->loop = loop;
}

void NullBackend::setVoicePosition(VoiceId, bool, Vec3) {}

bool NullBackend::voiceActive(VoiceId voice) const {
  const NullVoice* v = impl_->voices.find(voice);
  return v && !v->finished;
}

void NullBackend::setListenerGain(float gain) { listenerGain_ = gain; }

void NullBackend::setListenerPosition(Vec3) {}

// Time counts in clip seconds: 0.5 s at pitch 2 moves a voice by 1 s. Zero or negative steps are
// ignored, and a finished voice stays finished even if loop is set later.
void NullBackend::advance(double seconds) {
  if (seconds <= 0) return;
  impl_->voices.forEach([seconds](NullVoice& v) {
    if (v.paused || v.finished) return;
    v.time += seconds * v.pitch;
    const double length = v.clip->duration();
    if (v.time < length) return;
    // Keeps the overshoot, so looping does not drift: time 2.5 in a 2 s clip becomes 0.5.
    if (v.loop)
      v.time = std::fmod(v.time, length);
    else
      v.finished = true;
  });
}

std::uint32_t NullBackend::voicesActive() const {
  std::uint32_t n = 0;
  impl_->voices.forEach([&n](NullVoice& v) { n += v.finished ? 0 : 1; });
  return n;
}

double NullBackend::voiceTime(VoiceId voice) const {
  const NullVoice* v = impl_->voices.find(voice);
  return v ? v->time : 0.0;
}

float NullBackend::voiceGain(VoiceId voice) const {
  const NullVoice* v = impl_->voices.find(voice);
  return v ? v->gain : 0.0f;
}

}  // namespace pl::audio
