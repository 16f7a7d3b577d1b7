#pragma once
// A shipped table scene loaded from its file and stepped frame by frame, with
// the helpers the feel experiments use: a resting ball put anywhere on the
// playfield, key presses as the player makes them, positions in the table's
// own frame (x right, z up the playfield).

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/engine/template.h"
#include "platform/input/input_service.h"
#include "support/scene_fixture.h"

namespace pl::test {

class TableFixture : public SceneFixture {
 protected:
  explicit TableFixture(std::string sceneName) : sceneName_(std::move(sceneName)) {}

  void SetUp() override {
    auto r = engine::loadSceneByName(engine_, sceneName_);
    for (const auto& f : r.faults) ADD_FAILURE() << f.text();
    ASSERT_TRUE(r.ok());
    engine_.setScene(std::move(r.scene));
    if (!sourceAdded_) {
      // Events queued by `tap` go in through an event source, as the window's
      // do, so the frame that reads them sees their edges.
      input::inputServiceOf(engine_).addSource([this](input::Input& in) {
        for (const auto& e : pending_) in.apply(e);
        pending_.clear();
      });
      sourceAdded_ = true;
    }
    frames(1);
    table_ = &object("Table");
  }
  /// A key pressed and let go within the next frame (a coin, a nudge).
  void tap(input::Key k) {
    pending_.push_back(input::InputEvent::keyDown(k));
    pending_.push_back(input::InputEvent::keyUp(k));
    frames(1);
  }
  /// A resting ball at a point of the playfield (table frame, x and z).
  engine::Object& ballAt(float x, float z) {
    Vec3 world = table_->transform().transformPoint({x, 0.136f, z});
    engine::Object* b = scene().instantiate(scene().findTemplate("Ball"), world, table_->transform().rotation());
    EXPECT_NE(b, nullptr);
    return *b;
  }
  void key(input::Key k, bool down) {
    input::inputOf(engine_).apply(down ? input::InputEvent::keyDown(k) : input::InputEvent::keyUp(k));
  }
  /// A point of the world in the table frame.
  Vec3 local(Vec3 world) { return table_->transform().inverseTransformPoint(world); }
  Vec3 local(const engine::Object& o) { return local(o.transform().position()); }
  /// Runs until `done` holds or `seconds` pass; returns the time taken (or seconds).
  template <class F>
  float runUntil(float seconds, F done) {
    for (float t = 0; t < seconds; t += kFrame) {
      frames(1);
      if (done()) return t + kFrame;
    }
    return seconds;
  }

  std::string sceneName_;
  engine::Object* table_ = nullptr;
  std::vector<input::InputEvent> pending_;
  bool sourceAdded_ = false;
};

}  // namespace pl::test
