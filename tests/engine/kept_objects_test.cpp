// Objects kept across scene changes: the tree moves into the next scene with
// its state, routines and template references; a second engine is separate.

#include <gtest/gtest.h>

#include "engine/test_components.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/template.h"

namespace {

using pl::engine::Engine;
using pl::engine::EngineConfig;
using pl::engine::Object;
using pl::engine::Routine;
using pl::test::journal;
using pl::test::Recorder;

// Counts scaled seconds in a routine, so a test can see it carry on across a scene change.
class Ticker : public pl::engine::Component {
 public:
  int ticks = 0;
  bool keep = true;
  void onCreate() override {
    if (keep) engine().keepAcrossScenes(object());
  }
  void onStart() override { startRoutine(tick()); }
  Routine tick() {
    for (;;) {
      co_await pl::engine::waitSeconds(0.5f);
      ++ticks;
    }
  }
};

PL_REGISTER_COMPONENT(Ticker) { PL_FIELD(keep); }

EngineConfig fixedConfig() {
  EngineConfig c;
  c.fixedFrameTime = 1.0f / 32;  // exact in binary, and below the catch-up clamp
  return c;
}

void load(Engine& e, const std::string& json, const std::string& name) {
  auto r = pl::engine::loadSceneFromText(e, json, name + ".json", name);
  ASSERT_TRUE(r.ok());
  e.setScene(std::move(r.scene));
}

const char* kFirst = R"({
  "templates": { "Spark": { "name": "Spark" } },
  "objects": [
    { "name": "Holder", "children": [
      { "name": "Keeper", "components": [
        { "type": "Ticker" }, { "type": "Recorder", "label": "kept", "Spawn": "Spark" } ] } ] },
    { "name": "Local", "components": [{ "type": "Recorder", "label": "local" }] }
  ]})";

const char* kSecond = R"({ "objects": [{ "name": "Other", "components": [{ "type": "Recorder", "label": "other" }] }] })";

TEST(KeptObjects, TreeMovesIntoTheNextSceneWithStateRoutinesAndTemplates) {
  Engine e(fixedConfig());
  load(e, kFirst, "First");
  Object* keeper = e.scene()->find("Keeper");
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(keeper->parent(), nullptr) << "a kept child becomes a root";
  EXPECT_TRUE(e.keptAcrossScenes(*keeper));
  for (int i = 0; i < 40; ++i) e.runFrame();  // ticks at frames 17 and 33; the next is due at frame 49
  auto* ticker = keeper->getComponent<Ticker>();
  EXPECT_EQ(ticker->ticks, 2);

  journal().clear();
  load(e, kSecond, "Second");
  // The kept tree left the old scene's systems, the old scene went, the new one woke with the tree.
  const std::vector<std::string> expected{"kept:disable", "local:disable", "local:destroy",
                                          "other:create", "other:enable", "kept:enable"};
  EXPECT_EQ(journal(), expected);
  ASSERT_EQ(e.scene()->find("Keeper"), keeper) << "the same object, findable in the new scene";
  EXPECT_EQ(&keeper->scene(), e.scene());
  EXPECT_EQ(e.scene()->find("Holder"), nullptr);

  // The routine goes on with the time its wait had left (9 frames), counted in the new scene's clock.
  for (int i = 0; i < 8; ++i) e.runFrame();
  EXPECT_EQ(ticker->ticks, 2);
  e.runFrame();
  EXPECT_EQ(ticker->ticks, 3);

  // Its template reference still copies the template of the scene it came from.
  auto* rec = keeper->getComponent<Recorder>();
  ASSERT_TRUE(rec->Spawn);
  Object* copy = e.scene()->instantiate(rec->Spawn);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Spark");
  EXPECT_GT(rec->frameCalls, 0);
  const int before = rec->frameCalls;
  e.runFrame();
  EXPECT_EQ(rec->frameCalls, before + 1) << "it keeps its per-frame work in the new scene";
}

TEST(KeptObjects, DestroyedOrUnkeptObjectsGoWithTheirScene) {
  Engine e(fixedConfig());
  load(e, R"({ "objects": [
    { "name": "Gone", "components": [{ "type": "Ticker" }] },
    { "name": "Plain", "components": [{ "type": "Ticker", "keep": false }] } ] })", "First");
  e.scene()->destroy(*e.scene()->find("Gone"));
  e.runFrame();
  load(e, kSecond, "Second");
  EXPECT_EQ(e.scene()->find("Gone"), nullptr);
  EXPECT_EQ(e.scene()->find("Plain"), nullptr);
  EXPECT_EQ(e.scene()->objectCount(), 1u);
}

TEST(KeptObjects, EachEngineKeepsItsOwn) {
  Engine a(fixedConfig()), b(fixedConfig());
  load(a, kFirst, "First");
  load(b, R"({ "objects": [{ "name": "Keeper", "components": [{ "type": "Ticker", "keep": false }] }] })", "First");
  load(a, kSecond, "Second");
  load(b, kSecond, "Second");
  EXPECT_NE(a.scene()->find("Keeper"), nullptr);
  EXPECT_EQ(b.scene()->find("Keeper"), nullptr);
}

TEST(KeptObjects, KeptIntoACodeBuiltSceneWakesAtOnce) {
  Engine e(fixedConfig());
  load(e, kFirst, "First");
  journal().clear();
  e.setScene(std::make_unique<pl::engine::Scene>(e, "Built"));
  ASSERT_NE(e.scene()->find("Keeper"), nullptr);
  EXPECT_EQ(journal().back(), "kept:enable");
}

}  // namespace
