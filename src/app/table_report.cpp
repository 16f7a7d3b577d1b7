/*
 * Plays single balls without drawing, using the built-in player, and turns the results into one
 * HTML page with an SVG heat map. playReportBall builds an engine per ball, steps it in fixed
 * frames until the ball is over, and fills a BallResult and, on request, a TableLayout. encodeBall
 * and decodeBall carry a BallResult through one line of text, and reportPage sums the results.
 * Device and mission figures match the layout by index alone, so the balls and the layout given to
 * reportPage must come from the same table.
 */
#include "app/table_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <sstream>

#include "app/autoplay.h"
#include "app/table_probe.h"
#include "game/Manager_Game.h"
#include "platform/audio/audio_service.h"
#include "platform/engine/scene_loader.h"
#include "platform/input/input_service.h"
#include "platform/prefs/prefs_service.h"
#include "platform/render/render_service.h"
#include "platform/services/services.h"

namespace pinlight {

namespace {

// Serves as the engine's fixed frame time and as the step given to runFrame, so frame numbers turn
// into game seconds however fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kWaitForServe = 60;  // seconds a new game may take to put its first ball on the table
// Six frames are 0.1 s, so 50 samples of one ball in a cell mean about 5 s spent there.
constexpr int kHeatEvery = 6;         // frames between heat samples
// Sets the precision of completedAt: a completion is noticed up to half a second after it
// happened.
constexpr int kMissionEvery = 30;     // frames between looks at the missions

const char* endName(BallEnd e) {
  switch (e) {
    case BallEnd::LeftOutlane: return "left outlane";
    case BallEnd::RightOutlane: return "right outlane";
    case BallEnd::Centre: return "centre";
    case BallEnd::Tilt: return "tilt";
    case BallEnd::Stuck: return "stuck";
    case BallEnd::LeftTable: return "left the table";
    case BallEnd::NoBall: return "no ball served";
  }
  return "?";
}

// The result fits element text and double-quoted attributes; single quotes pass through unchanged.
std::string html(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

// A title without its markup ("<size=9>DROP ZONE" -> "DROP ZONE").
std::string plainText(const std::string& s) {
  std::string out;
  // A '>' outside a tag is kept, while a '<' that is never closed drops everything after it.
  bool inTag = false;
  for (char c : s) {
    if (c == '<') inTag = true;
    else if (c == '>' && inTag) inTag = false;
    else if (!inTag) out += c;
  }
  return out;
}

// Takes a copy because it sorts. {3, 1, 2} gives 2, and {1, 2, 3, 4} gives the mean of the middle
// two, 2.5.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

// Cells are stored row by row, with row 0 at min.z. A point a quarter of the way across and
// halfway up gets column 12 and row 48, so cell 48 * 48 + 12 = 2316.
void HeatGrid::add(const pl::Vec3& p) {
  const float w = max.x - min.x, h = max.z - min.z;
  // The negated test refuses NaN extents as well as empty ones, so the divisions below have a
  // positive divisor.
  if (!(w > 0 && h > 0)) return;
  const int c = static_cast<int>((p.x - min.x) / w * kColumns), r = static_cast<int>((p.z - min.z) / h * kRows);
  // A point exactly on max.x computes column 48 and is dropped here; without the test it would be
  // counted in the first column of the next row.
  if (c < 0 || c >= kColumns || r < 0 || r >= kRows) return;
  ++cells[static_cast<std::size_t>(r * kColumns + c)];
}

// Unlike p plus or minus an error, this keeps a useful width at the extremes: 0 of 100 gives 0 to
// about 0.037, and 5 of 10 gives about 0.237 to 0.763. With no trials both ends are 0.
void wilson(int k, int n, double& low, double& high) {
  if (n <= 0) {
    low = high = 0;
    return;
  }
  const double z = 1.959964, p = static_cast<double>(k) / n, nn = n;
  const double centre = (p + z * z / (2 * nn)) / (1 + z * z / nn);
  const double half = z * std::sqrt(p * (1 - p) / nn + z * z / (4 * nn * nn)) / (1 + z * z / nn);
  // At k = 0 or k = n one end falls on 0 or 1, where rounding could carry it just past; the clamps
  // keep both ends valid fractions.
  low = std::max(0.0, centre - half);
  high = std::min(1.0, centre + half);
}

// There are three early returns: the scene does not load, it has no manager, or no game starts
// within kWaitForServe. Each leaves `end` at its initial NoBall and `layout` unwritten, so a
// caller must not take the layout from such a ball.
BallResult playReportBall(const std::string& assetsRoot, const std::string& table, std::uint64_t seed, float skill,
                          TableLayout* layout, pl::engine::AssetRegistry* shelf) {
  BallResult r;
  r.seed = seed;
  pl::engine::EngineConfig config;
  config.assetsRoot = assetsRoot;
  config.fixedFrameTime = kFrame;
  config.seed = seed;
  pl::engine::Engine engine(config);
  // Has to come before the scene is loaded, or the load could not profit from what earlier balls
  // decoded.
  if (shelf) engine.assets().shareCacheOf(*shelf);
  engine.emplaceService<pl::audio::AudioService>();
  // The null backend's size matches the screen size sent to the input service below, so both work
  // with the same 1280 by 720 screen.
  engine.emplaceService<pl::render::RenderService>(
          std::make_unique<pl::render::Renderer>(pl::render::createNullBackend(1280, 720)))
      .setDrawing(false);
  engine.emplaceService<pl::prefs::PrefsService>(std::make_unique<pl::prefs::Store>());
  pl::services::ServicesConfig services;
  services.settings = pl::services::readServiceSettings(engine.assets());
  // Overrides what the assets' settings say, and must happen before the settings are moved into
  // the service.
  services.settings.advertProvider = "none";
  engine.emplaceService<pl::services::Services>(engine, std::move(services));
  pl::input::inputServiceOf(engine).input().apply(pl::input::InputEvent::screenSize(1280, 720));
  // Declared after the engine it refers to, so it is destroyed first.
  Autoplayer player(engine, seed, skill);
  player.attach();
  player.logDrains(true);
  auto loaded = pl::engine::loadSceneByName(engine, table);
  if (!loaded.ok()) return r;
  engine.setScene(std::move(loaded.scene));
  // Done after the load, so that the shelf gets what this table added.
  if (shelf) shelf->shareCacheOf(engine.assets());
  TableProbe probe;
  probe.attach(*engine.scene());
  const Manager_Game* manager = probe.manager();
  if (!manager) return r;

  HeatGrid grid;
  std::vector<pl::Vec3> positions;
  std::vector<Autoplayer::Drain> drains;
  // Negative means no game has started yet; afterwards it is the zero point for `seconds` and
  // completedAt.
  double served = -1;
  bool tilted = false;
  const std::size_t missionCount = probe.missions().size();
  r.completedAt.assign(missionCount, -1);
  // Counting from 1 makes `now` the time at the end of the frame just run: frame 90 is 1.5 s. The
  // loop has no bound of its own and relies on the exits in its body: no serve, left table, game
  // or ball over, and the time limit.
  for (int frame = 1;; ++frame) {
    engine.runFrame(kFrame);
    const double now = frame * static_cast<double>(kFrame);
    // Until the game starts, nothing is sampled. The grid's bounds are read at the serve, before
    // the first sample needs them, and sampling begins on the following frame.
    if (served < 0) {
      if (manager->b_Game) {
        served = now;
        player.tableBounds(grid.min, grid.max);
      } else if (now > kWaitForServe) {
        return r;
      }
      continue;
    }
    player.ballPositions(positions);
    // Tilted with a ball still in play (the game also locks the bats once a ball is lost).
    if (manager->b_Tilt == 2 && drains.empty() && !positions.empty()) tilted = true;
    if (frame % kHeatEvery == 0)
      for (const pl::Vec3& p : positions) grid.add(p);
    if (frame % kMissionEvery == 0) {
      const std::vector<MissionCount> missions = probe.missions();
      // Only the first completion is kept, because later looks find completedAt already set. The
      // second bound guards completedAt, which was sized from the mission count before the loop.
      for (std::size_t i = 0; i < missions.size() && i < missionCount; ++i)
        if (missions[i].completed > 0 && r.completedAt[i] < 0) r.completedAt[i] = now - served;
    }
    for (const Autoplayer::Drain& d : player.takeDrains()) drains.push_back(d);
    // These are refreshed before the exit tests, so at a break they hold the last regular frame's
    // values; the extra frame run for the last drain does not add to them.
    r.seconds = now - served;
    r.points = manager->player_Score;
    r.cradles = player.stats().cradles;
    r.aimedShots = player.stats().aimedShots;
    // Tested first, so a ball that left the table is reported as such even if the game ended in
    // the same frame.
    if (player.stats().leftTable > 0) {
      r.end = BallEnd::LeftTable;
      break;
    }
    // The first ball has number 0, so any other number means that play has moved on, and a cleared
    // b_Game means the whole game is over.
    if (!manager->b_Game || manager->Ball_num != 0) {
      // The player sees a ball gone on the frame after: one more frame logs the last drain.
      engine.runFrame(kFrame);
      for (const Autoplayer::Drain& d : player.takeDrains()) drains.push_back(d);
      break;
    }
    if (r.seconds > AutoplayStats::kStuckSeconds) {
      r.end = BallEnd::Stuck;
      break;
    }
  }
  // `end` is still NoBall here only when the game finished the ball itself. Each branch below
  // replaces it, which leaves NoBall to the early returns.
  if (r.end == BallEnd::NoBall) {
    // In a multiball the last drain decides. With no drain logged x is NaN, both comparisons are
    // false and the ball counts as Centre. A tilt takes precedence over the place of the drain.
    const float x = drains.empty() ? std::numeric_limits<float>::quiet_NaN() : drains.back().crossX;
    const Autoplayer::FlipperLine& line = player.flipperLine();
    if (tilted) r.end = BallEnd::Tilt;
    else if (line.found && x < line.leftX) r.end = BallEnd::LeftOutlane;
    else if (line.found && x > line.rightX) r.end = BallEnd::RightOutlane;
    else r.end = BallEnd::Centre;  // between the bats, or never seen crossing their line
  }
  // The same list supplies deviceHits and the layout's devices, which keeps their indices in step.
  const std::vector<DeviceCount> devices = probe.devices();
  for (const DeviceCount& d : devices) r.deviceHits.push_back(d.hits);
  for (const MissionCount& m : probe.missions()) {
    r.started.push_back(m.started);
    r.completed.push_back(m.completed);
    r.failed.push_back(m.failed);
  }
  // Only touched cells are stored, as pairs of index and count, since the full grid has 4608.
  for (std::size_t i = 0; i < grid.cells.size(); ++i)
    if (grid.cells[i]) r.heat.push_back({static_cast<int>(i), grid.cells[i]});

  if (layout) {
    layout->table = table;
    layout->min = grid.min;
    layout->max = grid.max;
    const Autoplayer::FlipperLine& line = player.flipperLine();
    layout->flippers = line.found;
    layout->flipperZ = line.z;
    layout->leftX = line.leftX;
    layout->rightX = line.rightX;
    const pl::engine::Object* frame = player.tableFrame();
    layout->devices.clear();
    // Positions are brought into the table's frame, where the bounds and the heat samples are;
    // without a frame object they are kept as they are.
    for (const DeviceCount& d : devices)
      layout->devices.push_back({d.name, d.kind, frame ? frame->transform().inverseTransformPoint(d.position) : d.position});
    layout->missions.clear();
    for (const MissionCount& m : probe.missions()) layout->missions.push_back(plainText(m.name));
  }
  return r;
}

// The letters d, m and h open the lists, which carry no lengths. Seed 7, Centre, 31.5 s, 1200
// points, one cradle, hits 3 and 0, one mission started but not completed, and 4 samples in cell
// 100 give "7 2 31.5 1200 1 0 d 3 0 m 1 0 0 -1 h 100 4". `end` travels as its number, so both
// sides need the same order of BallEnd.
std::string encodeBall(const BallResult& b) {
  std::ostringstream out;
  // The stream's default of six digits would turn 123.4567 into 123.457.
  out.precision(9);
  out << b.seed << ' ' << static_cast<int>(b.end) << ' ' << b.seconds << ' ' << b.points << ' ' << b.cradles << ' ' << b.aimedShots << " d";
  for (int h : b.deviceHits) out << ' ' << h;
  out << " m";
  // `started` sets the length, so the other three vectors must be at least as long. After a failed
  // serve completedAt is filled but `started` is empty, and no mission is written.
  for (std::size_t i = 0; i < b.started.size(); ++i)
    out << ' ' << b.started[i] << ' ' << b.completed[i] << ' ' << b.failed[i] << ' ' << b.completedAt[i];
  out << " h";
  for (const auto& [cell, n] : b.heat) out << ' ' << cell << ' ' << n;
  return out.str();
}

// Appends to the lists without clearing them, so pass a fresh BallResult. On false, `b` may be
// partly filled and should be discarded.
bool decodeBall(const std::string& line, BallResult& b) {
  std::istringstream in(line);
  int end = 0;
  std::string tag;
  if (!(in >> b.seed >> end >> b.seconds >> b.points >> b.cradles >> b.aimedShots >> tag) || tag != "d") return false;
  // Relies on NoBall being the last enumerator; a new one placed after it would be refused here.
  if (end < 0 || end > static_cast<int>(BallEnd::NoBall)) return false;
  b.end = static_cast<BallEnd>(end);
  std::string word;
  // Accepts a word only if all of it is a number that fits an int, so "12x" fails.
  auto number = [](const std::string& w, int& v) {
    const auto [stop, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    return ec == std::errc() && stop == w.data() + w.size();
  };
  int v = 0;
  // Reads words rather than ints because the list ends at a letter, and a failed int read would
  // stop the stream before the missions.
  while (in >> word && word != "m") {
    if (!number(word, v)) return false;
    b.deviceHits.push_back(v);
  }
  while (in >> word && word != "h") {
    int c = 0, f = 0;
    double at = 0;
    if (!number(word, v) || !(in >> c >> f >> at)) return false;
    b.started.push_back(v);
    b.completed.push_back(c);
    b.failed.push_back(f);
    b.completedAt.push_back(at);
  }
  int cell = 0;
  std::uint32_t n = 0;
  while (in >> cell >> n)
    if (cell >= 0 && cell < HeatGrid::kColumns * HeatGrid::kRows) b.heat.push_back({cell, n});
  return true;
}

// Makes one pass over the balls for the totals, then writes the page from top to bottom. Names
// from the table pass through html() on their way out.
std::string reportPage(const TableLayout& layout, const std::vector<BallResult>& balls, std::uint64_t seed,
                       float skill, int jobs, double wallSeconds) {
  const int n = static_cast<int>(balls.size());
  std::map<BallEnd, int> ends;
  double seconds = 0;
  std::int64_t points = 0, cradles = 0, aimed = 0;
  std::vector<std::int64_t> hits(layout.devices.size(), 0);
  const std::size_t missions = layout.missions.size();
  std::vector<std::int64_t> started(missions, 0), completed(missions, 0), failed(missions, 0);
  std::vector<std::vector<double>> completedAt(missions);
  HeatGrid grid;
  // Points into `balls`, which must stay unchanged while the page is built.
  std::vector<const BallResult*> odd;
  for (const BallResult& b : balls) {
    ++ends[b.end];
    seconds += b.seconds;
    points += b.points;
    cradles += b.cradles;
    aimed += b.aimedShots;
    // A ball that was never served has empty lists and adds no hits, but it still counts in n and
    // so lowers the per-ball averages.
    for (std::size_t i = 0; i < hits.size() && i < b.deviceHits.size(); ++i) hits[i] += b.deviceHits[i];
    for (std::size_t i = 0; i < missions && i < b.started.size(); ++i) {
      started[i] += b.started[i];
      completed[i] += b.completed[i];
      failed[i] += b.failed[i];
      if (b.completedAt[i] >= 0) completedAt[i].push_back(b.completedAt[i]);
    }
    // The index is not checked here: cells must lie in 0 to 4607, as playReportBall and decodeBall
    // ensure.
    for (const auto& [cell, count] : b.heat) grid.cells[static_cast<std::size_t>(cell)] += count;
    if (b.end == BallEnd::Stuck || b.end == BallEnd::LeftTable || b.end == BallEnd::NoBall) odd.push_back(&b);
  }
  // Zero for an empty report, so averages and shares come out as 0 instead of dividing by zero.
  const double perBall = n ? 1.0 / n : 0;
  std::ostringstream o;
  // Holds numbers and fixed text only. Names of any length go straight to the stream, because
  // snprintf cuts off whatever exceeds the buffer.
  char buf[1024];
  o << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Table report: " << html(layout.table)
    << "</title><style>body{font-family:sans-serif;background:#14161c;color:#e8e4d8;margin:24px;max-width:1100px}"
       "h1{color:#ffb040}h2{color:#ffd080;border-bottom:1px solid #444;padding-bottom:4px}"
       "table{border-collapse:collapse;margin:8px 0 16px}td,th{padding:3px 12px;border-bottom:1px solid #333;text-align:right}"
       "th{color:#ffd080}td:first-child,th:first-child{text-align:left}.bar{background:#ff9e28;height:10px;display:inline-block}"
       ".wrap{display:flex;gap:32px;flex-wrap:wrap}.note{color:#a8a498;font-size:90%}</style></head><body>";
  o << "<h1>" << html(layout.table) << ": " << n << " balls</h1>";
  // The seed range assumes consecutive seeds from `seed`: 10 balls from 100 read as 100 to 109.
  std::snprintf(buf, sizeof buf,
                "<p class=\"note\">Played by the built-in player at skill %.2f (0 a novice, 1 a good player: it flips "
                "when a ball comes over a bat, misses more and sees the ball later the lower the skill; above 0.5 it "
                "also catches slow balls on a raised bat and aims the shot from there at what the missions need, "
                "the better the higher the skill), each ball the first ball of a new game on its own seed, seeds %llu to %llu; %d "
                "processes, %.1f s.</p>",
                static_cast<double>(skill), static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(seed + (n ? n - 1 : 0)), jobs, wallSeconds);
  o << buf;

  o << "<div class=\"wrap\"><div><h2>Where balls end</h2><table><tr><th>end</th><th>balls</th><th>share</th>"
       "<th>95 % interval</th><th></th></tr>";
  for (BallEnd e : {BallEnd::LeftOutlane, BallEnd::RightOutlane, BallEnd::Centre, BallEnd::Tilt, BallEnd::Stuck,
                    BallEnd::LeftTable, BallEnd::NoBall}) {
    const int k = ends[e];
    // The unusual ends get a row only when they occurred; the other four are listed even at zero.
    if (k == 0 && (e == BallEnd::Stuck || e == BallEnd::LeftTable || e == BallEnd::NoBall)) continue;
    double lo = 0, hi = 0;
    wilson(k, n, lo, hi);
    // The bar is 200 pixels for a full share, so 1 ball of 4 shows 25 % and 50 pixels.
    std::snprintf(buf, sizeof buf,
                  "<tr><td>%s</td><td>%d</td><td>%.1f %%</td><td>%.1f to %.1f %%</td><td><span class=\"bar\" "
                  "style=\"width:%dpx\"></span></td></tr>",
                  endName(e), k, 100.0 * k * perBall, 100 * lo, 100 * hi, static_cast<int>(200.0 * k * perBall));
    o << buf;
  }
  o << "</table>";
  std::snprintf(buf, sizeof buf,
                "<table><tr><td>average ball</td><td>%.1f s</td></tr><tr><td>points per ball</td><td>%.0f</td></tr>"
                "<tr><td>cradles per ball</td><td>%.2f</td></tr><tr><td>aimed shots per ball</td><td>%.2f</td></tr>"
                "</table>",
                seconds * perBall, static_cast<double>(points) * perBall, static_cast<double>(cradles) * perBall,
                static_cast<double>(aimed) * perBall);
  o << buf;

  o << "<h2>Hits per device</h2><table><tr><th>device</th><th>kind</th><th>hits</th><th>per ball</th></tr>";
  for (std::size_t i = 0; i < layout.devices.size(); ++i) {
    std::snprintf(buf, sizeof buf, "<td>%lld</td><td>%.2f</td></tr>", static_cast<long long>(hits[i]),
                  static_cast<double>(hits[i]) * perBall);
    o << "<tr><td>" << html(layout.devices[i].name) << "</td><td>" << html(layout.devices[i].kind) << "</td>" << buf;
  }
  o << "</table>";

  o << "<h2>Missions</h2><table><tr><th>mission</th><th>started</th><th>completed</th><th>failed</th>"
       "<th>median time to complete</th></tr>";
  for (std::size_t i = 0; i < missions; ++i) {
    // The median covers only balls that completed the mission. Adding 0.5 before the cut rounds to
    // whole seconds: 41.5 becomes 42.
    const std::string when =
        completedAt[i].empty() ? "never completed" : std::to_string(static_cast<int>(median(completedAt[i]) + 0.5)) + " s";
    std::snprintf(buf, sizeof buf, "<td>%lld</td><td>%lld</td><td>%lld</td>", static_cast<long long>(started[i]),
                  static_cast<long long>(completed[i]), static_cast<long long>(failed[i]));
    o << "<tr><td>" << html(layout.missions[i]) << "</td>" << buf << "<td>" << when << "</td></tr>";
  }
  o << "</table><p class=\"note\">Counts are over all balls; a mission that spans balls is counted in the ball it "
       "happened in. The time is from the serve to the mission's first completion in that ball.</p></div>";

  // The heat map over the table's top view: the playfield's bounds, the flipper
  // line and the devices where they stand; bright where balls spent time.
  const double w = layout.max.x - layout.min.x, h = layout.max.z - layout.min.z;
  // The picture is 720 pixels high and keeps the table's proportions: a table 2 wide and 4 long
  // gets scale 180 and 360 by 720 pixels. Empty bounds fall back to 1 to avoid a division by zero.
  const double scale = w > 0 && h > 0 ? 720.0 / h : 1;
  const double sw = w * scale, sh = h * scale;
  auto sx = [&](double x) { return (x - layout.min.x) * scale; };
  // SVG's y grows downwards while z grows up the table, hence the flip: max.z lands at 0.
  auto sy = [&](double z) { return (layout.max.z - z) * scale; };
  // Full brightness from the 99th percentile up, so that the plunger lane
  // (where balls wait) does not leave the rest of the table dark.
  std::vector<std::uint32_t> lit;
  for (std::uint32_t c : grid.cells)
    if (c) lit.push_back(c);
  std::sort(lit.begin(), lit.end());
  // With 200 lit cells this picks index 198, the second brightest. The index stays below the size
  // for any non-empty list.
  const double peak = lit.empty() ? 1.0 : std::max<double>(1, lit[lit.size() * 99 / 100]);
  std::snprintf(buf, sizeof buf,
                "<div><h2>Where the balls were</h2><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" "
                "height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\"><rect width=\"100%%\" height=\"100%%\" fill=\"#1d2030\" "
                "stroke=\"#8a6a40\" stroke-width=\"4\"/>",
                sw, sh, sw, sh);
  o << buf;
  const double cw = sw / HeatGrid::kColumns, ch = sh / HeatGrid::kRows;
  for (int r = 0; r < HeatGrid::kRows; ++r)
    for (int c = 0; c < HeatGrid::kColumns; ++c) {
      const std::uint32_t v = grid.cells[static_cast<std::size_t>(r * HeatGrid::kColumns + c)];
      if (!v) continue;
      // The square root lifts faint cells: a quarter of the peak gives t = 0.5, so green 140 and
      // blue 45. The min holds cells above the peak at full brightness.
      const double t = std::sqrt(std::min(1.0, static_cast<double>(v) / peak));
      const int red = 255, green = static_cast<int>(40 + 200 * t), blue = static_cast<int>(30 + 60 * t * t);
      // Row 0 is drawn at the bottom, in agreement with sy. The extra 0.3 makes neighbours
      // overlap, which hides hairline gaps.
      std::snprintf(buf, sizeof buf,
                    "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"rgb(%d,%d,%d)\" "
                    "fill-opacity=\"%.2f\"/>",
                    c * cw, sh - (r + 1) * ch, cw + 0.3, ch + 0.3, red, green, blue, 0.15 + 0.85 * t);
      o << buf;
    }
  if (layout.flippers) {
    std::snprintf(buf, sizeof buf,
                  "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ffffff\" stroke-width=\"3\" "
                  "stroke-dasharray=\"6 4\"/>",
                  sx(layout.leftX), sy(layout.flipperZ), sx(layout.rightX), sy(layout.flipperZ));
    o << buf;
  }
  for (std::size_t i = 0; i < layout.devices.size(); ++i) {
    const auto& d = layout.devices[i];
    std::snprintf(buf, sizeof buf,
                  "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"5\" fill=\"none\" stroke=\"#7fd0ff\" stroke-width=\"1.5\">"
                  "<title>",
                  sx(d.position.x), sy(d.position.z));
    o << buf << html(d.name) << " (" << html(d.kind) << "): " << hits[i] << " hits</title></circle>";
  }
  o << "</svg><p class=\"note\">Top view, the bottom of the table at the bottom; circles are the devices (hover "
       "for their hits), the dashed line joins the flippers' pivots. Brightness is the square root of the time spent, full from the busiest 1 % of the cells up.</p>"
       "</div></div>";

  o << "<h2>Balls to look at</h2>";
  if (odd.empty()) {
    o << "<p>No ball got stuck, left the table or failed to be served.</p>";
  } else {
    o << "<table><tr><th>seed</th><th>what</th><th>after</th></tr>";
    for (const BallResult* b : odd) {
      std::snprintf(buf, sizeof buf, "<tr><td>%llu</td><td>%s</td><td>%.0f s</td></tr>",
                    static_cast<unsigned long long>(b->seed), endName(b->end), b->seconds);
      o << buf;
    }
    // The command repeats the skill along with the seed, because the Autoplayer was given both.
    o << "</table><p class=\"note\">Play one again with <code>pinlight --headless --table " << html(layout.table)
      << " --autoplay --skill " << skill << " --seed SEED --seconds 400 --record ball.plreplay</code>, then watch it with "
         "<code>pinlight --replay ball.plreplay</code>.</p>";
  }
  o << "</body></html>\n";
  return o.str();
}

}  // namespace pinlight
