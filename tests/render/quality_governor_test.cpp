// The window's quality governor: a GL too slow for the target frame rate
// steps down the ladder (more steps when far over), settles, climbs back
// when there is room but not straight into a level that was too slow.

#include <gtest/gtest.h>

#include "platform/render/quality_governor.h"

namespace pl::render {
namespace {

// Feeds `frames` frames whose time follows the level: cost(level) seconds.
template <class Cost>
void run(QualityGovernor& g, int frames, Cost cost) {
  for (int i = 0; i < frames; ++i) g.frameDone(cost(g.level()));
}

TEST(QualityGovernor, StepsDownUntilTheRateIsKeptAndBackUpWithRoom) {
  QualityGovernor g;  // 60 fps
  ASSERT_EQ(g.level(), 0);
  EXPECT_EQ(g.quality().scale, 1.0f);
  // A fast GL never leaves the full picture.
  run(g, 600, [](int) { return 0.010; });
  EXPECT_EQ(g.level(), 0);

  // A GL that needs 40 ms for the full picture and 2.5 ms less per step.
  const auto slow = [](int level) { return 0.040 - 0.0025 * level; };
  run(g, 2000, slow);
  const int settled = g.level();
  EXPECT_GT(settled, 0);
  EXPECT_LE(slow(settled), 1 / 60.0 * 1.08) << "it keeps the rate at the level it chose";
  EXPECT_LT(g.quality().scale, 1.0f);
  // It holds there: trying the better level would be too slow again.
  run(g, 3000, slow);
  EXPECT_EQ(g.level(), settled);

  // The load goes: it climbs back to the full picture, step by step.
  run(g, 6000, [](int) { return 0.008; });
  EXPECT_EQ(g.level(), 0);
}

TEST(QualityGovernor, TheLadderGoesFromTheFullPictureDownAndStopsAtTheBottom) {
  QualityGovernor g;
  const auto& ladder = g.ladder();
  ASSERT_GE(ladder.size(), 2u);
  EXPECT_EQ(ladder.front(), FrameQuality{});
  for (std::size_t i = 1; i < ladder.size(); ++i) EXPECT_LE(ladder[i].scale, ladder[i - 1].scale);
  EXPECT_FALSE(ladder.back().bloom);
  run(g, 3000, [](int) { return 0.5; });  // hopeless: 2 fps
  EXPECT_EQ(g.level(), static_cast<int>(ladder.size()) - 1);
  EXPECT_FALSE(g.frameDone(0.5)) << "nothing lower to go to";
}

}  // namespace
}  // namespace pl::render
