// The Comet scene file as shipped: it loads, passes every scene check the
// game registers, and each insert painted on the artwork is a lamp at the
// insert's place.

#include <gtest/gtest.h>

#include <cmath>

#include "art.h"
#include "lights/ChangeSpriteRenderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_checks.h"
#include "platform/engine/scene_loader.h"
#include "support/scene_fixture.h"

namespace pl {
namespace {

class CometScene : public test::SceneFixture {
 protected:
  void SetUp() override {
    auto r = engine::loadSceneByName(engine_, "Table_Comet");
    for (const auto& f : r.faults) ADD_FAILURE() << f.text();
    ASSERT_TRUE(r.ok());
    scene_ = std::move(r.scene);
  }
  std::unique_ptr<engine::Scene> scene_;
};

TEST_F(CometScene, PassesEverySceneCheck) {
  for (const auto& i : engine::SceneChecks::global().run(*scene_)) ADD_FAILURE() << i.object << ": " << i.message;
}

TEST_F(CometScene, EveryPaintedInsertIsALampAtItsPlace) {
  engine::Object* table = scene_->find("Table");
  ASSERT_NE(table, nullptr);
  for (const textures::Insert& in : textures::cometInserts()) {
    SCOPED_TRACE(std::string(in.name));
    engine::Object* lamp = scene_->find(in.name);
    ASSERT_NE(lamp, nullptr);
    EXPECT_NE(lamp->getComponent<ChangeSpriteRenderer>(), nullptr);
    const Vec3 p = table->transform().inverseTransformPoint(lamp->transform().position());
    EXPECT_NEAR(p.x, in.x, 1e-3f);
    EXPECT_NEAR(p.z, in.z, 1e-3f);
  }
}

}  // namespace
}  // namespace pl
