/*
 * Collects setup faults of scoring devices, spinners and toys as text issues, each with the
 * object's path and a remedy. The registered entry point runs three passes over one scene, and
 * they append to the same list, so the issues come out grouped by device type. A fault does not
 * stop the checks after it, so a single run reports them together. Shared helpers test colliders,
 * audio sources, report receivers and references, while rules special to one device are tested in
 * place.
 */
#include "devices/device_scene_checks.h"

#include <string>

#include "devices/Bumper_js.h"
#include "devices/device_check_helpers.h"
#include "devices/CollisionSound.h"
#include "devices/Rollovers.h"
#include "devices/Slingshot.h"
#include "devices/Spinner_LapCounter.h"
#include "devices/Spinner_Rotation.h"
#include "devices/Spinner_Trigger.h"
#include "devices/Target.h"
#include "devices/Toy_Skull_Eye_LookAt_Ball.h"
#include "devices/Toys.h"
#include "lights/ChangeSpriteRenderer.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/engine/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"

namespace pl::devices {
namespace {

using engine::Object;
using Issues = std::vector<engine::SceneIssue>;
using ObjectRefs = std::vector<engine::Ref<Object>>;

// Bumpers, slingshots, targets and collision sounds need a solid collider because the ball must
// hit them; rollovers need a trigger because the ball passes through.
void checkScoring(const engine::Scene& scene, Issues& issues) {
  for (const Bumper_js* b : scene.findComponents<Bumper_js>(true)) {
    const Object& o = b->object();
    needCollider(o, "Bumper_js", false, issues);
    needSource(o, "Bumper_js", static_cast<bool>(b->Sfx_Hit), issues);
    checkReport(o, "Bumper_js", b->Parent_Manager, b->functionToCall, issues);
    // An empty field passes: checkRef looks for the component only when an object is named.
    checkRef<ChangeSpriteRenderer>(o, "Bumper_js.obj_Led", b->obj_Led, "ChangeSpriteRenderer", issues);
    checkRef<Toys>(o, "Bumper_js.Toy", b->Toy, "Toys", issues);
    // The lists are paired by position: with 3 toys and 2 numbers the third toy has no number.
    if (b->Toys.size() != b->AnimNums.size())
      issues.push_back({o.path(), "Bumper_js.Toys has " + std::to_string(b->Toys.size()) + " toys but AnimNums " +
                                      std::to_string(b->AnimNums.size()) +
                                      " animation numbers; only the toys with a number play, give one per toy"});
    // Runs even when the lengths differ, so one bumper can give a length issue and also one issue
    // per empty entry.
    for (std::size_t i = 0; i < b->Toys.size(); ++i)
      if (!b->Toys[i])
        issues.push_back({o.path(), "Bumper_js.Toys[" + std::to_string(i) + "] names no toy; remove the entry"});
  }
  for (const Slingshot* s : scene.findComponents<Slingshot>(true)) {
    const Object& o = s->object();
    needCollider(o, "Slingshot", false, issues);
    needSource(o, "Slingshot", static_cast<bool>(s->Sfx_Hit), issues);
    checkReport(o, "Slingshot", s->Parent_Manager, s->functionToCall, issues);
    checkRef<ChangeSpriteRenderer>(o, "Slingshot.obj_Led", s->obj_Led, "ChangeSpriteRenderer", issues);
    checkRef<Toys>(o, "Slingshot.obj_Toy", s->obj_Toy, "Toys", issues);
  }
  for (const Target* t : scene.findComponents<Target>(true)) {
    const Object& o = t->object();
    needCollider(o, "Target", false, issues);
    // Either clip alone makes an AudioSource necessary. The || already yields a bool, so the cast
    // used for single clips is not needed.
    needSource(o, "Target", t->Sfx_Hit || t->Sfx_ActivateDesactivate, issues);
    checkReport(o, "Target", t->Parent_Manager, t->functionToCall, issues);
    checkRef<Toys>(o, "Target.Toy", t->Toy, "Toys", issues);
    const float y = o.transform().localPosition().y;
    // Compared exactly, because Target::onStart also tests for equality with ActivatePosY. With
    // the default heights 0.11 and -0.25, a target placed at 0.1 is reported: it would start as
    // down although it stands almost at the upper position.
    if (y != t->ActivatePosY && y != t->DesactivatePosY)
      issues.push_back({o.path(), "Target stands at local y " + std::to_string(y) + ", neither ActivatePosY " +
                                      std::to_string(t->ActivatePosY) + " nor DesactivatePosY " +
                                      std::to_string(t->DesactivatePosY) +
                                      "; it counts as down and drops at its first move, place it at one of them"});
  }
  for (const Rollovers* r : scene.findComponents<Rollovers>(true)) {
    const Object& o = r->object();
    needCollider(o, "Rollovers", true, issues);
    needSource(o, "Rollovers", static_cast<bool>(r->Sfx_Hit), issues);
    checkReport(o, "Rollovers", r->Parent_Manager, r->functionToCall, issues);
    checkRef<Toys>(o, "Rollovers.Toy", r->Toy, "Toys", issues);
  }
  for (const CollisionSound* c : scene.findComponents<CollisionSound>(true)) {
    const Object& o = c->object();
    needCollider(o, "CollisionSound", false, issues);
    // b_Flipper decides where the sound source is looked for, on the named flipper or on the
    // object itself. The two tests exclude each other, so a component gets at most one issue from
    // them.
    if (c->b_Flipper && !(c->Flipper && c->Flipper->getComponent<audio::AudioSource>()))
      issues.push_back({o.path(), "CollisionSound.b_Flipper is set but Flipper names no object with an AudioSource; "
                                  "set Flipper to the flipper"});
    if (!c->b_Flipper && !o.getComponent<audio::AudioSource>())
      issues.push_back({o.path(), "has a CollisionSound but no AudioSource to play it; add one"});
  }
}

// Flap, trigger and lap counter are looked up separately. Of the links between them only the
// trigger's obj_Spinner is tested, so a flap with no trigger or counter raises no issue.
void checkSpinners(const engine::Scene& scene, Issues& issues) {
  for (const Spinner_Rotation* s : scene.findComponents<Spinner_Rotation>(true)) {
    const Object& o = s->object();
    if (!o.getComponent<physics::HingeJoint>())
      issues.push_back({o.path(), "has a Spinner_Rotation but no HingeJoint; the flap turns on the hinge's motor, "
                                  "add one"});
    if (!o.compareTag("spinner"))
      issues.push_back({o.path(), "has a Spinner_Rotation but is not tagged \"spinner\"; the game manager pauses "
                                  "flaps by that tag"});
    needSource(o, "Spinner_Rotation", static_cast<bool>(s->Sfx_Hit), issues);
  }
  for (const Spinner_Trigger* t : scene.findComponents<Spinner_Trigger>(true)) {
    const Object& o = t->object();
    needCollider(o, "Spinner_Trigger", true, issues);
    // Tested here and not with checkRef, because this link is required and an empty field must be
    // reported too.
    if (!(t->obj_Spinner && t->obj_Spinner->getComponent<Spinner_Rotation>()))
      issues.push_back({o.path(), "Spinner_Trigger.obj_Spinner names no object with a Spinner_Rotation; set it to "
                                  "the flap"});
  }
  for (const Spinner_LapCounter* l : scene.findComponents<Spinner_LapCounter>(true)) {
    const Object& o = l->object();
    needCollider(o, "Spinner_LapCounter", true, issues);
    needSource(o, "Spinner_LapCounter", static_cast<bool>(l->Sfx_Rotation), issues);
    checkReport(o, "Spinner_LapCounter", l->Parent_Manager, l->functionToCall, issues);
    // Any layer other than 0 passes, since the table may number its flap layer differently from
    // the 10 suggested in the text.
    if (o.layer() == 0)
      issues.push_back({o.path(), "has a Spinner_LapCounter on layer 0, which spinner flaps never meet; put it on the "
                                  "flap's layer (10)"});
  }
}

void checkToys(const engine::Scene& scene, Issues& issues) {
  for (const Toys* t : scene.findComponents<Toys>(true)) {
    const Object& o = t->object();
    // With both modes set, Toys::PlayAnimationNumber bursts particles and never reaches the
    // animator, so a missing Animator is reported only for a toy without particle mode.
    if (t->Mode_Animator && !t->Mode_Particle && !o.getComponent<anim::Animator>())
      issues.push_back({o.path(), "Toys.Mode_Animator is set but the object has no Animator; add one or clear it"});
    if (t->Mode_Particle && !o.getComponent<anim::ParticleSystem>())
      issues.push_back({o.path(), "Toys.Mode_Particle is set but the object has no ParticleSystem; add one or clear "
                                  "it"});
    // Toys::onStart fetches a BoxCollider by type, so a collider of another shape does not meet
    // this need.
    if (t->_trigger && !o.getComponent<physics::BoxCollider>())
      issues.push_back({o.path(), "Toys._trigger is set but the object has no BoxCollider; add a trigger box"});
    needSource(o, "Toys", static_cast<bool>(t->sfx), issues);
    if (!o.compareTag("AnimatedObject"))
      issues.push_back({o.path(), "has a Toys but is not tagged \"AnimatedObject\"; the game manager pauses toys by "
                                  "that tag"});
  }
  // The eye reads target_Fixed only while b_follow is off, so a following eye may leave it empty.
  for (const Toy_Skull_Eye_LookAt_Ball* e : scene.findComponents<Toy_Skull_Eye_LookAt_Ball>(true))
    if (!e->b_follow && !e->target_Fixed)
      issues.push_back({e->object().path(), "Toy_Skull_Eye_LookAt_Ball.b_follow is off and target_Fixed is not set; "
                                            "set the point it looks at"});
}

}  // namespace

// Appends to the list and keeps the entries already in it.
void checkDeviceScene(const engine::Scene& scene, Issues& issues) {
  checkScoring(scene, issues);
  checkSpinners(scene, issues);
  checkToys(scene, issues);
}

PL_REGISTER_SCENE_CHECK(devices, &checkDeviceScene);

}  // namespace pl::devices
