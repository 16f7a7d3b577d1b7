// The playfield art of Nebula paints an insert under every lamp, from the
// layout the scene's generator writes beside the scene: the two must agree,
// or a lamp shines beside its painted insert.

#include <gtest/gtest.h>

#include <cmath>

#include "nebula_layout.h"
#include "table/table_fixture.h"

namespace pl {
namespace {

class NebulaLayout : public test::TableFixture {
 protected:
  NebulaLayout() : TableFixture("Table_Nebula") {}
};

TEST_F(NebulaLayout, EveryPaintedInsertHasItsLampOnIt) {
  for (const auto& spot : textures::nebula::kLamps) {
    SCOPED_TRACE(spot.name);
    engine::Object* lamp = scene().findIncludingInactive(spot.name);
    ASSERT_NE(lamp, nullptr) << "the art paints an insert for a lamp the scene does not have";
    const Vec3 p = local(*lamp);
    EXPECT_NEAR(p.x, spot.x, 1e-3f);
    EXPECT_NEAR(p.z, spot.z, 1e-3f);
  }
}

}  // namespace
}  // namespace pl
