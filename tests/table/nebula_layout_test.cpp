// The Nebula scene file as shipped: it passes every scene check the game
// registers, and the playfield art (painted from the layout the scene's
// generator writes beside the scene) has a lamp on each of its inserts, or a
// lamp would shine beside its painted socket.

#include <gtest/gtest.h>

#include <cmath>

#include "lights/ChangeSpriteRenderer.h"
#include "nebula_layout.h"
#include "platform/engine/scene_checks.h"
#include "table/table_fixture.h"

namespace pl {
namespace {

class NebulaLayout : public test::TableFixture {
 protected:
  NebulaLayout() : TableFixture("Table_Nebula") {}
};

TEST_F(NebulaLayout, PassesEverySceneCheck) {
  for (const auto& i : engine::SceneChecks::global().run(scene())) ADD_FAILURE() << i.object << ": " << i.message;
}

TEST_F(NebulaLayout, EveryPaintedInsertHasItsLampOnIt) {
  for (const auto& spot : textures::nebula::kLamps) {
    SCOPED_TRACE(spot.name);
    engine::Object* lamp = scene().findIncludingInactive(spot.name);
    ASSERT_NE(lamp, nullptr) << "the art paints an insert for a lamp the scene does not have";
    EXPECT_NE(lamp->getComponent<ChangeSpriteRenderer>(), nullptr);
    const Vec3 p = local(*lamp);
    EXPECT_NEAR(p.x, spot.x, 1e-3f);
    EXPECT_NEAR(p.z, spot.z, 1e-3f);
  }
}

}  // namespace
}  // namespace pl
