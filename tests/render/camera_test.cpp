// Camera component helpers: viewport point → world point, screen pixel →
// ray, and back, at the render service's frame size.
#include <gtest/gtest.h>

#include "platform/render/camera_component.h"
#include "platform/render/render_service.h"
#include "support/scene_fixture.h"

namespace pl::render {
namespace {

class CameraHelpers : public test::SceneFixture {
 protected:
  CameraHelpers() {
    engine_.emplaceService<RenderService>(std::make_unique<Renderer>(createNullBackend(800, 600)));
  }
  Camera& camera(const std::string& fields, Vec3 position = {1, 2, -3}, Vec3 euler = {20, 10, 0}) {
    char json[512];
    std::snprintf(json, sizeof json,
                  R"({"objects": [{"name": "Cam", "position": [%g, %g, %g], "rotation": [%g, %g, %g],
                      "components": [{"type": "Camera" %s}]}]})",
                  double(position.x), double(position.y), double(position.z), double(euler.x), double(euler.y),
                  double(euler.z), fields.c_str());
    load(json);
    return *object("Cam").getComponent<Camera>();
  }
};

void expectNear(Vec3 a, Vec3 b, float eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST_F(CameraHelpers, CentreOfTheViewLiesOnTheForwardAxis) {
  for (const char* fields : {"", R"(, "projection": "orthographic", "orthographicSize": 2)"}) {
    Camera& cam = camera(fields);
    const Vec3 pos = cam.transform().position(), fwd = cam.transform().forward();
    expectNear(cam.viewportToWorldPoint({0.5f, 0.5f, 4}), pos + fwd * 4, 1e-4f, fields);
    Ray ray = cam.screenPointToRay({400, 300});
    expectNear(ray.direction, fwd, 1e-4f, fields);
    expectNear(ray.origin, pos + fwd * cam.nearClip, 1e-4f, fields);
  }
}

TEST_F(CameraHelpers, PerspectiveEdgesFollowTheFieldOfViewAndAspect) {
  Camera& cam = camera(R"(, "fieldOfView": 90)", {0, 0, 0}, {0, 0, 0});
  // Vertical half-angle 45°: the top edge at distance 1 is 1 up; 800×600 makes the right edge 4/3.
  expectNear(cam.viewportToWorldPoint({0.5f, 1, 1}), {0, 1, 1}, 1e-4f, "top");
  expectNear(cam.viewportToWorldPoint({1, 0.5f, 1}), {4.0f / 3, 0, 1}, 1e-4f, "right");
  Ray corner = cam.screenPointToRay({0, 0});
  expectNear(corner.direction, Vec3{-4.0f / 3, -1, 1}.normalized(), 1e-4f, "bottom-left ray");
}

TEST_F(CameraHelpers, ScreenPointsAndRaysRoundTrip) {
  for (const char* fields : {"", R"(, "projection": "orthographic")",
                             R"(, "viewportRect": [0.5, 0, 0.5, 1], "fieldOfView": 35)"}) {
    Camera& cam = camera(fields);
    for (Vec3 world : {Vec3{0.3f, 1.5f, 2}, Vec3{-2, 0, 5}, Vec3{1, 2, 0}}) {
      Vec3 screen = cam.worldToScreenPoint(world);
      Ray ray = cam.screenPointToRay({screen.x, screen.y});
      // The ray through the point's pixel passes through the point.
      const float along = dot(world - ray.origin, ray.direction);
      expectNear(ray.pointAt(along), world, 2e-3f, fields);
      EXPECT_NEAR(screen.z, dot(world - cam.transform().position(), cam.transform().forward()), 1e-4f);
    }
    // Viewport point → world → screen gives the viewport's pixel back.
    const Vec4 r = cam.viewportRect;
    Vec3 back = cam.worldToScreenPoint(cam.viewportToWorldPoint({0.25f, 0.75f, 6}));
    EXPECT_NEAR(back.x, (r.x + 0.25f * r.z) * 800, 1e-2f) << fields;
    EXPECT_NEAR(back.y, (r.y + 0.75f * r.w) * 600, 1e-2f) << fields;
    EXPECT_NEAR(back.z, 6, 1e-4f) << fields;
  }
}

TEST_F(CameraHelpers, FollowTheRendererSizeAfterAResize) {
  Camera& cam = camera("", {0, 0, 0}, {0, 0, 0});
  rendererOf(engine_)->resize(400, 800);
  Ray centre = cam.screenPointToRay({200, 400});
  expectNear(centre.direction, {0, 0, 1}, 1e-5f, "centre of the resized frame");
}

// A portrait screen narrower than `minAspect` keeps that aspect's width in
// view (the height grows instead); wider screens are left alone. The round
// trip through a pixel holds with the widened view.
TEST_F(CameraHelpers, NarrowScreensKeepTheWidthOfTheMinimumAspect) {
  for (const char* fields : {R"(, "fieldOfView": 90, "minAspect": 1)",
                             R"(, "projection": "orthographic", "orthographicSize": 1, "minAspect": 1)"}) {
    Camera& cam = camera(fields, {0, 0, 0}, {0, 0, 0});
    // 800 × 600 is wider than 1: unchanged.
    expectNear(cam.viewportToWorldPoint({1, 1, 1}), {4.0f / 3, 1, 1}, 1e-4f, fields);
    // 400 × 800 is half as wide: the right edge stays where aspect 1 puts it, the top doubles.
    rendererOf(engine_)->resize(400, 800);
    expectNear(cam.viewportToWorldPoint({1, 1, 1}), {1, 2, 1}, 1e-4f, fields);
    const Vec3 world{0.4f, -1.1f, 1.5f};
    const Vec3 screen = cam.worldToScreenPoint(world);
    const Ray ray = cam.screenPointToRay({screen.x, screen.y});
    expectNear(ray.pointAt(dot(world - ray.origin, ray.direction)), world, 2e-3f, fields);
    rendererOf(engine_)->resize(800, 600);
  }
}

}  // namespace
}  // namespace pl::render
