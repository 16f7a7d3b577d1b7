#pragma once
// The table report for designers: balls played by the built-in player, each
// from a new game on its own seed, and what they did: where they drained,
// how long they lived, what they scored, what they hit, which missions they
// started and finished, where on the playfield they were; written as one
// self-contained HTML page with an SVG picture.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/assets.h"

#include "platform/engine/math.h"

namespace pinlight {

/// How a ball's play ended.
enum class BallEnd { LeftOutlane, RightOutlane, Centre, Tilt, Stuck, LeftTable, NoBall };

/// The heat map's grid over the table's bounds (x across, z up the table).
struct HeatGrid {
  static constexpr int kColumns = 48, kRows = 96;
  pl::Vec3 min, max;  ///< the table's bounds in its frame
  std::vector<std::uint32_t> cells = std::vector<std::uint32_t>(kColumns * kRows, 0);
  void add(const pl::Vec3& p);
};

/// One ball of the report.
struct BallResult {
  std::uint64_t seed = 0;
  BallEnd end = BallEnd::NoBall;
  double seconds = 0;                 ///< from the serve to the end of the ball
  int points = 0;                     ///< the score when the ball was over
  int cradles = 0;                    ///< balls the player caught and held on a raised bat
  int aimedShots = 0;                 ///< flips from a cradle aimed at a mission's devices
  std::vector<int> deviceHits;        ///< per device of the table, in scene order
  std::vector<int> started, completed, failed;  ///< per mission
  std::vector<double> completedAt;    ///< per mission: seconds into the ball of its first completion (-1: none)
  std::vector<std::pair<int, std::uint32_t>> heat;  ///< heat map cells touched: index, samples
};

/// What the report shows of the table itself.
struct TableLayout {
  std::string table;
  pl::Vec3 min, max;                  ///< bounds in the table frame
  bool flippers = false;
  float flipperZ = 0, leftX = 0, rightX = 0;
  struct Device {
    std::string name, kind;
    pl::Vec3 position;                ///< in the table frame
  };
  std::vector<Device> devices;
  std::vector<std::string> missions;
};

/// Plays one ball on `table` with the built-in player on `seed`: a new game,
/// its first ball from the serve to its drain (every ball of a multiball
/// counts), or kStuckSeconds. `layout` is filled from the table. `shelf`,
/// when given, holds the assets earlier balls of the process decoded: the
/// ball reuses them and leaves its own there (the same ball either way).
BallResult playReportBall(const std::string& assetsRoot, const std::string& table, std::uint64_t seed, float skill,
                          TableLayout* layout, pl::engine::AssetRegistry* shelf = nullptr);

/// A ball as one text line and back (the workers' results).
std::string encodeBall(const BallResult& ball);
bool decodeBall(const std::string& line, BallResult& ball);

/// The page. `jobs` is how many processes played.
std::string reportPage(const TableLayout& layout, const std::vector<BallResult>& balls, std::uint64_t seed,
                       float skill, int jobs, double wallSeconds);

/// The 95 % Wilson interval of `k` out of `n`, as fractions.
void wilson(int k, int n, double& low, double& high);

}  // namespace pinlight
