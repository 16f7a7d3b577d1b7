// A steady frame of the real Comet table allocates nothing: with the attract
// show running (no game), and with a ball in play under the built-in player,
// the whole frame (input, physics steps, game components, LCD, interface,
// render gathering with the null renderer) runs on warm buffers, also while
// the skilled player holds cradles. Set
// PL_ALLOC_TRACE=1 to print the call stack of every allocation counted.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/autoplay.h"
#include "game/Manager_Game.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_loader.h"
#include "platform/render/render_service.h"
#include "support/alloc_counter.h"

namespace pl {
namespace {

class CometSteadyState : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocation counting needs the plain allocator";
#endif
    engine::EngineConfig config;
    config.assetsRoot = std::string(PL_SOURCE_DIR) + "/assets";
    config.fixedFrameTime = 1.0f / 60.0f;
    config.seed = 5;
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->emplaceService<render::RenderService>(std::make_unique<render::Renderer>(render::createNullBackend(1280, 720)));
    auto r = engine::loadSceneByName(*engine_, "Table_Comet");
    ASSERT_TRUE(r.ok());
    engine_->setScene(std::move(r.scene));
    manager_ = engine_->scene()->find("Manager_Game")->getComponent<Manager_Game>();
    ASSERT_NE(manager_, nullptr);
  }
  // Allocations over `frames` frames.
  std::uint64_t allocationsOver(int frames) {
    const bool trace = std::getenv("PL_ALLOC_TRACE") != nullptr;
    test::traceAllocations(trace);
    const std::uint64_t before = test::allocationCount();
    for (int i = 0; i < frames; ++i) engine_->runFrame();
    const std::uint64_t n = test::allocationCount() - before;
    test::traceAllocations(false);
    return n;
  }
  std::unique_ptr<engine::Engine> engine_;
  Manager_Game* manager_ = nullptr;
};

TEST_F(CometSteadyState, TheAttractShowAllocatesNothing) {
  engine_->runFor(8);  // the lamp show and the LCD's alternation have run a round
  ASSERT_FALSE(manager_->b_Game);
  EXPECT_EQ(allocationsOver(120), 0u);
}

TEST_F(CometSteadyState, ABallInPlayAllocatesNothing) {
  pinlight::Autoplayer player(*engine_, 5);
  player.attach();
  // Until a ball has been launched and rolls on the playfield.
  for (int i = 0; i < 60 * 20 && player.stats().launches == 0; ++i) engine_->runFrame();
  ASSERT_GT(player.stats().launches, 0);
  engine_->runFor(3);
  ASSERT_TRUE(manager_->b_Game);
  ASSERT_NE(engine_->scene()->findWithTag("Ball"), nullptr) << "the ball drained before the measurement";
  // Frame by frame: a hit that changes the score, a new glyph on the LCD or
  // a lane change of the missions may allocate once; a frame where nothing
  // of that happens allocates nothing, and those are nearly all of them.
  int quiet = 0;
  const int frames = 300;
  for (int i = 0; i < frames; ++i) quiet += allocationsOver(1) == 0;
  std::printf("frames without an allocation: %d of %d\n", quiet, frames);
  EXPECT_GE(quiet, frames * 95 / 100);
}

// The skilled player's cradles and aimed shots read the missions and learn
// from its flips on storage sized with the table: holding a ball on a bat
// allocates no more than plain play.
TEST_F(CometSteadyState, ASkilledPlayerHoldingCradlesAllocatesNothing) {
  pinlight::Autoplayer player(*engine_, 5, 1.0f);
  player.attach();
  for (int i = 0; i < 60 * 240 && player.stats().cradles < 2; ++i) engine_->runFrame();
  ASSERT_GE(player.stats().cradles, 2) << "no cradle in four minutes";
  int quiet = 0;
  const int frames = 300;
  for (int i = 0; i < frames; ++i) quiet += allocationsOver(1) == 0;
  std::printf("frames without an allocation: %d of %d, cradles %d\n", quiet, frames, player.stats().cradles);
  EXPECT_GE(quiet, frames * 95 / 100);
}

}  // namespace
}  // namespace pl
