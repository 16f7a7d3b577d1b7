// The built-in player's technique above the default skill: it catches a
// slow ball on a raised bat (a cradle), holds it at rest, lets it roll down
// the bat and flips when the ball is at the place along the bat that sends
// it towards a device of a mission that is running or lit. Where a place on
// the bat sends the ball is learned from the player's own flips, so nothing
// here knows a table: the bats, balls and missions come from the scene.

#include <algorithm>
#include <cmath>

#include "app/autoplay.h"
#include "app/autoplay_internal.h"
#include "devices/Bumper_js.h"
#include "devices/Flippers.h"
#include "devices/Hole.h"
#include "devices/Rollovers.h"
#include "devices/Spinner_LapCounter.h"
#include "devices/Target.h"
#include "missions/Mission_Start.h"
#include "platform/engine/scene.h"
#include "platform/physics/rigid_body.h"

namespace pinlight {

namespace {

using pl::Vec3;
using pl::engine::Object;
using pl::input::Key;

// Distances in table units along and across the bat in its own frame (the bat
// runs along +x from its pivot), speeds in units per second.
constexpr float kCatchSpeed = 5.0f;     // a ball slower than this (times the technique, plus a little) can be caught
constexpr float kCatchAbove = 1.3f;     // how far up the table from the bat a ball to catch may be
constexpr float kCatchInside = 0.15f;   // how far inside the pivot (towards the middle) such a ball may be
constexpr float kRestSpeed = 0.6f;      // a caught ball this slow lies at rest
constexpr double kSettle = 0.12;        // ... for this long: a cradle
constexpr double kCatchTimeout = 1.5;   // a ball not at rest by then was not caught
constexpr double kRollTimeout = 1.2;    // a released ball that never reaches its place
constexpr float kCatchChance = 0.95f;   // catches tried at technique 1
constexpr int kExploreShots = 2;        // flips from each place before the player trusts what it learned
constexpr double kLearnAfter = 0.08;    // a flipped ball's direction is read this long after the flip ...
constexpr double kLearnUntil = 0.35;    // ... and no later
constexpr float kAwaySpeed = 3.0f;      // up the table at least this fast: the ball left the bat
constexpr double kDangerSeconds = 4.0;  // a ball lost this soon after a shot counts against its place
constexpr double kHitWindow = 2.5;      // a device hit this soon after a shot counts for the shot's place
constexpr float kAngleWidth = 0.15f;    // radians: how close in direction a device counts as in the line of a place
constexpr float kLineWeight = 0.5f;     // what being in the line is worth against one seen hit
constexpr float kDangerWeight = 1.0f;   // what a certain drain costs against a certain hit
constexpr float kRunningWeight = 3.0f;  // a running mission's devices against a lit one's

Vec3 velocityOf(const Object& ball) {
  const auto* rb = ball.getComponent<pl::physics::RigidBody>();
  return rb ? rb->velocity() : Vec3{};
}

bool sideOf(const Flippers& f, int side) { return side == 1 ? f.b_Flipper_Left : f.b_Flipper_Right; }

}  // namespace

enum DeviceKind { kNone, kTarget, kRollover, kBumper, kSpinner, kHole };

void Autoplayer::findAimDevices() {
  aimDevices_.clear();
  for (const auto& ref : missions_) {
    const auto* m = static_cast<const Mission_Start*>(ref.get());
    if (!m) continue;
    for (const auto* group : {&m->obj_Grp_1, &m->obj_Grp_2})
      for (const auto& o : *group) {
        Object* object = o.get();
        if (!object || std::any_of(aimDevices_.begin(), aimDevices_.end(),
                                   [&](const AimDevice& d) { return d.object.get() == object; }))
          continue;
        AimDevice d{object, nullptr, kNone};
        if (auto* t = object->getComponent<Target>()) d = {object, t, kTarget};
        else if (auto* r = object->getComponent<Rollovers>()) d = {object, r, kRollover};
        else if (auto* b = object->getComponent<Bumper_js>()) d = {object, b, kBumper};
        else if (auto* sp = object->getComponent<Spinner_LapCounter>()) d = {object, sp, kSpinner};
        else if (auto* h = object->getComponent<Hole>()) d = {object, h, kHole};
        aimDevices_.push_back(d);
      }
  }
  shotHits_.assign(3 * kShotBins * aimDevices_.size(), 0);
  hitsAtShot_.assign(3 * aimDevices_.size(), 0);
  for (auto& side : shots_)
    for (ShotBin& b : side) b = {};
  for (PendingShot& p : pendingShot_) p = {};
  for (CradleState& c : cradle_) c = {};
}

int Autoplayer::hitsOf(const AimDevice& d) const {
  const pl::engine::Component* c = d.counter.get();
  if (!c) return 0;
  switch (d.kind) {
    case kTarget: return static_cast<const Target*>(c)->hits();
    case kRollover: return static_cast<const Rollovers*>(c)->hits();
    case kBumper: return static_cast<const Bumper_js*>(c)->hits();
    case kSpinner: return static_cast<const Spinner_LapCounter*>(c)->hits();
    case kHole: return static_cast<const Hole*>(c)->hits();
    default: return 0;
  }
}

// A shot's result: the direction the ball leaves in, a moment after the
// flip, and whether the ball drained soon after (a place to avoid).
void Autoplayer::learnShots(double now) {
  const pl::engine::Transform& frame = table_->transform();
  for (int c = 1; c <= 2; ++c) {
    PendingShot& shot = pendingShot_[c];
    if (shot.bin < 0) continue;
    ShotBin& bin = shots_[c][shot.bin];
    const Object* ball = shot.ball.get();
    const double age = now - shot.at;
    if (!shot.counted && (age >= kHitWindow || !ball)) {
      shot.counted = true;
      ++bin.tried;
      for (std::size_t d = 0; d < aimDevices_.size(); ++d)
        if (hitsOf(aimDevices_[d]) > hitsAtShot_[static_cast<std::size_t>(c) * aimDevices_.size() + d])
          ++shotHits(c, shot.bin, d);
    }
    if (!ball) {
      if (age < kDangerSeconds) ++bin.drains;
      shot = {};
      continue;
    }
    if (age > kDangerSeconds) {
      shot = {};
      continue;
    }
    if (shot.seen || age > kLearnUntil) continue;
    if (age < kLearnAfter) continue;
    const Vec3 v = frame.inverseTransformDirection(velocityOf(*ball));
    if (!(v.z > kAwaySpeed)) continue;
    const float angle = std::atan2(v.x, v.z);
    bin.count += 1;
    bin.angle += (angle - bin.angle) / static_cast<float>(std::min(bin.count, 12));
    shot.seen = true;
  }
}

// The place along the bat of `side` to flip at for the ball at `from` (table
// frame): the one whose shots have hit most of the devices that the missions
// still need (a running mission's, in its second part, count most), helped by
// the direction its shots leave in while it has hit few; a place whose shots
// drain loses worth. Places the player has not tried enough come first.
void Autoplayer::aimTarget(const Vec3& from, int side, float& along) {
  ShotBin* bins = shots_[side];
  int bin = -1;
  for (int b = 0; b < kShotBins; ++b)
    if (bins[b].count + bins[b].drains < kExploreShots &&
        (bin < 0 || bins[b].count + bins[b].drains < bins[bin].count + bins[bin].drains))
      bin = b;
  if (bin < 0) {
    // Each place's worth: the devices still needed that its shots hit (or
    // that lie in its line, before it hit any), less its drains.
    const pl::engine::Transform& frame = table_->transform();
    float worth[kShotBins] = {};
    for (const auto& ref : missions_) {
      const auto* m = static_cast<const Mission_Start*>(ref.get());
      if (!m || m->b_Pause || !m->init_Ended) continue;
      const bool running = m->Step > m->HowManyTime_Gpr1;
      const auto& objects = running ? m->obj_Grp_2 : m->obj_Grp_1;
      const auto& states = running ? m->arr_obj_Grp_2_State : m->arr_obj_Grp_1_State;
      const float weight = running ? kRunningWeight : 1.0f;
      for (std::size_t i = 0; i < objects.size(); ++i) {
        const Object* device = objects[i].get();
        if (!device || !device->activeInHierarchy() || (i < states.size() && states[i] != 0)) continue;
        std::size_t d = 0;
        while (d < aimDevices_.size() && aimDevices_[d].object.get() != device) ++d;
        if (d == aimDevices_.size()) continue;
        const Vec3 to = frame.inverseTransformPoint(device->transform().position());
        const float want = std::atan2(to.x - from.x, to.z - from.z);
        for (int b = 0; b < kShotBins; ++b) {
          const float off = (bins[b].angle - want) / kAngleWidth;
          const float line = bins[b].count > 0 && to.z > from.z ? kLineWeight * std::exp(-off * off) : 0.0f;
          worth[b] += weight * (static_cast<float>(shotHits(side, b, d)) + line) / static_cast<float>(bins[b].tried + 1);
        }
      }
    }
    float best = 0;
    for (int b = 0; b < kShotBins; ++b) {
      const int shots = bins[b].count + bins[b].drains;
      const float value = worth[b] - kDangerWeight * (shots > 0 ? static_cast<float>(bins[b].drains) / static_cast<float>(shots) : 0.0f);
      if (bin < 0 || value > best) {
        best = value;
        bin = b;
      }
    }
  }
  // A less skilled player lets the ball roll a little too far or not far enough.
  const float width = kReach / static_cast<float>(kShotBins);
  along = shotPlace(bin, kShotBins) + (1.0f - technique_) * 1.5f * width * (random01() * 2.0f - 1.0f);
  cradle_[side].bin = bin;
}

void Autoplayer::playShots(pl::input::Input& input, double now) {
  if (technique_ <= 0 || !table_) return;
  learnShots(now);
  const pl::engine::Transform& frame = table_->transform();
  const Vec3 upTable = frame.transformDirection({0, 0, 1});
  const Manager_Input_Setting* bindings = bindings_.get();
  const float middle = 0.5f * (flipperLine_.leftX + flipperLine_.rightX);
  for (int c = 1; c <= 2; ++c) {
    CradleState& cr = cradle_[c];
    const Key key = keyOf(bindings, static_cast<Control>(c));
    auto raise = [&] {
      if (held_[c]) return;
      press(input, key, true);
      held_[c] = true;
      heldSince_[c] = now;
      ++stats_.flips;
    };
    // Over: the side goes back to plain flipping; the same approach is not caught twice.
    auto end = [&] {
      cr = CradleState{};
      cr.decided = true;
    };
    if (cr.mode == Cradle::None) {
      // A slow ball coming down onto a bat from up the table, near its pivot.
      bool approach = false;
      for (const auto& ref : flippers_) {
        Flippers* f = ref.get();
        if (!f || !sideOf(*f, c) || !f->object().activeInHierarchy()) continue;
        const pl::engine::Transform& bat = f->transform();
        const float upSide = bat.inverseTransformDirection(upTable).z >= 0 ? 1.0f : -1.0f;
        for (const TrackedBall& b : balls_) {
          Object* ball = b.object.get();
          if (!ball) continue;
          const Vec3 p = bat.inverseTransformPoint(ball->transform().position());
          const Vec3 v = frame.inverseTransformDirection(velocityOf(*ball));
          const float above = p.z * upSide;
          const float speed = std::sqrt(v.x * v.x + v.z * v.z);
          // Only a ball coming down on the outer side of the pivot (from the
          // inlane) lands on a raised bat; one over the middle would drop
          // through the gap the raised bat opens.
          const Vec3 at = frame.inverseTransformPoint(ball->transform().position());
          const Vec3 pivot = frame.inverseTransformPoint(bat.position());
          const float outer = pivot.x > middle ? 1.0f : -1.0f;
          if (!(p.x > -0.3f && (at.x - pivot.x) * outer > -kCatchInside && above > 0.0f && above < kCatchAbove &&
                v.z < 0.5f && speed < 0.5f + kCatchSpeed * technique_))
            continue;
          approach = true;
          if (!cr.decided) {
            cr.decided = true;
            if (random01() < kCatchChance * technique_) {
              raise();
              cr.mode = Cradle::Catching;
              cr.ball = ball;
              cr.bat = f;
              cr.since = now;
              cr.restSince = -1;
            }
          }
        }
      }
      if (!approach) cr.decided = false;
      continue;
    }
    Object* ball = cr.ball.get();
    const Flippers* f = cr.bat.get();
    if (!ball || !f || !f->object().activeInHierarchy()) {
      end();
      continue;
    }
    const pl::engine::Transform& bat = f->transform();
    const Vec3 p = bat.inverseTransformPoint(ball->transform().position());
    const Vec3 v = frame.inverseTransformDirection(velocityOf(*ball));
    const float speed = std::sqrt(v.x * v.x + v.z * v.z);
    const bool near = p.x > -0.4f && p.x < kReach + 0.3f && std::fabs(p.z) < kCatchAbove + 0.3f;
    switch (cr.mode) {
      case Cradle::Catching:
        if (!near || v.z > kAwaySpeed || now - cr.since > kCatchTimeout) {
          end();
        } else if (speed < kRestSpeed) {
          if (cr.restSince < 0) cr.restSince = now;
          if (now - cr.restSince >= kSettle) {
            ++stats_.cradles;
            cr.mode = Cradle::Held;
            cr.since = now;
            cr.holdFor = 0.2 + 0.6 * random01();
          }
        } else {
          cr.restSince = -1;
        }
        break;
      case Cradle::Held:
        if (!near) {
          end();
        } else if (now - cr.since >= cr.holdFor || speed > 2.0f * kRestSpeed) {
          // Let it roll when its time is up, or at once when it starts moving.
          aimTarget(frame.inverseTransformPoint(ball->transform().position()), c, cr.aimAt);
          press(input, key, false);
          held_[c] = false;
          heldSince_[c] = now;
          cr.mode = Cradle::Rolling;
          cr.since = now;
        }
        break;
      case Cradle::Rolling: {
        // Seen a moment ahead, as the bat needs its stroke time to reach the ball.
        const Vec3 ahead = bat.inverseTransformPoint(ball->transform().position() + velocityOf(*ball) * lead_);
        if (!near || v.z > kAwaySpeed || now - cr.since > kRollTimeout) {
          end();
        } else if (ahead.x >= std::min(cr.aimAt, kReach - 0.05f)) {
          press(input, key, true);
          held_[c] = true;
          heldSince_[c] = now;
          ++stats_.flips;
          ++stats_.aimedShots;
          pendingShot_[c] = {cr.ball, cr.bin, now, false, false};
          for (std::size_t d = 0; d < aimDevices_.size(); ++d)
            hitsAtShot_[static_cast<std::size_t>(c) * aimDevices_.size() + d] = hitsOf(aimDevices_[d]);
          end();
        }
        break;
      }
      case Cradle::None: break;
    }
  }
}

}  // namespace pinlight
