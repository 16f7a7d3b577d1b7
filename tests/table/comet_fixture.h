#pragma once
// Tests on the shipped Comet scene: the scene file loaded by name, its first
// frame run, and the playfield's frame ("Table") for positions and keys.

#include "platform/engine/scene.h"
#include "platform/engine/scene_loader.h"
#include "platform/input/input_service.h"
#include "support/scene_fixture.h"

namespace pl::test {

class CometFixture : public SceneFixture {
 protected:
  void SetUp() override {
    auto r = engine::loadSceneByName(engine_, "Table_Comet");
    for (const auto& f : r.faults) ADD_FAILURE() << f.text();
    ASSERT_TRUE(r.ok());
    engine_.setScene(std::move(r.scene));
    frames(1);
    table_ = &object("Table");
  }
  /// A key event applied at once (read by the next frame).
  void key(input::Key k, bool down) {
    input::inputOf(engine_).apply(down ? input::InputEvent::keyDown(k) : input::InputEvent::keyUp(k));
  }
  /// An object's position in the playfield's frame.
  Vec3 local(const engine::Object& o) { return table_->transform().inverseTransformPoint(o.transform().position()); }

  engine::Object* table_ = nullptr;
};

}  // namespace pl::test
