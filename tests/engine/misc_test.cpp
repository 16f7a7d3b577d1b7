/*
 * Exercises several engine parts: seeded random ranges, asset reading and caching, scene
 * switching, object handles, scene checks and services made during a frame. The asset and scene
 * fixtures each write a small folder under the system's temporary directory, with the process id
 * in its name, and remove it after the test. The tests that load scenes from disk point an Engine
 * at that folder and step it with runFrame, because a queued load takes effect during a frame and
 * not at the call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/test_components.h"
#include "platform/engine/scene_checks.h"
#include "support/scene_fixture.h"

using namespace pl;
using namespace pl::engine;

namespace {

TEST(Random, RangesAndSeeds) {
  Random r(42);
  bool sawA = false, sawBminus1 = false;
  // With four possible integers, 20000 draws make it practically certain that both 3 and 6 turn
  // up. The upper bound 7 is excluded for integers, while the float range may return its upper
  // end.
  for (int i = 0; i < 20000; ++i) {
    int v = r.range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    sawA |= v == 3;
    sawBminus1 |= v == 6;
    float f = r.range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawA && sawBminus1);
  EXPECT_EQ(r.range(5, 5), 5);
  // A reversed range gives back its first argument, just as the empty range (5, 5) does.
  EXPECT_EQ(r.range(5, 2), 5);
  // Both ends of a float range are reachable: 24-bit steps include 0 and 1.
  EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
  Random a(7), b(7);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next(), b.next());
  a.setSeed(8);
  b.setSeed(9);
  EXPECT_NE(a.next(), b.next());
}

class Assets : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("pl_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "assets" / "scenes");
    std::ofstream(root_ / "assets" / "a.txt") << "hello";
    std::ofstream(root_ / "secret.txt") << "secret";
    // The link lies inside the asset folder but its target does not, so a check of the path's text
    // alone would let it through. create_symlink throws if the link can't be made, which fails the
    // setup.
    std::filesystem::create_symlink(root_ / "secret.txt", root_ / "assets" / "link.txt");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
};

TEST_F(Assets, PathsStayInsideTheAssetFolder) {
  AssetRegistry reg(root_ / "assets");
  std::string err;
  EXPECT_EQ(reg.readText("a.txt", err).value_or(""), "hello");
  // "scenes/../../secret.txt" goes down one folder and up two, so it ends at root_/secret.txt, a
  // file that exists. The refusal therefore can't come from a missing file.
  for (const char* bad : {"../secret.txt", "/etc/passwd", "scenes/../../secret.txt", "link.txt", "", "a\\b"}) {
    // Cleared for each path so that a message left by the previous one can't satisfy the check
    // below.
    err.clear();
    EXPECT_FALSE(reg.readText(bad, err)) << bad;
    EXPECT_FALSE(err.empty()) << bad;
  }
  EXPECT_FALSE(reg.readText("missing.txt", err));
  EXPECT_NE(err.find("no such file"), std::string::npos);
}

struct Text {
  std::string value;
};

TEST_F(Assets, LoadersAreTypedAndCachedByPath) {
  // The loader goes into the global set and isn't tied to this test's scope, so the counter is
  // static and not a captured local.
  static int loads = 0;
  AssetLoaders::global().add<Text>([](std::span<const std::byte> b, const std::string&, std::string& e) {
    ++loads;
    // A loader reports failure with a null pointer and a message; load passes both on to its
    // caller.
    if (b.empty()) {
      e = "empty file";
      return std::shared_ptr<const Text>();
    }
    return std::make_shared<const Text>(Text{std::string(reinterpret_cast<const char*>(b.data()), b.size())});
  });
  // The unnamed stream creates the file and closes it at the end of the statement, leaving zero
  // bytes.
  std::ofstream(root_ / "assets" / "empty.txt");
  AssetRegistry reg(root_ / "assets");
  std::string err;
  auto a = reg.load<Text>("a.txt", err);
  auto b = reg.load<Text>("a.txt", err);
  ASSERT_TRUE(a);
  // Equal pointers show that both calls share one decoded object and not two equal copies.
  EXPECT_EQ(a, b);
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(reg.load<Text>("empty.txt", err));
  EXPECT_EQ(err, "empty file");
  EXPECT_FALSE(reg.load<int>("a.txt", err));
  EXPECT_NE(err.find("no loader"), std::string::npos);
  // A later registry given the cache reuses the decoded asset instead of loading it again.
  AssetRegistry later(root_ / "assets");
  later.shareCacheOf(reg);
  // Sharing with itself must leave the cache intact, or the next load would decode a.txt again and
  // raise the count to 3.
  later.shareCacheOf(later);
  EXPECT_EQ(later.load<Text>("a.txt", err), a);
  EXPECT_EQ(loads, 2) << "only the empty file's failed load and the first load ran";
}

class Scenes : public pl::test::SceneFixture {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("pl_scenes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "scenes");
    std::ofstream(dir_ / "scenes" / "One.json") << R"({"objects": [{"name": "First"}]})";
    std::ofstream(dir_ / "scenes" / "Two.json") << R"({"objects": [{"name": "Second"}]})";
    // A number where the name should be a string makes this scene fail to load, with the error
    // located at /objects/0/name.
    std::ofstream(dir_ / "scenes" / "Bad.json") << R"({"objects": [{"name": 3}]})";
    // Position in this list is the build index: One is 0 and Two is 1. Loading by number depends
    // on readBuildList having run.
    std::ofstream(dir_ / "scenes" / "build.json") << R"({"scenes": ["One", "Two"]})";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(Scenes, LoadHappensAtTheEndOfTheFrameAndBrokenScenesKeepTheOldOne) {
  EngineConfig c = config();
  c.assetsRoot = dir_;
  Engine e(c);
  SceneManager& sm = e.scenes();
  ASSERT_TRUE(sm.readBuildList());
  ASSERT_TRUE(sm.loadNow("One"));
  EXPECT_EQ(sm.activeName(), "One");
  EXPECT_EQ(sm.activeBuildIndex(), 0);
  // This only queues the switch, so One stays active until runFrame.
  sm.load(1);
  EXPECT_EQ(sm.activeName(), "One");
  e.runFrame();
  EXPECT_EQ(sm.activeName(), "Two");
  EXPECT_NE(e.scene()->find("Second"), nullptr);
  pl::test::LogCapture logs;
  sm.load("Bad");
  e.runFrame();
  EXPECT_EQ(sm.activeName(), "Two");
  EXPECT_TRUE(logs.contains("scenes/Bad.json: /objects/0/name"));
  // An index outside the two-entry list is reported by the call itself, with no frame needed.
  sm.load(5);
  EXPECT_TRUE(logs.contains("outside the build list"));
}

TEST_F(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilActivated) {
  EngineConfig c = config();
  c.assetsRoot = dir_;
  Engine e(c);
  ASSERT_TRUE(e.scenes().loadNow("One"));
  AsyncSceneLoad& a = e.scenes().loadAsync("Two");
  // Set before the first frame so that the load can't switch scenes as soon as it is ready.
  // Progress then climbs to 0.9 and waits there.
  a.allowActivation = false;
  EXPECT_EQ(a.progress(), 0.0f);
  float last = 0;
  for (int i = 0; i < 5; ++i) {
    e.runFrame();
    EXPECT_GE(a.progress(), last);
    last = a.progress();
  }
  EXPECT_EQ(a.progress(), 0.9f);
  EXPECT_FALSE(a.isDone());
  EXPECT_EQ(e.scenes().activeName(), "One");
  a.allowActivation = true;
  e.runFrame();
  EXPECT_TRUE(a.isDone());
  EXPECT_EQ(a.progress(), 1.0f);
  EXPECT_EQ(e.scenes().activeName(), "Two");
}

TEST(Handles, ReadEmptyAfterDestroyAndSurviveTheirTarget) {
  Engine e(EngineConfig{PL_SOURCE_DIR "/assets", 1.0f / 60, 1});
  e.setScene(std::make_unique<Scene>(e, "S"));
  Ref<Object> keep;
  {
    Object& o = e.scene()->createObject("O");
    keep = o;
    Ref<Object> copy = keep;
    EXPECT_EQ(copy.get(), &o);
    // Handles empty at the destroy call, copies included, although the object's memory stays until
    // the frame ends.
    e.scene()->destroy(o);
    EXPECT_FALSE(copy);
  }
  e.runFrame();  // memory freed; the handle's block lives on
  EXPECT_FALSE(keep);
  e.setScene(nullptr);
  EXPECT_EQ(keep.get(), nullptr);
}

}  // namespace

namespace {
// Fires only for the scene of the test below, so other tests are untouched.
void checkNeedsPlunger(const pl::engine::Scene& scene, std::vector<pl::engine::SceneIssue>& out) {
  if (scene.name() == "CheckedOnLoad" && !scene.find("Plunger_Spawn"))
    out.push_back({"", "no object \"Plunger_Spawn\": add one where balls are served"});
}
PL_REGISTER_SCENE_CHECK(needsPlunger, checkNeedsPlunger);
}  // namespace

TEST_F(Scenes, ChecksAreLoggedWhenASceneBecomesActiveAndItStillRuns) {
  pl::test::LogCapture log;
  // The scene lacks Plunger_Spawn, so the check adds one issue. The issue is logged with the
  // scene's name in front and doesn't stop the scene from running.
  load(R"({"objects": [{"name": "Table"}]})", "CheckedOnLoad");
  EXPECT_TRUE(log.contains("scene CheckedOnLoad: no object \"Plunger_Spawn\""));
  frames(2);
  EXPECT_NE(scene().find("Table"), nullptr);
}

namespace pl::engine {
namespace {

// A service made during a frame (the interface's font atlas is made by the
// renderer's first draw) grows the service list while the frame walks it.
struct Counting final : EngineService {
  int frames = 0;
  void endFrame(Engine&) override { ++frames; }
};
// Adds eight services at a time in two phases of the frame, so that storage which moves when it
// grows would be likely to move in the middle of the walk.
struct MakesServices final : EngineService {
  void beginFrame(Engine& e) override {
    for (int i = 0; i < 8; ++i) e.emplaceService<Counting>();
  }
  void render(Engine& e, Scene&) override {
    for (int i = 0; i < 8; ++i) e.emplaceService<Counting>();
  }
};

TEST(Services, MadeDuringAFrameJoinItWithoutBreakingTheWalk) {
  Engine engine;
  engine.setScene(std::make_unique<Scene>(engine, "Empty"));
  engine.emplaceService<Counting>();
  engine.emplaceService<MakesServices>();
  engine.runFrame(0.016f);
  Counting* first = engine.service<Counting>();
  ASSERT_NE(first, nullptr);
  // One frame ran, so endFrame must have reached this service exactly once, however much the list
  // grew meanwhile.
  EXPECT_EQ(first->frames, 1);
}

}  // namespace
}  // namespace pl::engine
