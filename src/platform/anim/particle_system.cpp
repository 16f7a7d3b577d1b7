/*
 * Simulates short-lived billboard particles. advance() moves and ages the live ones, then turns
 * the elapsed part of the cycle clock into new ones, by rate through emit() and by bursts through
 * emitAt(). draw() later turns what is left into billboards, called by way of the animation system
 * from a render pass registered at the end. The play controls mostly just switch state_, which
 * decides how far advance() gets. Positions and velocities are stored in world or local space
 * depending on worldSpace, so emission, gravity and drawing must agree on it.
 */
#include "platform/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_system.h"
#include "platform/engine/random.h"
#include "platform/render/render_list.h"
#include "platform/render/render_passes.h"

namespace pl::anim {

PL_REGISTER_COMPONENT(ParticleSystem) {
  PL_FIELD(playOnAwake);
  PL_FIELD(duration);
  PL_FIELD(looping);
  PL_FIELD(rate);
  PL_FIELD(bursts);
  PL_FIELD(lifetime);
  PL_FIELD(startSpeed);
  PL_FIELD(direction);
  PL_FIELD(spreadAngle);
  PL_FIELD(startSize);
  PL_FIELD(endSize);
  PL_FIELD(startColor);
  PL_FIELD(endColor);
  PL_FIELD(gravity);
  PL_FIELD(maxParticles);
  PL_FIELD(worldSpace);
  PL_FIELD(emitting);
  PL_MESSAGE(play);
  PL_MESSAGE(restart);
  PL_MESSAGE(pause);
  PL_MESSAGE(resume);
  PL_MESSAGE(stop);
  PL_MESSAGE(clear);
  PL_MESSAGE(setEmission);
}

namespace {
constexpr int kMaxParticlesLimit = 100000;
// Cycles whose bursts one frame may play (a tiny looping duration must not stall a frame).
constexpr double kMaxCyclesPerFrame = 1000;
}  // namespace

// A negative maxParticles counts as 0, and the upper limit holds whatever the field says.
int ParticleSystem::capacity() const { return std::clamp(maxParticles, 0, kMaxParticlesLimit); }

void ParticleSystem::onStart() {
  if (playOnAwake) play();
}

void ParticleSystem::onEnable() { scene().system<AnimationSystem>().add(*this); }

// A switched-off effect loses its sparks; it keeps its play state.
void ParticleSystem::onDisable() { clear(); }

void ParticleSystem::play() {
  // Leaving a pause keeps the cycle time, the owed fraction and the pending time-0 bursts; the
  // reset below is for a start from Stopped.
  if (state_ == State::Paused) {
    state_ = State::Playing;
    return;
  }
  if (state_ == State::Playing) return;
  state_ = State::Playing;
  cycleTime_ = 0;
  rateCarry_ = 0;
  freshCycle_ = true;
  ended_ = false;
}

void ParticleSystem::restart() {
  clear();
  // play() would merely resume a paused effect and ignore a playing one, so the state must be
  // Stopped for it to reset the cycle.
  state_ = State::Stopped;
  play();
}

void ParticleSystem::pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::resume() {
  if (state_ == State::Paused) state_ = State::Playing;
}

void ParticleSystem::stop() { state_ = State::Stopped; }

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count, float newest, float oldest) {
  // Lowering maxParticles below the live count makes room negative; nothing is emitted then until
  // enough particles have died.
  const int room = capacity() - static_cast<int>(particles_.size());
  count = std::min(count, room);
  if (count <= 0 || !(lifetime > 0)) return;
  Vec3 axis = direction.sqrLength() > 0 ? direction.normalized() : Vec3::up();
  // The helper must not be nearly parallel to the axis, or the cross product below shrinks towards
  // zero and has no usable direction.
  const Vec3 helper = std::fabs(axis.x) < 0.9f ? Vec3::right() : Vec3::up();
  const Vec3 e1 = cross(axis, helper).normalized();
  const Vec3 e2 = cross(axis, e1);
  // A spread of 60 degrees gives 0.5, so a random value of 0.5 below yields cosTheta 0.75.
  const float cosSpread = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kDegToRad);
  // World-space particles take the object's rotation and position once, at birth. Local ones start
  // at zero and get the whole transform in draw().
  const Quat rot = worldSpace ? transform().rotation() : Quat::identity();
  const Vec3 origin = worldSpace ? transform().position() : Vec3::zero();
  engine::Random& rng = random();
  for (int i = 0; i < count; ++i) {
    // Uniform over the cone's cap: cos θ uniform in [cos spread, 1].
    const float cosTheta = 1.0f - rng.value() * (1.0f - cosSpread);
    // Rounding can push the difference slightly below zero, and the square root would then be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = rng.value() * 2.0f * kPi;
    const Vec3 dir = axis * cosTheta + (e1 * std::cos(phi) + e2 * std::sin(phi)) * sinTheta;
    Particle p;
    p.velocity = rot * (dir * startSpeed);
    // Born at their moment within the frame, not in one clump at its end.
    p.age = oldest - (oldest - newest) * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    if (!(p.age < lifetime)) continue;  // born and gone within this frame
    // Covers the part of the frame already lived at constant velocity; gravity joins at the next
    // advance().
    p.position = origin + p.velocity * p.age;
    particles_.push_back(p);
  }
}

// Equal bounds give the whole burst a single age, so its particles start together.
void ParticleSystem::emitAt(int count, double age) {
  const float a = static_cast<float>(age);
  emit(count, a, a);
}

void ParticleSystem::advance(float dt) {
  // Paused freezes everything, while a stopped system still goes on to move and age its remaining
  // particles.
  if (state_ == State::Paused || !(dt > 0)) return;

  // Move and age what lives (removal swaps with the last: order stays deterministic).
  const Vec3 g = worldSpace ? gravity : transform().rotation().inverse() * gravity;
  // Existing particles go before emission because new ones are born with their age and offset
  // already applied. After a removal i stays put, so the particle swapped in is handled too.
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (!(p.age < lifetime)) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    ++i;
  }

  if (state_ != State::Playing) return;
  const double from = cycleTime_;
  const double to = from + dt;
  // Frames cover the times after from up to and including to, so a burst at time 0 would be missed
  // without this one-time inclusion.
  const bool includeFrom = freshCycle_;
  freshCycle_ = false;
  // The clock runs on while emission is switched off, so bursts passed in that time are skipped,
  // not saved up.
  cycleTime_ = to;
  const double len = duration;
  if (!ended_ && emitting) {
    if (rate > 0) {
      // A non-looping cycle only emits up to its end.
      const double span = (!looping && to > len) ? std::max(0.0, len - from) : static_cast<double>(dt);
      // The fraction carries over: rate 10 over 0.25 s owes 2.5 particles, so 2 are emitted and
      // 0.5 waits for a later frame.
      rateCarry_ += static_cast<double>(rate) * span;
      const double whole = std::floor(rateCarry_);
      rateCarry_ -= whole;
      const float span32 = static_cast<float>(span);
      // The cap comes before the cast because a double too large for int has no defined
      // conversion. With duration 1, a one-shot frame from 0.95 to 1.05 has span 0.05, so ages run
      // between 0.05 and 0.1.
      emit(static_cast<int>(std::min(whole, static_cast<double>(kMaxParticlesLimit))), dt - span32, dt);
    }
    auto inRange = [&](double t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    if (looping && len > 0) {
      // cycleTime_ does not wrap, so k numbers the cycles since the start. With len 0.5 and a
      // frame from 0.9 to 1.1, k runs from 1 to 2, and a burst at time 0 fires for k = 2 at 1.0
      // with age 0.1.
      double first = std::floor(from / len);
      const double last = std::floor(to / len);
      if (last - first > kMaxCyclesPerFrame) first = last - kMaxCyclesPerFrame;
      for (double k = first; k <= last; ++k)
        for (const Burst& b : bursts)
          if (double at = k * len + b.time; inRange(at)) emitAt(b.count, to - at);
    } else {
      // One-shot effects and looping ones without a positive duration end up here; burst times are
      // compared with the clock directly, so a burst plays once per start.
      for (const Burst& b : bursts)
        if (inRange(b.time) && (looping || b.time <= len)) emitAt(b.count, to - b.time);
    }
  }
  // Set after emission, so the frame that crosses the end still emits its share.
  if (!looping && to >= len) ended_ = true;
  // A finished one-shot effect stops once its last particle is gone.
  if (ended_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::draw(render::RenderList& list) const {
  const Mat4 toWorld = worldSpace ? Mat4::identity() : transform().localToWorld();
  // Keeps the division below away from zero when lifetime is not positive.
  const float life = lifetime > 0 ? lifetime : 1.0f;
  for (const Particle& p : particles_) {
    const float f = p.age / life;
    render::Billboard b;
    b.position = worldSpace ? p.position : toWorld.transformPoint(p.position);
    b.size = lerp(startSize, endSize, f);
    b.color = {lerp(startColor.r, endColor.r, f), lerp(startColor.g, endColor.g, f), lerp(startColor.b, endColor.b, f),
               lerp(startColor.a, endColor.a, f)};
    b.blend = render::BlendMode::Additive;
    list.billboards.push_back(b);
  }
}

namespace {
void drawParticles(const render::PassContext& ctx, render::RenderList& list) {
  if (AnimationSystem* s = ctx.scene.findSystem<AnimationSystem>()) s->drawParticles(list);
}
}  // namespace

// After the scene's own sprites and meshes, before the interface overlay.
PL_REGISTER_RENDER_PASS(anim_particles, 100, &drawParticles);

}  // namespace pl::anim
