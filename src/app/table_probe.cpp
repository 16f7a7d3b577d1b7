/*
 * Takes snapshots of a table without changing it. attach walks the scene once and stores handles
 * to the manager, devices, missions, lamps and bats; the query methods then read current values
 * through those handles, so attach has to come first. A handle whose target is gone is skipped or
 * read as blank, zero or dark. summary feeds the values to Hash in a fixed sequence, so two
 * fingerprints are comparable only if both the field order and the scene order agree.
 */
#include "app/table_probe.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "devices/Bumper_js.h"
#include "devices/Hole.h"
#include "devices/Rollovers.h"
#include "devices/Slingshot.h"
#include "devices/Spinner_LapCounter.h"
#include "devices/Target.h"
#include "devices/switchMech.h"
#include "game/Manager_Game.h"
#include "lights/ChangeSpriteRenderer.h"
#include "missions/Mission_Start.h"
#include "platform/engine/scene.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"

namespace pinlight {

namespace {

// FNV-1a over the bytes of values, bit-exact for floats.
struct Hash {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    // The xor comes before the multiply, so byte order matters; the unsigned product wraps modulo
    // 2^64 by definition.
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Hashes the object's raw bytes, so the type's size and the machine's byte order affect the
  // result, and a type with padding must not be passed.
  template <class T>
  void add(T v) { bytes(&v, sizeof v); }
  // The length goes in first so that neighbouring strings cannot run together: "ab" then "c"
  // hashes differently from "a" then "bc".
  void add(const std::string& s) {
    add(s.size());
    bytes(s.data(), s.size());
  }
  // Comparing bits is stricter than comparing floats: 0.0 and -0.0 are equal as numbers but hash
  // differently.
  void add(pl::Vec3 v) {
    add(std::bit_cast<std::uint32_t>(v.x));
    add(std::bit_cast<std::uint32_t>(v.y));
    add(std::bit_cast<std::uint32_t>(v.z));
  }
};

// Gives each device type the same function signature, so Device can hold a plain pointer to it.
// The cast is valid because collect pairs each T* with hitsOf of that same T.
template <class T>
int hitsOf(const pl::engine::Component& c) { return static_cast<const T*>(&c)->hits(); }

template <class T>
void collect(pl::engine::Scene& scene, const char* kind, std::vector<pl::engine::Component*>& seen,
             std::vector<std::pair<pl::engine::Component*, std::pair<const char*, int (*)(const pl::engine::Component&)>>>& out) {
  for (T* c : scene.findComponents<T>(true)) {
    seen.push_back(c);
    out.push_back({c, {kind, &hitsOf<T>}});
  }
}

std::string textOf(const Manager_Game::TextRef& t) { return t ? t->getText() : std::string(); }

}  // namespace

std::string GameSummary::describe() const {
  char text[160];
  // Only tilt 2 is mentioned; a warning (1) leaves no trace in the text. Score 12500 on ball 2
  // with 31 events gives "score 12500, ball 2, 31 events".
  std::snprintf(text, sizeof text, "score %d, %s, %lld events%s", score,
                playing ? ("ball " + std::to_string(ball)).c_str() : "no game running",
                static_cast<long long>(events), tilt == 2 ? ", tilted" : "");
  return text;
}

// Clears the earlier results first, so one probe can move to another scene. scene_ is a raw
// pointer that summary dereferences, so attach again before using the probe once the scene has
// been replaced.
void TableProbe::attach(pl::engine::Scene& scene) {
  scene_ = &scene;
  manager_.reset();
  devices_.clear();
  missions_.clear();
  lamps_.clear();
  bats_.clear();
  if (pl::engine::Object* m = scene.findIncludingInactive("Manager_Game")) manager_ = m->getComponent<Manager_Game>();
  std::vector<pl::engine::Component*> seen;
  std::vector<std::pair<pl::engine::Component*, std::pair<const char*, int (*)(const pl::engine::Component&)>>> found;
  collect<Bumper_js>(scene, "bumper", seen, found);
  collect<Slingshot>(scene, "slingshot", seen, found);
  collect<Target>(scene, "target", seen, found);
  collect<Rollovers>(scene, "rollover", seen, found);
  collect<Spinner_LapCounter>(scene, "spinner", seen, found);
  collect<Hole>(scene, "hole", seen, found);
  collect<switchMech>(scene, "switch", seen, found);
  // Scene order, so that lists read like the scene file.
  std::vector<pl::engine::Component*> order;
  scene.forEachObject([&](pl::engine::Object& o) {
    for (const auto& c : o.components()) order.push_back(c.get());
  }, true);
  // found is grouped by kind, so the outer loop runs over order: a target placed ahead of a bumper
  // is listed first although bumpers were collected first. The cost is components times devices,
  // paid once per attach.
  for (pl::engine::Component* c : order)
    for (const auto& [comp, what] : found)
      if (comp == c) devices_.push_back({comp, what.first, what.second, c->object().path()});
  for (Mission_Start* m : scene.findComponents<Mission_Start>(true)) missions_.emplace_back(m);
  for (ChangeSpriteRenderer* l : scene.findComponents<ChangeSpriteRenderer>(true)) lamps_.emplace_back(l);
  scene.forEachObject([&](pl::engine::Object& o) {
    if (o.compareTag("Flipper"))
      if (auto* h = o.getComponent<pl::physics::HingeJoint>()) bats_.emplace_back(h);
  }, true);
}

Manager_Game* TableProbe::manager() const { return manager_.get(); }

std::int64_t TableProbe::deviceHits() const {
  std::int64_t n = 0;
  // A device that no longer exists adds nothing, so the sum can drop between calls.
  for (const Device& d : devices_)
    if (const pl::engine::Component* c = d.component.get()) n += d.hits(*c);
  return n;
}

GameSummary TableProbe::summary() const {
  GameSummary s;
  Hash hash;
  if (const Manager_Game* m = manager_.get()) {
    s.playing = m->b_Game;
    s.score = m->player_Score;
    // Ball_num counts from 0: a value of 1 during a game is reported as ball 2.
    s.ball = m->b_Game ? m->Ball_num + 1 : 0;
    s.lives = m->tmp_Life;
    s.tilt = m->b_Tilt;
    hash.add(m->b_Game);
    hash.add(m->player_Score);
    hash.add(m->Ball_num);
    hash.add(m->tmp_Life);
    hash.add(m->b_Tilt);
    hash.add(m->b_Pause);
    hash.add(m->Number_Of_Ball_On_Board);
    hash.add(m->multiplier);
    for (const auto& t : {m->Gui_Txt_Timer, m->Gui_Txt_Info_Ball, m->Gui_Txt_Score}) hash.add(textOf(t));
  }
  s.events = deviceHits();
  // Hashed before the mission counts join s.events. With 20 hits and a mission started twice and
  // completed once, 20 is hashed here while events ends at 23; the mission's own counts are hashed
  // separately below.
  hash.add(s.events);
  for (const auto& ref : missions_) {
    const Mission_Start* m = ref.get();
    if (!m) continue;
    s.events += m->timesStarted() + m->timesCompleted() + m->timesFailed();
    hash.add(m->Step);
    hash.add(m->timesStarted());
    hash.add(m->timesCompleted());
    hash.add(m->timesFailed());
  }
  for (const auto& ref : lamps_)
    if (const ChangeSpriteRenderer* l = ref.get()) hash.add(l->On);
  if (scene_) {
    // Balls are searched for on each call rather than kept by attach, so ones added or removed
    // since are reflected. One without a rigid body contributes its position alone.
    for (pl::engine::Object* b : scene_->findAllWithTag("Ball")) {
      hash.add(b->transform().position());
      if (const auto* rb = b->getComponent<pl::physics::RigidBody>()) {
        hash.add(rb->velocity());
        hash.add(rb->angularVelocity());
      }
    }
  }
  for (const auto& ref : bats_)
    if (const auto* h = static_cast<const pl::physics::HingeJoint*>(ref.get())) {
      hash.add(std::bit_cast<std::uint32_t>(h->angle()));
      hash.add(std::bit_cast<std::uint32_t>(h->velocity()));
    }
  s.fingerprint = hash.h;
  return s;
}

std::vector<std::string> TableProbe::lcdLines() const {
  const Manager_Game* m = manager_.get();
  // Three entries even without a manager, so callers can index the lines.
  if (!m) return {"", "", ""};
  return {textOf(m->Gui_Txt_Timer), textOf(m->Gui_Txt_Info_Ball), textOf(m->Gui_Txt_Score)};
}

std::vector<bool> TableProbe::lamps() const {
  std::vector<bool> out;
  out.reserve(lamps_.size());
  // A lost lamp reads as dark instead of being left out, which keeps each index tied to the same
  // lamp.
  for (const auto& ref : lamps_) out.push_back(ref && ref->On);
  return out;
}

std::vector<DeviceCount> TableProbe::devices() const {
  std::vector<DeviceCount> out;
  out.reserve(devices_.size());
  for (const Device& d : devices_) {
    const pl::engine::Component* c = d.component.get();
    // A lost device keeps its entry, with the name and kind stored by attach, 0 hits and the
    // default position.
    out.push_back({d.name, d.kind, c ? d.hits(*c) : 0, c ? c->object().transform().position() : pl::Vec3{}});
  }
  return out;
}

std::vector<MissionCount> TableProbe::missions() const {
  std::vector<MissionCount> out;
  for (const auto& ref : missions_) {
    const Mission_Start* m = ref.get();
    // Unlike devices, a lost mission is dropped, so the list can shrink and later indices shift.
    if (!m) continue;
    std::string name = m->Mission_Txt_name;
    if (name.empty()) name = m->object().name();
    out.push_back({name, m->timesStarted(), m->timesCompleted(), m->timesFailed()});
  }
  return out;
}

}  // namespace pinlight
