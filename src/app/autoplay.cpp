#include "app/autoplay.h"
#include "app/autoplay_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "devices/Bumper_js.h"
#include "devices/Flippers.h"
#include "devices/Hole.h"
#include "devices/Rollovers.h"
#include "devices/Slingshot.h"
#include "devices/Spinner_LapCounter.h"
#include "devices/Spring_Launcher.h"
#include "devices/Target.h"
#include "devices/switchMech.h"
#include "game/Manager_Game.h"
#include "game/Manager_Input_Setting.h"
#include "lights/ChangeSpriteRenderer.h"
#include "missions/Mission_Start.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/input/input_service.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/ui_system.h"

namespace pinlight {

namespace {

using pl::Vec3;
using pl::engine::Object;
using pl::input::Key;

// How the player plays, in seconds and table units.
constexpr double kCoinDelay = 1.5;       // wait before inserting a coin
constexpr double kMinPull = 0.55;        // plunger hold time range (0.6 s is a full pull)
constexpr double kMaxPull = 0.75;
constexpr double kPlungerRest = 1.0;    // after a release, before the next pull (a weak shot rolls back)
constexpr double kFlipHold = 0.28;       // how long a flip is held
constexpr double kFlipRest = 0.12;       // the bat is let down at least this long between flips
constexpr float kMissChance = 0.12f;    // share of balls the player lets pass a flipper at the default skill (balls last ~30 s)
constexpr float kAbove = 0.42f;          // ball centre distance over the bat's line that triggers a flip
constexpr float kLead = 0.03f;           // seconds ahead the player sees a ball coming at the default skill (about the bat's stroke)
constexpr float kEscapeMargin = 0.1f;    // beyond the playfield's edges, in units

using ComponentRefs = std::vector<pl::engine::Ref<pl::engine::Component>>;

template <class T>
void collectAll(const pl::engine::Scene& scene, ComponentRefs& out) {
  out.clear();
  for (T* c : scene.findComponents<T>(true)) out.emplace_back(c);
}

template <class T>
int sumHits(const ComponentRefs& devices) {
  int n = 0;
  for (const auto& d : devices)
    if (d) n += static_cast<const T*>(d.get())->hits();
  return n;
}

}  // namespace

Autoplayer::Autoplayer(pl::engine::Engine& engine, std::uint64_t seed, float skill)
    : engine_(engine),
      rng_(seed * 2654435761u + 0x9e3779b97f4a7c15ull),
      skill_(std::clamp(skill, 0.0f, 1.0f)),
      // The default skill gives kMissChance and kLead exactly.
      missChance_(kMissChance * 2.0f * (1.0f - skill_)),
      lead_(kLead * std::min(1.0f, 2.0f * skill_)),
      technique_(std::max(0.0f, 2.0f * skill_ - 1.0f)) {}

std::size_t Autoplayer::attach() {
  return pl::input::inputServiceOf(engine_).addSource([this](pl::input::Input& in) { feed(in); });
}

bool Autoplayer::clickButton(pl::input::Input& input, pl::ui::UiSystem& ui, const Object& target) {
  for (const pl::ui::UiNode& n : ui.layout(ui.screenSize())) {
    if (n.object != &target || !n.button) continue;
    const pl::Vec2 at{n.rect.x + n.rect.width * 0.5f, n.rect.y + n.rect.height * 0.5f};
    if (ui.buttonAt(at) != n.button) return false;  // covered or not interactable
    input.apply(pl::input::InputEvent::mouseMove(at));
    input.apply(pl::input::InputEvent::mouseButton(pl::input::MouseButton::Left, true, at));
    input.apply(pl::input::InputEvent::mouseButton(pl::input::MouseButton::Left, false, at));
    return true;
  }
  return false;
}

float Autoplayer::random01() {
  // xorshift64*: the player's own stream, so the game's random numbers are not disturbed.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  return static_cast<float>(((rng_ * 2685821657736338717ull) >> 40) & 0xffffffu) / 16777215.0f;
}

void Autoplayer::press(pl::input::Input& input, Key key, bool down) {
  if (key == Key::None) return;
  input.apply(down ? pl::input::InputEvent::keyDown(key) : pl::input::InputEvent::keyUp(key));
}

// The table frame is the parent of the flippers; its bounds come from the
// box collider of the object "Playfield" in that frame.
void Autoplayer::findTable(pl::engine::Scene& scene) {
  scene_ = &scene;
  table_ = nullptr;
  haveBounds_ = false;
  balls_.clear();
  // The partners the player reads every frame, found once with the table.
  manager_.reset();
  bindings_.reset();
  if (Object* m = scene.find("Manager_Game")) {
    manager_ = m->getComponent<Manager_Game>();
    bindings_ = m->getComponent<Manager_Input_Setting>();
  }
  // Inactive ones too: a frame skips those that are not active then.
  flippers_.clear();
  plungers_.clear();
  scene.forEachObject([&](Object& o) {
    if (o.compareTag("Flipper"))
      if (auto* c = o.getComponent<Flippers>()) flippers_.emplace_back(c);
    if (o.compareTag("Plunger"))
      if (auto* c = o.getComponent<Spring_Launcher>()) plungers_.emplace_back(c);
  }, true);
  Object* flipper = scene.findWithTag("Flipper");
  Object* frame = flipper ? flipper->parent() : nullptr;
  while (frame && frame->parent()) frame = frame->parent();
  table_ = frame;
  flipperLine_ = {};
  {
    // The two lowest flippers are the main pair.
    std::vector<Vec3> pivots;
    for (const auto& ref : flippers_)
      if (const Flippers* f = ref.get())
        pivots.push_back(frame ? frame->transform().inverseTransformPoint(f->transform().position())
                               : f->transform().position());
    std::sort(pivots.begin(), pivots.end(), [](const Vec3& a, const Vec3& b) { return a.z < b.z; });
    if (pivots.size() >= 2) {
      flipperLine_.found = true;
      flipperLine_.z = (pivots[0].z + pivots[1].z) * 0.5f;
      flipperLine_.leftX = std::min(pivots[0].x, pivots[1].x);
      flipperLine_.rightX = std::max(pivots[0].x, pivots[1].x);
    }
  }
  if (Object* field = scene.find("Playfield")) {
    if (auto* box = field->getComponent<pl::physics::BoxCollider>()) {
      const Vec3 half = box->size * 0.5f;
      boundsMin_ = {-half.x - kEscapeMargin, -0.3f, -half.z - kEscapeMargin};
      boundsMax_ = {half.x + kEscapeMargin, 0.6f, half.z + kEscapeMargin};
      haveBounds_ = true;
    }
  }
  collectAll<Bumper_js>(scene, bumpers_);
  collectAll<Slingshot>(scene, slingshots_);
  collectAll<Target>(scene, targets_);
  collectAll<Rollovers>(scene, rollovers_);
  collectAll<Spinner_LapCounter>(scene, spinners_);
  collectAll<Hole>(scene, holes_);
  collectAll<switchMech>(scene, switches_);
  collectAll<ChangeSpriteRenderer>(scene, lamps_);
  collectAll<Mission_Start>(scene, missions_);
  findAimDevices();
  lampWasOn_.assign(lamps_.size(), false);
  for (std::size_t i = 0; i < lamps_.size(); ++i)
    lampWasOn_[i] = static_cast<const ChangeSpriteRenderer*>(lamps_[i].get())->On;
}

// Hits per device kind (the devices count them) and lamps switched since the last frame.
void Autoplayer::countDevices() {
  stats_.bumperHits = sumHits<Bumper_js>(bumpers_);
  stats_.slingshotHits = sumHits<Slingshot>(slingshots_);
  stats_.targetHits = sumHits<Target>(targets_);
  stats_.rolloverHits = sumHits<Rollovers>(rollovers_);
  stats_.spinnerTurns = sumHits<Spinner_LapCounter>(spinners_);
  stats_.holeCatches = sumHits<Hole>(holes_);
  stats_.switchHits = sumHits<switchMech>(switches_);
  for (std::size_t i = 0; i < lamps_.size(); ++i) {
    const auto* lamp = static_cast<const ChangeSpriteRenderer*>(lamps_[i].get());
    if (!lamp || lamp->On == lampWasOn_[i]) continue;
    ++(lamp->On ? stats_.lampsLit : stats_.lampsUnlit);
    lampWasOn_[i] = lamp->On;
  }
}

void Autoplayer::trackBalls(pl::engine::Scene& scene, double now) {
  const pl::engine::Transform* frame = table_ ? &table_->transform() : nullptr;
  // Balls that are gone: drained when they were last seen near the bottom.
  for (auto it = balls_.begin(); it != balls_.end();) {
    if (it->object) {
      ++it;
      continue;
    }
    if (!it->nan && (!haveBounds_ || it->lastLocal.z < boundsMin_.z + 1.0f)) {
      ++stats_.drains;
      stats_.longestBall = std::max(stats_.longestBall, now - it->servedAt);
      stats_.ballSeconds += now - it->servedAt;
      if (logDrains_) drainLog_.push_back({it->crossX, now - it->servedAt});
    }
    it = balls_.erase(it);
  }
  scene.findAllWithTag("Ball", found_);
  for (Object* b : found_) {
    auto known = std::find_if(balls_.begin(), balls_.end(), [&](const TrackedBall& t) { return t.object.get() == b; });
    if (known == balls_.end()) {
      balls_.push_back({b, now, {}, false, false, false});
      ++stats_.ballsServed;
      known = balls_.end() - 1;
    }
    known->lastLocal = frame ? frame->inverseTransformPoint(b->transform().position()) : b->transform().position();
    const Vec3 p = known->lastLocal;
    if (flipperLine_.found && known->prevZ >= flipperLine_.z && p.z < flipperLine_.z) known->crossX = p.x;
    known->prevZ = p.z;
    const double age = now - known->servedAt;
    stats_.longestLive = std::max(stats_.longestLive, age);
    if (age > AutoplayStats::kStuckSeconds && !known->stuck) {
      known->stuck = true;
      ++stats_.stuckBalls;
      // Where it is tells the table's designer where a ball can be kept.
      pl::log::warn("autoplay: '", b->name(), "' in play for ", AutoplayStats::kStuckSeconds, " s without draining, now at (",
                    p.x, ", ", p.y, ", ", p.z, ") in the table's frame, at ", now, " s");
    }
    // Every test is written so that a NaN fails it: NaN compares false.
    if (!(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))) {
      if (!known->nan) {
        known->nan = true;
        ++stats_.nanBalls;
        if (stats_.firstNan.empty()) {
          char text[64];
          std::snprintf(text, sizeof text, "at %.2f s", now);
          stats_.firstNan = text;
        }
      }
      continue;
    }
    const bool inside = p.x >= boundsMin_.x && p.y >= boundsMin_.y && p.z >= boundsMin_.z && p.x <= boundsMax_.x &&
                        p.y <= boundsMax_.y && p.z <= boundsMax_.z;
    if (haveBounds_ && !known->escaped && !inside) {
      known->escaped = true;
      ++stats_.leftTable;
      if (stats_.firstEscape.empty()) {
        char text[160];
        std::snprintf(text, sizeof text, "at %.2f s, table position (%.2f, %.2f, %.2f)", now, p.x, p.y, p.z);
        stats_.firstEscape = text;
      }
    }
  }
}

std::vector<Autoplayer::Drain> Autoplayer::takeDrains() {
  std::vector<Drain> out;
  out.swap(drainLog_);
  return out;
}

void Autoplayer::ballPositions(std::vector<Vec3>& out) const {
  out.clear();
  for (const TrackedBall& b : balls_)
    if (b.object) out.push_back(b.lastLocal);
}

bool Autoplayer::tableBounds(Vec3& min, Vec3& max) const {
  min = boundsMin_;
  max = boundsMax_;
  return haveBounds_;
}

void Autoplayer::playPlunger(pl::input::Input& input, double now) {
  const Manager_Input_Setting* bindings = bindings_.get();
  const Manager_Game* manager = manager_.get();
  const Key plunger = keyOf(bindings, kPlunger);
  if (held_[kPlunger]) {
    if (now >= pullUntil_) {
      press(input, plunger, false);
      held_[kPlunger] = false;
      heldSince_[kPlunger] = now;
      ++stats_.launches;
    }
    return;
  }
  // Game bookkeeping: a game that ended leaves its score; the next coin follows after a pause.
  const bool playing = manager && manager->b_Game;
  if (manager) {
    stats_.bestScore = std::max(stats_.bestScore, manager->player_Score);
    if (playing) lastGameScore_ = manager->player_Score;
  }
  // The last game's score, or the running game's until it ends.
  if (playing) stats_.lastScore = lastGameScore_;
  if (wasPlaying_ && !playing) {
    ++stats_.gamesFinished;
    stats_.lastScore = lastGameScore_;
    finishedScores_ += lastGameScore_;
  }
  stats_.totalScore = finishedScores_ + (playing ? lastGameScore_ : 0);
  if (playing && !wasPlaying_) {
    ++stats_.games;
    coinAt_ = -1;
  }
  wasPlaying_ = playing;
  if (manager && !playing) {
    if (coinAt_ < 0) coinAt_ = now + kCoinDelay;
    if (now >= coinAt_) {
      // The name entry between games is skipped, as a player who enters no
      // name would: a click on its "Button_Continue" (through the input, so
      // that a recording of the run holds it); a panel of the table's own
      // over it (a ModalPanel) closes.
      bool clicked = false;
      if (auto* ui = scene_ ? scene_->findSystem<pl::ui::UiSystem>() : nullptr) {
        if (Object* modal = ui->modal(); modal && modal->getComponent<pl::ui::ModalPanel>()) modal->setActive(false);
        Object* skip = scene_->find("Button_Continue");
        Object* sel = ui->selected();
        if (skip && sel && sel != skip && sel->parent() == skip->parent()) clicked = clickButton(input, *ui, *skip);
      }
      // A press of the plunger binding is the coin on a table without a menu panel.
      if (!clicked) {
        press(input, plunger, true);
        press(input, plunger, false);
      }
      coinAt_ = now + kCoinDelay;
    }
    return;
  }
  // A ball resting on an armed plunger whose rod is back at rest: pull, hold, let go.
  if (now - heldSince_[kPlunger] < kPlungerRest) return;
  for (const auto& ref : plungers_) {
    const Spring_Launcher* launcher = ref.get();
    if (launcher && launcher->Activate && launcher->rb_Ball && !launcher->Auto_Mode &&
        launcher->object().activeInHierarchy() && launcher->transform().localPosition().z == 0.0f) {
      press(input, plunger, true);
      held_[kPlunger] = true;
      heldSince_[kPlunger] = now;
      pullUntil_ = now + kMinPull + (kMaxPull - kMinPull) * random01();
      return;
    }
  }
}

// Flips a flipper when a ball is over its bat or about to be (within the
// bat's stroke time), within reach, and not moving away up the table fast;
// holds it briefly, then lets the bat fall.
void Autoplayer::playFlippers(pl::input::Input& input, double now) {
  const Manager_Input_Setting* bindings = bindings_.get();
  bool want[3] = {false, false, false};
  for (const auto& ref : flippers_) {
    const Flippers* flippers = ref.get();
    if (!flippers || !flippers->object().activeInHierarchy()) continue;
    const pl::engine::Transform& bat = flippers->transform();
    for (const TrackedBall& b : balls_) {
      Object* ball = b.object.get();
      if (!ball) continue;
      // In the bat's frame at rest the bat runs along +x from its pivot.
      const auto* rb = ball->getComponent<pl::physics::RigidBody>();
      const Vec3 vw = rb ? rb->velocity() : Vec3{};
      const Vec3 v = table_ ? table_->transform().inverseTransformDirection(vw) : Vec3{};
      const bool movingUp = v.z > 2.0f;
      // Where the ball is now and where it will be over the next moments: a
      // fast ball crosses the bat between two looks.
      bool over = false;
      Vec3 p{};
      for (int k = 0; k <= 4 && !over; ++k) {
        p = bat.inverseTransformPoint(ball->transform().position() + vw * (lead_ * static_cast<float>(k) / 4.0f));
        over = p.x > 0.0f && p.x < kReach && std::fabs(p.z) < kAbove;
      }
      if (over && !movingUp) {
        if (flippers->b_Flipper_Left) want[kLeft] = true;
        if (flippers->b_Flipper_Right) want[kRight] = true;
      }
    }
  }
  for (Control c : {kLeft, kRight}) {
    // A side busy with a cradle is played there.
    if (cradle_[c].mode != Cradle::None) continue;
    // Like a person, the player now and then misses a ball coming down.
    if (want[c] && !wanted_[c]) react_[c] = random01() >= missChance_;
    wanted_[c] = want[c];
    want[c] = want[c] && react_[c];
    const Key key = keyOf(bindings, c);
    const double since = now - heldSince_[c];
    if (held_[c] && since >= kFlipHold * (0.85 + 0.3 * random01())) {
      press(input, key, false);
      held_[c] = false;
      heldSince_[c] = now;
    } else if (!held_[c] && want[c] && since >= kFlipRest) {
      press(input, key, true);
      held_[c] = true;
      heldSince_[c] = now;
      ++stats_.flips;
    }
  }
}

// Mission starts, completions and failures: each mission keeps its own counts.
void Autoplayer::countMissions() {
  stats_.missionsStarted = stats_.missionsCompleted = stats_.missionsFailed = 0;
  for (const auto& c : missions_) {
    if (!c) continue;
    const auto& m = *static_cast<const Mission_Start*>(c.get());
    stats_.missionsStarted += m.timesStarted();
    stats_.missionsCompleted += m.timesCompleted();
    stats_.missionsFailed += m.timesFailed();
  }
}

void Autoplayer::feed(pl::input::Input& input) {
  pl::engine::Scene* scene = engine_.scene();
  if (!scene) return;
  if (scene != scene_) findTable(*scene);
  const double now = scene->time().time;
  trackBalls(*scene, now);
  playPlunger(input, now);
  playShots(input, now);
  playFlippers(input, now);
  countDevices();
  countMissions();
}

std::string Autoplayer::summary() const {
  char text[1536];
  const double average = stats_.drains > 0 ? stats_.ballSeconds / stats_.drains : 0.0;
  std::snprintf(text, sizeof text,
                "autoplay: games %d (%d finished), balls served %d, drains %d, flips %d, launches %d\n"
                "autoplay: score %lld in all games, best score %d, last game score %d\n"
                "autoplay: longest ball %.1f s, average ball %.1f s\n"
                "autoplay: hits: bumpers %d, slingshots %d, targets %d, rollovers %d, spinner turns %d, holes %d, switches %d\n"
                "autoplay: lamps switched on %d times, off %d times\n"
                "autoplay: missions started %d, completed %d, failed %d\n"
                "autoplay: skill %.2f, cradles %d, aimed shots %d\n"
                "autoplay: balls that left the table: %d%s%s\n"
                "autoplay: balls with a NaN or infinite position: %d%s%s\n"
                "autoplay: longest live ball %.1f s, balls in play over %.0f s without draining: %d\n",
                stats_.games, stats_.gamesFinished, stats_.ballsServed, stats_.drains, stats_.flips, stats_.launches,
                static_cast<long long>(stats_.totalScore), stats_.bestScore, stats_.lastScore, stats_.longestBall,
                average, stats_.bumperHits, stats_.slingshotHits, stats_.targetHits, stats_.rolloverHits,
                stats_.spinnerTurns, stats_.holeCatches, stats_.switchHits, stats_.lampsLit, stats_.lampsUnlit, stats_.missionsStarted,
                stats_.missionsCompleted, stats_.missionsFailed, static_cast<double>(skill_), stats_.cradles,
                stats_.aimedShots, stats_.leftTable,
                stats_.firstEscape.empty() ? "" : ", first ", stats_.firstEscape.c_str(), stats_.nanBalls,
                stats_.firstNan.empty() ? "" : ", first ", stats_.firstNan.c_str(), stats_.longestLive,
                AutoplayStats::kStuckSeconds, stats_.stuckBalls);
  return text;
}

}  // namespace pinlight
