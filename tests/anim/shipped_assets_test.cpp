// The controllers and clips shipped under assets/anim/ load and play as the
// game drives them.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "support/scene_fixture.h"

namespace pl::test {
namespace {

// Tests the animation files of the source tree in two ways: by parsing each one in the directory,
// and by running shipped controllers in small scenes. Those scenes hold an Animator and bare child
// objects; the tests set parameters, run frames, then read back the state's name and what the
// children look like.
class ShippedAnimations : public SceneFixture {};

TEST_F(ShippedAnimations, EveryFileParses) {
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::string(PL_SOURCE_DIR) + "/assets/anim")) {
    const std::string name = e.path().filename().string();
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (name.ends_with(".controller.json")) EXPECT_TRUE(anim::parseController(text.str(), name, error)) << error;
    else if (name.ends_with(".clip.json")) EXPECT_TRUE(anim::parseClip(text.str(), name, error)) << error;
    else ADD_FAILURE() << name << ": animation files end in .controller.json or .clip.json";
    ++files;
  }
  // An empty directory would otherwise pass without checking anything.
  EXPECT_GT(files, 0);
}

TEST_F(ShippedAnimations, BumperToyPlaysEachTriggeredMoveOnce) {
  load(R"({"objects": [{"name": "Toy", "components": [{"type": "Animator", "controller": "anim/bumper_toy.controller.json"}],
           "children": [{"name": "Figure"}]}]})");
  auto& a = *scene().find("Toy")->getComponent<anim::Animator>();
  for (int move = 1; move <= 5; ++move) {
    SCOPED_TRACE(move);
    // The flag and the number together pick the move, and one frame is enough to enter its state.
    // Both are cleared afterwards, or the move could start again from Idle.
    a.setBool("b_Move", true);
    a.setInteger("number", move);
    frames(1);
    const std::string state = "Base.Move_" + std::to_string(move);
    EXPECT_TRUE(a.isInState(state));
    // What the toy does on its next frame: the move plays once.
    a.setBool("b_Move", false);
    a.setInteger("number", 0);
    frames(10);
    EXPECT_TRUE(a.isInState(state));
    frames(120);
    EXPECT_TRUE(a.isInState("Base.Idle"));
  }
  // After five moves the figure must be back at its normal height.
  EXPECT_NEAR(scene().find("Toy/Figure")->transform().localScale().y, 1.0f, 1e-6f);
}

TEST_F(ShippedAnimations, LcdMoveSlidesTheBannerInAndOut) {
  load(R"({"objects": [{"name": "Anim", "components": [{"type": "Animator", "controller": "anim/lcd_mission.controller.json"}],
           "children": [{"name": "Banner", "components": [{"type": "SpriteRenderer"}]}, {"name": "Flash"}]}]})");
  auto& a = *scene().find("Anim")->getComponent<anim::Animator>();
  EXPECT_EQ(a.currentStateName(), "Base.Move");
  frames(60);
  // The lookup includes inactive objects, since the animation may switch them off, as the last
  // check expects of Flash.
  engine::Object& banner = *scene().findIncludingInactive("Anim/Banner");
  EXPECT_NEAR(banner.transform().localPosition().x, 0.0f, 1e-6f);
  EXPECT_NEAR(banner.getComponent<render::SpriteRenderer>()->alpha(), 1.0f, 1e-6f);
  frames(120);
  EXPECT_NEAR(banner.getComponent<render::SpriteRenderer>()->alpha(), 0.0f, 1e-6f);
  EXPECT_FALSE(scene().findIncludingInactive("Anim/Flash")->activeSelf());
}

}  // namespace
}  // namespace pl::test
