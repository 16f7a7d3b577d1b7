/*
 * Checks how world placement follows from local values and the chain of parents, what re-parenting
 * preserves, and how objects are found by name, path and tag. Placements are compared with a
 * tolerance because rotations bring rounding, while found objects are compared by address. Scenes
 * come from the fixture, either empty or loaded from JSON text.
 */
#include <gtest/gtest.h>

#include "support/scene_fixture.h"

using namespace pl;
using namespace pl::engine;

namespace {

class Transforms : public pl::test::SceneFixture {};

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Transforms, WorldPlacementFollowsTheParentChain) {
  Scene& s = emptyScene();
  Object& table = s.createObject("Table");
  table.transform().setLocalPosition({10, 0, 0});
  table.transform().setLocalRotation(Quat::euler(0, 90, 0));
  table.transform().setLocalScale({2, 2, 2});
  Object& post = s.createObject("Post", &table);
  post.transform().setLocalPosition({0, 0, 1});
  // Scale comes first, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the 90 degree
  // yaw turns it to (2, 0, 0), and adding (10, 0, 0) gives (12, 0, 0).
  expectNear(post.transform().position(), {12, 0, 0});
  expectNear(post.transform().forward(), {1, 0, 0});
  expectNear(table.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
  // Directions ignore scale, so the result keeps length 1 and isn't halved by the table's factor
  // of 2.
  expectNear(post.transform().inverseTransformDirection({1, 0, 0}), {0, 0, 1});
  // Setting the world position writes the local one through the parent.
  post.transform().setPosition({10, 0, 4});
  // The offset from the table is (0, 0, 4); undoing the yaw gives (-4, 0, 0), and undoing the
  // scale gives (-2, 0, 0).
  expectNear(post.transform().localPosition(), {-2, 0, 0});
  // Moving the parent moves the child.
  table.transform().setLocalPosition({0, 0, 0});
  expectNear(post.transform().position(), {0, 0, 4});
}

TEST_F(Transforms, ReparentingKeepsWorldPlacement) {
  Scene& s = emptyScene();
  Object& a = s.createObject("A");
  a.transform().setPosition({1, 2, 3});
  a.transform().setRotation(Quat::euler(0, 45, 0));
  Object& b = s.createObject("B");
  b.transform().setPosition({5, 5, 5});
  b.transform().setRotation(Quat::euler(10, 20, 30));
  Vec3 before = b.transform().position();
  Vec3 fwd = b.transform().forward();
  b.setParent(&a);
  // The local values must have been rewritten against a's position and rotation, or b would have
  // jumped when it got a parent.
  expectNear(b.transform().position(), before);
  expectNear(b.transform().forward(), fwd);
  EXPECT_EQ(a.childCount(), 1u);
  EXPECT_EQ(s.roots().size(), 1u);
  EXPECT_EQ(s.find("A/B"), &b);
  b.setParent(nullptr, false);
  EXPECT_EQ(s.roots().size(), 2u);
  a.setParent(&a);  // refused: no cycles
  EXPECT_EQ(a.parent(), nullptr);
}

TEST_F(Transforms, LookAtTurnsForwardToTheTargetWithUpKept) {
  Scene& s = emptyScene();
  Object& cam = s.createObject("Cam");
  cam.transform().setPosition({0, 10, -10});
  cam.transform().lookAt({0, 0, 0});
  // The target minus the position is (0, -10, 10), which points along (0, -1, 1).
  expectNear(cam.transform().forward(), Vec3{0, -1, 1}.normalized());
  EXPECT_GT(cam.transform().up().y, 0.5f);
  // A level right axis means that the camera pitches down without rolling.
  EXPECT_NEAR(cam.transform().right().y, 0, 1e-5f);
}

TEST_F(Transforms, LookupsByNamePathAndTagInSceneOrder) {
  load(R"({"objects": [
    {"name": "Canvas", "children": [{"name": "Rater", "tag": "UI"}, {"name": "Hidden", "active": false, "tag": "UI"}]},
    {"name": "Rater", "tag": "UI"}]})");
  EXPECT_EQ(scene().find("Canvas/Rater"), scene().roots()[0]->child(0));
  EXPECT_EQ(scene().find("Rater"), scene().roots()[0]->child(0));  // depth first
  // find skips inactive objects; findIncludingInactive is the call that sees them.
  EXPECT_EQ(scene().find("Hidden"), nullptr);
  EXPECT_NE(scene().findIncludingInactive("Canvas/Hidden"), nullptr);
  auto ui = scene().findAllWithTag("UI");
  // Three objects carry the tag, but Hidden is inactive and is left out.
  ASSERT_EQ(ui.size(), 2u);
  EXPECT_EQ(ui[1], scene().roots()[1]);
  int all = 0;
  // The true argument takes in inactive objects, so Canvas, Rater and Hidden are visited.
  scene().roots()[0]->forEachInTree([&](Object&) { ++all; }, true);
  EXPECT_EQ(all, 3);
  object("Rater").setTag("Other");
  EXPECT_EQ(scene().findAllWithTag("UI").size(), 1u);
}

}  // namespace
