/*
 * Maps source ids to slots in one table and turns calls on a source into calls on the backend
 * voices it holds. Ids pass through find(), so a stale or zero id ends in a no-op or a default
 * value. Settings are stored in the slot and pushed to voices already started, while new voices
 * pick them up through paramsFor(). A voice that has ended stays in its slot until the mixer stops
 * it, which update() does through reap() after advancing the backend.
 */
#include "platform/audio/mixer.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace pl::audio {

namespace {

constexpr std::uint32_t kIndexBits = 16;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;

// The low 16 bits hold index + 1, so no id equals kNoSource, and the high bits hold the
// generation: index 0 at generation 1 gives 0x10001.
SourceId makeId(std::uint32_t index, std::uint32_t generation) {
  return (generation << kIndexBits) | (index + 1);
}

// clip() returns a reference, so it needs an object that outlives the call when the id is not
// live.
const ClipPtr kNoClip;

}  // namespace

Mixer::Mixer(Backend& backend, std::size_t reserveSources) : backend_(backend) {
  sources_.reserve(reserveSources);
  free_.reserve(reserveSources);
}

// Hands back the voices still held, since the backend outlives the mixer and would keep them
// otherwise.
Mixer::~Mixer() {
  for (SourceData& s : sources_)
    if (s.alive) stopAll(s);
}

SourceId Mixer::createSource() {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    // index + 1 must fit in 16 bits, so the table stops at 65535 slots; the last index, 65534,
    // encodes as 65535.
    if (sources_.size() >= kIndexMask) {
      log::error("audio: too many sources (", sources_.size(), "); sources are not being destroyed");
      return kNoSource;
    }
    index = static_cast<std::uint32_t>(sources_.size());
    sources_.emplace_back();
  }
  SourceData& s = sources_[index];
  const std::uint32_t generation = s.generation;
  // A reused slot returns to its defaults, but the generation must survive, or ids from before the
  // last destroySource() could match again.
  s = SourceData{};
  s.generation = generation;
  s.alive = true;
  return makeId(index, generation);
}

void Mixer::destroySource(SourceId source) {
  SourceData* s = find(source);
  if (!s) return;
  stopAll(*s);
  s->alive = false;
  s->clip.reset();
  // Generations wrap within the id's 16 bits and never become 0.
  s->generation = (s->generation + 1) & 0xFFFFu;
  if (s->generation == 0) s->generation = 1;
  free_.push_back((source & kIndexMask) - 1);
}

bool Mixer::valid(SourceId source) const { return find(source) != nullptr; }

Mixer::SourceData* Mixer::find(SourceId source) {
  return const_cast<SourceData*>(static_cast<const Mixer*>(this)->find(source));
}

const Mixer::SourceData* Mixer::find(SourceId source) const {
  const std::uint32_t index = source & kIndexMask;
  if (index == 0 || index > sources_.size()) return nullptr;
  const SourceData& s = sources_[index - 1];
  if (!s.alive || s.generation != (source >> kIndexBits)) return nullptr;
  return &s;
}

// A negative scale gives gain 0, but there is no upper limit: volume 1 with scale 2 gives gain 2.
VoiceParams Mixer::paramsFor(const SourceData& s, float scale, bool loop, bool oneShot) const {
  VoiceParams p;
  p.gain = std::max(0.0f, s.volume * scale);
  p.pitch = s.pitch;
  p.loop = loop;
  p.oneShot = oneShot;
  p.spatial = s.spatial;
  p.position = s.position;
  return p;
}

// Stops voices that have ended, so the backend gets them back, and closes the gaps in the shot
// list. Survivors stay oldest first, with shotScale moved in step: shots A, B, C with B ended
// become A, C and shotCount 2.
void Mixer::reap(SourceData& s) {
  if (s.main != kNoVoice && !backend_.voiceActive(s.main)) {
    backend_.stopVoice(s.main);
    s.main = kNoVoice;
  }
  int kept = 0;
  for (int i = 0; i < s.shotCount; ++i) {
    if (backend_.voiceActive(s.shots[i])) {
      s.shots[kept] = s.shots[i];
      s.shotScale[kept] = s.shotScale[i];
      ++kept;
    } else {
      backend_.stopVoice(s.shots[i]);
    }
  }
  s.shotCount = kept;
  // A pause needs at least one held voice, so the flag drops with the last one.
  if (s.main == kNoVoice && s.shotCount == 0) s.paused = false;
}

void Mixer::stopAll(SourceData& s) {
  if (s.main != kNoVoice) backend_.stopVoice(s.main);
  s.main = kNoVoice;
  for (int i = 0; i < s.shotCount; ++i) backend_.stopVoice(s.shots[i]);
  s.shotCount = 0;
  s.paused = false;
}

void Mixer::resumeAll(SourceData& s) {
  if (!s.paused) return;
  if (s.main != kNoVoice) backend_.resumeVoice(s.main);
  for (int i = 0; i < s.shotCount; ++i) backend_.resumeVoice(s.shots[i]);
  s.paused = false;
}

void Mixer::setClip(SourceId source, ClipPtr clip) {
  SourceData* s = find(source);
  if (!s || s->clip == clip) return;
  if (s->main != kNoVoice) {
    backend_.stopVoice(s->main);
    s->main = kNoVoice;
  }
  s->clip = std::move(clip);
  // With the main voice gone, this also clears a pause that no one-shot is left to carry.
  reap(*s);
}

// For a live source the reference points into the source table, so a createSource() that grows the
// table invalidates it.
const ClipPtr& Mixer::clip(SourceId source) const {
  const SourceData* s = find(source);
  return s ? s->clip : kNoClip;
}

void Mixer::play(SourceId source) {
  SourceData* s = find(source);
  if (!s) return;
  // One-shots held by a pause go on beside the restarted clip; a flag left set would make
  // isPlaying() answer false.
  resumeAll(*s);
  if (s->main != kNoVoice) {
    // The old voice is released before the new one starts, so a restart can reuse its place when
    // the backend is full.
    backend_.stopVoice(s->main);
    s->main = kNoVoice;
  }
  if (!s->clip) return;
  s->main = backend_.startVoice(s->clip, paramsFor(*s, 1.0f, s->loop, false));
  if (s->main == kNoVoice && !warnedNoVoice_) {
    warnedNoVoice_ = true;
    log::warn("audio: no free voice for '", s->clip->name(), "'; sounds are being dropped");
  }
}

void Mixer::playOneShot(SourceId source, const ClipPtr& clip, float volumeScale) {
  SourceData* s = find(source);
  if (!s || !clip) return;
  resumeAll(*s);
  // Ended shots go first, so they cannot push out one that is still sounding.
  reap(*s);
  if (s->shotCount == kMaxOneShots) {
    backend_.stopVoice(s->shots[0]);
    // With 16 shots held, the oldest is at index 0; the others shift down one place and the new
    // voice goes in at index 15.
    std::move(s->shots.begin() + 1, s->shots.end(), s->shots.begin());
    std::move(s->shotScale.begin() + 1, s->shotScale.end(), s->shotScale.begin());
    --s->shotCount;
  }
  const VoiceId voice = backend_.startVoice(clip, paramsFor(*s, volumeScale, false, true));
  if (voice == kNoVoice) {
    if (!warnedNoVoice_) {
      warnedNoVoice_ = true;
      log::warn("audio: no free voice for '", clip->name(), "'; sounds are being dropped");
    }
    return;
  }
  s->shots[s->shotCount] = voice;
  s->shotScale[s->shotCount] = volumeScale;
  ++s->shotCount;
}

void Mixer::stop(SourceId source) {
  if (SourceData* s = find(source)) stopAll(*s);
}

void Mixer::pause(SourceId source) {
  SourceData* s = find(source);
  if (!s || s->paused) return;
  // Without this, a source whose voices have all ended since the last update() would be marked
  // paused.
  reap(*s);
  if (s->main == kNoVoice && s->shotCount == 0) return;
  if (s->main != kNoVoice) backend_.pauseVoice(s->main);
  for (int i = 0; i < s->shotCount; ++i) backend_.pauseVoice(s->shots[i]);
  s->paused = true;
}

void Mixer::unPause(SourceId source) {
  if (SourceData* s = find(source)) resumeAll(*s);
}

bool Mixer::isPlaying(SourceId source) const {
  const SourceData* s = find(source);
  if (!s || s->paused) return false;
  // Asks the backend, because a held voice may have ended since the last reap().
  if (s->main != kNoVoice && backend_.voiceActive(s->main)) return true;
  for (int i = 0; i < s->shotCount; ++i)
    if (backend_.voiceActive(s->shots[i])) return true;
  return false;
}

bool Mixer::isPaused(SourceId source) const {
  const SourceData* s = find(source);
  return s && s->paused;
}

void Mixer::setVolume(SourceId source, float volume) {
  SourceData* s = find(source);
  if (!s) return;
  s->volume = std::clamp(volume, 0.0f, 1.0f);
  if (s->main != kNoVoice) backend_.setVoiceGain(s->main, s->volume);
  // Each one-shot keeps its own scale: volume 0.5 with scale 0.8 gives gain 0.4.
  for (int i = 0; i < s->shotCount; ++i)
    backend_.setVoiceGain(s->shots[i], std::max(0.0f, s->volume * s->shotScale[i]));
}

float Mixer::volume(SourceId source) const {
  const SourceData* s = find(source);
  return s ? s->volume : 0.0f;
}

void Mixer::setPitch(SourceId source, float pitch) {
  SourceData* s = find(source);
  if (!s) return;
  s->pitch = std::max(0.0f, pitch);
  if (s->main != kNoVoice) backend_.setVoicePitch(s->main, s->pitch);
  for (int i = 0; i < s->shotCount; ++i) backend_.setVoicePitch(s->shots[i], s->pitch);
}

float Mixer::pitch(SourceId source) const {
  const SourceData* s = find(source);
  return s ? s->pitch : 1.0f;
}

void Mixer::setLoop(SourceId source, bool loop) {
  SourceData* s = find(source);
  if (!s) return;
  s->loop = loop;
  if (s->main != kNoVoice) backend_.setVoiceLoop(s->main, loop);
}

bool Mixer::loop(SourceId source) const {
  const SourceData* s = find(source);
  return s && s->loop;
}

void Mixer::setPosition(SourceId source, Vec3 position) {
  SourceData* s = find(source);
  if (!s) return;
  s->position = position;
  if (s->main != kNoVoice) backend_.setVoicePosition(s->main, s->spatial, position);
  for (int i = 0; i < s->shotCount; ++i) backend_.setVoicePosition(s->shots[i], s->spatial, position);
}

Vec3 Mixer::position(SourceId source) const {
  const SourceData* s = find(source);
  return s ? s->position : Vec3{};
}

void Mixer::setSpatial(SourceId source, bool spatial) {
  SourceData* s = find(source);
  if (!s) return;
  s->spatial = spatial;
  // Sends the new flag to the held voices together with the unchanged position.
  setPosition(source, s->position);
}

bool Mixer::spatial(SourceId source) const {
  const SourceData* s = find(source);
  return s && s->spatial;
}

void Mixer::setListenerVolume(float volume) {
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_.setListenerGain(listenerVolume_);
}

void Mixer::update(double seconds) {
  // Advancing first lets voices that end in this step be freed in the same call.
  backend_.advance(seconds);
  for (SourceData& s : sources_)
    if (s.alive && (s.main != kNoVoice || s.shotCount > 0)) reap(s);
}

// Ended voices still count until reap() removes them.
int Mixer::activeVoices() const {
  int n = 0;
  for (const SourceData& s : sources_)
    if (s.alive) n += (s.main != kNoVoice ? 1 : 0) + s.shotCount;
  return n;
}

}  // namespace pl::audio
