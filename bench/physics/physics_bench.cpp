// Step cost of a table-sized world: a tilted playfield, 64 static walls and
// posts, a triangle-mesh ramp, two flippers flipping, a motor-driven spinner
// flap and three balls in play, stepped at the table's 2 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "physics/physics_fixture.h"
#include "platform/physics/world.h"

namespace {

using namespace pl;
using namespace pl::physics;

using test::kStep;
constexpr float kBall = test::kBallRadius;

struct Table {
  World w;
  BodyId balls[3];
  JointId flippers[2];
  std::mt19937 rng{5};

  static Settings settings() {
    Settings s = test::tableSettings();
    // Playfield tilted 6.5° towards the player (+Z).
    s.gravity = Vec3{0, -9.81f * std::cos(0.113f), 9.81f * std::sin(0.113f)};
    return s;
  }

  static ColliderDesc box(Vec3 at, Vec3 he, float yaw = 0) {
    ColliderDesc d;
    d.halfExtents = he;
    d.center = at;
    d.rotation = Quat::angleAxis(yaw, {0, 1, 0});
    d.restitution = 0.5f;
    return d;
  }

  explicit Table(int extraStatics = 0) : w(settings()) {
    w.createCollider({}, box({0, -0.05f, 0}, {0.6f, 0.05f, 1.2f}));  // playfield
    w.createCollider({}, box({-0.6f, 0.05f, 0}, {0.01f, 0.05f, 1.2f}));
    w.createCollider({}, box({0.6f, 0.05f, 0}, {0.01f, 0.05f, 1.2f}));
    w.createCollider({}, box({0, 0.05f, -1.2f}, {0.6f, 0.05f, 0.01f}));
    int statics = 4;
    // Rails, guides and posts.
    for (int i = 0; i < 30; ++i) {
      const float x = -0.5f + 0.034f * static_cast<float>(i), z = -1.0f + 0.05f * static_cast<float>(i % 9);
      w.createCollider({}, box({x, 0.05f, z}, {0.04f, 0.05f, 0.003f}, 15.0f * static_cast<float>(i)));
      ColliderDesc post;
      post.shape = ShapeType::Cylinder;
      post.radius = 0.012f;
      post.height = 0.1f;
      post.center = {x + 0.01f, 0.05f, z + 0.5f};
      post.restitution = 0.6f;
      w.createCollider({}, post);
      statics += 2;
    }
    // A ramp: a triangle-mesh strip rising over the upper playfield.
    ColliderDesc ramp;
    ramp.shape = ShapeType::TriangleMesh;
    for (int i = 0; i <= 20; ++i) {
      const float t = static_cast<float>(i) / 20.0f;
      const float z = -1.1f + 0.6f * t, y = 0.15f * std::sin(t * 3.14159f);
      ramp.points.push_back({0.2f, y, z});
      ramp.points.push_back({0.35f, y, z});
    }
    for (std::uint32_t i = 0; i < 20; ++i) {
      const std::uint32_t a = 2 * i;
      ramp.indices.insert(ramp.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    w.createCollider({}, ramp);
    ++statics;
    // Extra statics spread over the playfield (studs, decoration colliders),
    // for the cost per static: load and step.
    std::uniform_real_distribution<float> ux(-0.55f, 0.55f), uz(-1.15f, 1.15f);
    for (int i = 0; i < extraStatics; ++i)
      w.createCollider({}, box({ux(rng), 0.2f + 0.001f * static_cast<float>(i % 50), uz(rng)}, {0.002f, 0.002f, 0.002f}));
    statics += extraStatics;
    benchmark::DoNotOptimize(statics);
    // Two flippers and a spinner flap.
    for (int side = 0; side < 2; ++side) {
      BodyDesc b;
      b.position = {side == 0 ? -0.25f : 0.25f, 0.001f, 0.9f};
      b.rotation = Quat::angleAxis(side == 0 ? -25.0f : 205.0f, {0, 1, 0});
      b.useGravity = false;
      BodyId body = w.createBody(b);
      w.createCollider(body, box({0.09f, 0.025f, 0}, {0.09f, 0.025f, 0.015f}));
      HingeDesc h;
      h.body = body;
      h.axis = {0, 1, 0};
      h.motor = {-1800, 100, false};
      h.spring = {2, 0.1f, 0};
      h.limits = {-50, 0};
      h.useSpring = h.useLimits = true;
      flippers[side] = w.createHinge(h);
    }
    BodyDesc flap;
    flap.position = {-0.3f, 0.12f, -0.4f};
    flap.useGravity = false;
    BodyId flapBody = w.createBody(flap);
    ColliderDesc plate = box({0, -0.05f, 0}, {0.05f, 0.05f, 0.002f});
    plate.layer = 10;
    w.createCollider(flapBody, plate);
    HingeDesc sh;
    sh.body = flapBody;
    sh.axis = {1, 0, 0};
    sh.motor = {900, 1, true};
    sh.useMotor = true;
    w.createHinge(sh);
    w.setLayerCollision(0, 10, false);
    for (int i = 0; i < 3; ++i) {
      BodyDesc b;
      b.position = {-0.2f + 0.2f * static_cast<float>(i), kBall, 0.2f};
      b.mass = 0.08f;
      b.continuous = true;
      balls[i] = w.createBody(b);
      ColliderDesc s;
      s.shape = ShapeType::Sphere;
      s.radius = kBall;
      s.restitution = 0.5f;
      s.friction = 0.3f;
      w.createCollider(balls[i], s);
    }
  }

  // Keeps the balls in play: a ball that drains or stops is served again.
  void serve(int step) {
    std::uniform_real_distribution<float> u(-1, 1);
    for (BodyId b : balls) {
      const Vec3 p = w.position(b);
      if (p.z > 1.1f || p.y < -0.2f || std::fabs(p.x) > 0.65f || step % 2000 == 0) {
        w.teleport(b, {0.4f * u(rng), kBall, 0.5f}, {});
        w.setVelocity(b, {u(rng) * 8, 0, -15 - 10 * std::fabs(u(rng))});
      }
    }
    const bool up = (step / 150) % 2 == 0;
    w.setUseMotor(flippers[0], up);
    w.setUseMotor(flippers[1], !up);
  }
};

void BM_TableStep(benchmark::State& state) {
  Table t;
  int step = 0;
  for (int i = 0; i < 500; ++i) t.serve(step++), t.w.step(kStep);
  for (auto _ : state) {
    t.serve(step++);
    t.w.step(kStep);
    benchmark::DoNotOptimize(t.w.contactEvents().data());
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TableStep)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// Step cost against the number of static colliders (a static costs nothing
// per step once it is in the static tree; only the ball's neighbourhood is
// visited).
void BM_TableStepWithStatics(benchmark::State& state) {
  Table t(static_cast<int>(state.range(0)));
  int step = 0;
  for (int i = 0; i < 500; ++i) t.serve(step++), t.w.step(kStep);
  for (auto _ : state) {
    t.serve(step++);
    t.w.step(kStep);
    benchmark::DoNotOptimize(t.w.contactEvents().data());
  }
}
BENCHMARK(BM_TableStepWithStatics)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Building the world with that many statics (the first step builds the tree).
void BM_LoadStatics(benchmark::State& state) {
  for (auto _ : state) {
    Table t(static_cast<int>(state.range(0)));
    t.w.step(kStep);
    benchmark::DoNotOptimize(t.w.contactEvents().data());
  }
}
BENCHMARK(BM_LoadStatics)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Raycast(benchmark::State& state) {
  Table t;
  RayHit hit;
  for (auto _ : state) benchmark::DoNotOptimize(t.w.raycast({0, 1, 0.5f}, {0, -1, -0.3f}, 10, hit));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
