// ParticleSystem: play state, emission, bursts, limits, spaces and determinism.

#include "anim_fixture.h"
#include "platform/anim/particle_system.h"
#include "platform/render/render_list.h"
#include "platform/render/render_passes.h"

namespace pl::test {
namespace {

// Builds one particle effect from JSON fields, runs it for whole frames of 1/60 s and reads it
// back as a particle count or as the billboards it draws. Rates, lifetimes and frame counts are
// picked so that the expected numbers can be worked out by hand. Most tests change the effect
// between stretches of frames and check that its state and its particles agree.
class ParticlesTest : public AnimFixture {
 protected:
  // The fields are JSON members without braces, pasted after the component's type. Each call loads
  // a scene anew, so a test takes a new reference from it.
  anim::ParticleSystem& spawn(const std::string& fields) {
    load(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem")" +
         (fields.empty() ? "" : ", " + fields) + "}]}]}");
    return *object("Fx").getComponent<anim::ParticleSystem>();
  }
  // Draws into an empty list and returns the billboards by value, so an earlier result stays as it
  // was while the effect runs on.
  std::vector<render::Billboard> drawn(const anim::ParticleSystem& p) {
    render::RenderList list;
    p.draw(list);
    return list.billboards;
  }
};

TEST_F(ParticlesTest, PauseFreezesResumeContinuesStopLetsParticlesDie) {
  // At 60 per second each frame adds one particle, so until the first one dies the count equals
  // the frames played.
  auto& p = spawn(R"("rate": 60, "lifetime": 1, "startSpeed": 2)");
  frames(30);
  EXPECT_TRUE(p.isPlaying());
  EXPECT_EQ(p.particleCount(), 30u);

  p.pause();
  EXPECT_TRUE(p.isPaused());
  EXPECT_FALSE(p.isPlaying());
  const auto before = drawn(p);
  // A whole lifetime passes here; if ages ran on during the pause, the 30 particles would be gone.
  frames(60);
  const auto after = drawn(p);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].position, before[i].position);

  p.resume();
  EXPECT_TRUE(p.isPlaying());
  frames(30);
  EXPECT_EQ(p.particleCount(), 60u);  // one second of 60 per second

  p.stop();
  EXPECT_FALSE(p.isPlaying());
  EXPECT_FALSE(p.isPaused());
  frames(30);
  EXPECT_GT(p.particleCount(), 0u);  // the live ones play out their life
  EXPECT_LT(p.particleCount(), 60u);
  // With the 30 frames before, 61 have passed since the stop, one more than a lifetime, so even
  // the youngest particle is dead.
  frames(31);
  EXPECT_EQ(p.particleCount(), 0u);

  p.pause();  // pausing a stopped effect changes nothing
  EXPECT_FALSE(p.isPaused());
  p.play();
  frames(10);
  EXPECT_EQ(p.particleCount(), 10u);
}

TEST_F(ParticlesTest, EmissionSwitchStopsNewParticlesOnly) {
  // The 2 s lifetime outlasts the test's 60 frames, so no particle dies and the count shows
  // emission alone. The 20 frames switched off are not made up for later: 20 + 20 = 40.
  auto& p = spawn(R"("rate": 60, "lifetime": 2)");
  frames(20);
  p.setEmission(false);
  EXPECT_FALSE(p.emissionEnabled());
  frames(20);
  EXPECT_EQ(p.particleCount(), 20u);
  EXPECT_TRUE(p.isPlaying());
  p.setEmission(true);
  frames(20);
  EXPECT_EQ(p.particleCount(), 40u);
}

TEST_F(ParticlesTest, BurstsFireOncePerCycleAlsoInALongFrame) {
  // With no steady rate and a lifetime of 100 s, only bursts change the count.
  auto& p = spawn(R"("rate": 0, "lifetime": 100, "maxParticles": 1000, "duration": 1,
                     "bursts": [{"time": 0, "count": 5}, {"time": 0.5, "count": 3}])");
  frames(1);
  EXPECT_EQ(p.particleCount(), 5u);
  // Frame 31 is at about 0.52 s, just past the second burst: 5 + 3 = 8.
  frames(30);
  EXPECT_EQ(p.particleCount(), 8u);
  p.restart();
  EXPECT_EQ(p.particleCount(), 0u);
  p.advance(3.25f);  // cycles 0..3 start, three half-way points passed
  EXPECT_EQ(p.particleCount(), 4u * 5u + 3u * 3u);
}

TEST_F(ParticlesTest, OneShotStopsWhenItsLastParticleDies) {
  auto& p = spawn(R"("looping": false, "duration": 0.25, "rate": 40, "lifetime": 0.5)");
  frames(30);  // 0.5 s: emission ended at 0.25 s after 10 particles, none is 0.5 s old yet
  EXPECT_EQ(p.particleCount(), 10u);
  // Emission is over, but live particles keep the effect playing.
  EXPECT_TRUE(p.isPlaying());
  frames(30);
  EXPECT_EQ(p.particleCount(), 0u);
  EXPECT_FALSE(p.isPlaying());
  p.play();
  EXPECT_TRUE(p.isPlaying());
}

TEST_F(ParticlesTest, UnsafeSettingsStayBounded) {
  struct Case {
    const char* fields;
    // An upper bound, not the expected count.
    std::size_t most;
  };
  const Case cases[] = {
      {R"("rate": 1e12, "maxParticles": 50)", 50},
      {R"("rate": 100, "maxParticles": -5)", 0},
      {R"("rate": 100, "lifetime": 0)", 0},
      {R"("rate": 100, "lifetime": -1)", 0},
      {R"("rate": -100)", 0},
      {R"("rate": 0, "duration": 0, "bursts": [{"time": 0, "count": 7}], "lifetime": 10)", 7},
      // A cycle far shorter than a frame: at most 1000 cycles' bursts per frame.
      {R"("rate": 0, "duration": 1e-9, "bursts": [{"time": 0, "count": 1}], "lifetime": 10, "maxParticles": 100000)",
       20 * 1001},
      {R"("rate": 0, "bursts": [{"time": 0, "count": -3}])", 0},
      {R"("rate": 30, "spreadAngle": 720, "direction": [0, 0, 0])", 200},
      {R"("maxParticles": 2000000000, "rate": 10)", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    auto& p = spawn(c.fields);
    frames(20);
    EXPECT_LE(p.particleCount(), c.most);
    // A direction of [0, 0, 0] has no length to divide by, so careless normalising would show up
    // here as NaN.
    for (const auto& b : drawn(p)) EXPECT_TRUE(std::isfinite(b.position.x) && std::isfinite(b.size));
  }
}

TEST_F(ParticlesTest, WorldParticlesStayBehindLocalOnesFollowTheObject) {
  for (bool world : {true, false}) {
    SCOPED_TRACE(world ? "world" : "local");
    // One particle with no speed: any change in its position can come only from the object's move.
    auto& p = spawn(std::string(R"("rate": 0, "startSpeed": 0, "lifetime": 10, "bursts": [{"time": 0, "count": 1}], "worldSpace": )") +
                    (world ? "true" : "false"));
    frames(1);
    object("Fx").transform().setPosition({5, 0, 0});
    frames(1);
    ASSERT_EQ(drawn(p).size(), 1u);
    EXPECT_NEAR(drawn(p)[0].position.x, world ? 0.0f : 5.0f, 1e-5f);
  }
}

TEST_F(ParticlesTest, GravityBendsTheFlightAndSizeAndColourFollowTheAge) {
  // After 1 s of a 2 s life the particle is halfway: size 0.2 to 0 gives 0.1, green 1 to 0 gives
  // 0.5. The duration of 10 keeps the burst from firing again.
  auto& p = spawn(R"("rate": 0, "startSpeed": 1, "spreadAngle": 0, "direction": [1, 0, 0], "gravity": [0, -10, 0],
                     "lifetime": 2, "duration": 10, "startSize": 0.2, "endSize": 0, "startColor": [1, 1, 1, 1], "endColor": [1, 0, 0, 0],
                     "bursts": [{"time": 0, "count": 1}])");
  frames(60);  // one second of flight: x = 1, y = −5 (about, with frame steps)
  auto b = drawn(p);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(b[0].position.x, 1.0f, 1e-3f);
  EXPECT_NEAR(b[0].position.y, -5.0f, 0.1f);
  EXPECT_NEAR(b[0].size, 0.1f, 1e-3f);
  EXPECT_NEAR(b[0].color.g, 0.5f, 1e-3f);
  // The fields set no blend mode, so this is the default.
  EXPECT_EQ(b[0].blend, render::BlendMode::Additive);
}

TEST_F(ParticlesTest, SameSeedSameParticles) {
  auto run = [&] {
    // Both runs share the engine's generator; without a new seed the second would carry on where
    // the first stopped.
    engine_->random().setSeed(77);
    auto& p = spawn(R"("rate": 50, "spreadAngle": 60, "startSpeed": 3, "gravity": [0, -1, 0])");
    frames(40);
    return drawn(p);
  };
  auto a = run();
  auto b = run();
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  bool spread = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    spread = spread || a[i].position.x != a[0].position.x;
  }
  // Equal runs would prove little if all particles sat at one x.
  EXPECT_TRUE(spread);
}

TEST_F(ParticlesTest, TheRenderPassDrawsTheParticlesAndSwitchingOffClearsThem) {
  auto& p = spawn(R"("rate": 60)");
  frames(10);
  EXPECT_EQ(p.particleCount(), 10u);
  // Goes through the registered passes instead of calling draw(), so it also fails if the
  // particles' pass is not registered.
  auto passBillboards = [&] {
    render::RenderList list;
    for (const auto& e : render::RenderPasses::all()) e.pass({scene(), 64, 64}, list);
    return list.billboards.size();
  };
  EXPECT_EQ(passBillboards(), 10u);
  p.setEnabled(false);
  // No frame runs in between: switching off must take effect at once.
  EXPECT_EQ(passBillboards(), 0u);
  p.setEnabled(true);
  frames(10);
  EXPECT_EQ(p.particleCount(), 10u);  // disabling cleared the old ones
  object("Fx").setActive(false);
  EXPECT_EQ(p.particleCount(), 0u);
  frames(10);
  EXPECT_EQ(p.particleCount(), 0u);
  object("Fx").setActive(true);
  frames(10);
  EXPECT_EQ(p.particleCount(), 10u);
}

}  // namespace
}  // namespace pl::test
