// The table report's pieces: the intervals it prints, a worker's ball line
// read back as written (a bad line refused), and one real Comet ball.

#include <gtest/gtest.h>

#include "app/table_report.h"

namespace pinlight {
namespace {

// The expected values are 95% intervals, z = 1.96. For 0 of 100 the upper end is z² / (n + z²) =
// 3.84 / 103.84 = 0.0370, so the interval has a width even when nothing was counted, and it stays
// within 0 and 1.
TEST(TableReport, WilsonIntervalsMatchKnownValues) {
  struct Case {
    int k, n;
    double low, high;
  } cases[] = {{50, 100, 0.4038, 0.5962}, {0, 100, 0.0, 0.0370}, {100, 100, 0.9630, 1.0}, {1, 10, 0.0179, 0.4042}};
  for (const Case& c : cases) {
    double lo = 0, hi = 0;
    wilson(c.k, c.n, lo, hi);
    EXPECT_NEAR(lo, c.low, 5e-4) << c.k << "/" << c.n;
    EXPECT_NEAR(hi, c.high, 5e-4) << c.k << "/" << c.n;
  }
  // Both start at 1 so that the zeros below can only have been written by wilson().
  double lo = 1, hi = 1;
  wilson(0, 0, lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0) << "no balls: no interval, and no division by zero";
}

TEST(TableReport, ABallLineReadsBackAndABrokenOneIsRefused) {
  // Fills the lists with unequal lengths and edge values: the largest seed, a device without hits,
  // a second mission never completed, with -1 as its time, and heat in the first and the last cell
  // of the grid.
  BallResult b;
  b.seed = 18446744073709551615ull;
  b.end = BallEnd::RightOutlane;
  b.seconds = 35.25;
  b.points = 123450;
  b.cradles = 4;
  b.aimedShots = 3;
  b.deviceHits = {0, 7, 12};
  b.started = {2, 0};
  b.completed = {1, 0};
  b.failed = {1, 0};
  b.completedAt = {48.5, -1};
  b.heat = {{0, 3}, {HeatGrid::kColumns * HeatGrid::kRows - 1, 90}};
  BallResult back;
  ASSERT_TRUE(decodeBall(encodeBall(b), back));
  EXPECT_EQ(back.seed, b.seed);
  EXPECT_EQ(back.end, b.end);
  EXPECT_DOUBLE_EQ(back.seconds, b.seconds);
  EXPECT_EQ(back.points, b.points);
  EXPECT_EQ(back.cradles, b.cradles);
  EXPECT_EQ(back.aimedShots, b.aimedShots);
  EXPECT_EQ(back.deviceHits, b.deviceHits);
  EXPECT_EQ(back.completed, b.completed);
  EXPECT_EQ(back.completedAt, b.completedAt);
  EXPECT_EQ(back.heat, b.heat);
  BallResult bad;
  EXPECT_FALSE(decodeBall("7 99 1 2 d", bad)) << "an end kind past the last";
  EXPECT_FALSE(decodeBall("garbage", bad));
  EXPECT_FALSE(decodeBall("7 1 2.5 100 d 3 x m h", bad)) << "a count that is no number";
}

TEST(TableReport, ACometBallEndsSomewhereAndThePageShowsIt) {
  // The layout is filled by the same call that plays the ball. The ball's hits and missions are
  // plain lists matched to the layout's by position, hence the size checks below.
  TableLayout layout;
  const BallResult b = playReportBall(std::string(PL_SOURCE_DIR) + "/assets", "Table_Comet", 11, 0.5f, &layout);
  EXPECT_NE(b.end, BallEnd::NoBall);
  EXPECT_GT(b.seconds, 1.0);
  EXPECT_TRUE(layout.flippers);
  EXPECT_LT(layout.leftX, layout.rightX);
  EXPECT_EQ(b.deviceHits.size(), layout.devices.size());
  EXPECT_EQ(b.started.size(), layout.missions.size());
  EXPECT_FALSE(b.heat.empty());
  for (const std::string& m : layout.missions) EXPECT_EQ(m.find('<'), std::string::npos) << "markup in " << m;
  const std::string page = reportPage(layout, {b}, 11, 0.5f, 1, 0.5);
  EXPECT_NE(page.find("<svg"), std::string::npos);
  EXPECT_NE(page.find("Where balls end"), std::string::npos);
  EXPECT_NE(page.find("at skill 0.50"), std::string::npos) << "the page states the player's skill";
  EXPECT_NE(page.find("cradles per ball"), std::string::npos);
  // find() gives the first match, so the first "http" in the page has to be the SVG namespace,
  // which is a name that browsers do not fetch.
  EXPECT_EQ(page.find("http"), page.find("http://www.w3.org/2000/svg")) << "the page loads nothing from the network";
}

// A report worker hands the assets decoded by one ball to the next; the
// balls play exactly as they do each on its own.
TEST(TableReport, BallsPlayedWithTheAssetsOfEarlierBallsAreTheSameBalls) {
  const std::string assets = std::string(PL_SOURCE_DIR) + "/assets";
  pl::engine::AssetRegistry shelf(assets);
  // Each ball is played first without the shelf, then with it. The first round finds the shelf
  // empty; the later two find what earlier balls left there. Comparing encoded lines covers
  // everything that encodeBall() writes.
  for (auto [seed, skill] : {std::pair{3ull, 0.5f}, std::pair{4ull, 1.0f}, std::pair{5ull, 0.0f}}) {
    const std::string alone = encodeBall(playReportBall(assets, "Table_Comet", seed, skill, nullptr));
    EXPECT_EQ(encodeBall(playReportBall(assets, "Table_Comet", seed, skill, nullptr, &shelf)), alone) << seed;
  }
  // Shows that the shelf was really used; otherwise the comparisons above would prove nothing.
  EXPECT_GT(shelf.cachedCount(), 10u);
}

// A better player keeps its balls longer: the skill setting means something.
TEST(TableReport, AHigherSkillKeepsTheBallLonger) {
  const std::string assets = std::string(PL_SOURCE_DIR) + "/assets";
  // Totals for skill 0 and skill 1 over the same eight seeds. Both sums have eight balls, so
  // comparing them is comparing the averages, and adding up evens out single lucky balls.
  double seconds[2] = {0, 0};
  for (int s = 0; s < 2; ++s)
    for (std::uint64_t seed = 1; seed <= 8; ++seed)
      seconds[s] += playReportBall(assets, "Table_Comet", seed, s == 0 ? 0.0f : 1.0f, nullptr).seconds;
  EXPECT_GT(seconds[1], seconds[0] * 1.5) << "novice " << seconds[0] / 8 << " s a ball, good " << seconds[1] / 8;
}

}  // namespace
}  // namespace pinlight
