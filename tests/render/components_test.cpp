// Render components gathered into the frame's list with the null backend.
#include <gtest/gtest.h>

#include "platform/engine/scene_checks.h"
#include "platform/render/camera_component.h"
#include "platform/render/light_component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_service.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "support/scene_fixture.h"

namespace pl::render {
namespace {

// A scene with one of each render component. Three meshes are visible: Lamp, Post and Post2.
// Hidden is inactive itself, while Child is active but sits under an inactive parent. Post and
// Post2 have equal sizes to test mesh sharing, and differ in layer.
constexpr const char* kScene = R"({
  "settings": {"render": {"ambient": [0.2, 0.1, 0.05], "exposure": 1.5, "bloomIntensity": 0.3}},
  "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 5, -10], "components": [
      {"type": "Camera", "fieldOfView": 40, "clearMode": "depth"}]},
    {"name": "Sun", "rotation": [50, 0, 0], "components": [
      {"type": "Light", "lightType": "directional", "shadows": true}]},
    {"name": "Lamp", "position": [1, 0, 2], "components": [
      {"type": "MeshRenderer", "shape": "cylinder", "radius": 0.1, "height": 0.02,
       "emissionColor": [0, 0, 0], "color": "#FF8000FF"},
      {"type": "Light", "lightType": "point", "range": 0.5, "color": [1, 0.5, 0]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer", "shape": "sphere"}]},
    {"name": "Parent", "active": false, "children": [
      {"name": "Child", "components": [{"type": "MeshRenderer", "shape": "box"}]}]},
    {"name": "Post", "layer": 3, "components": [{"type": "MeshRenderer", "shape": "box", "size": [0.1, 0.5, 0.1]}]},
    {"name": "Post2", "components": [{"type": "MeshRenderer", "shape": "box", "size": [0.1, 0.5, 0.1]}]},
    {"name": "Insert", "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0.5], "blend": "additive",
       "sortingOrder": 2}]},
    {"name": "Ball", "components": [{"type": "TrailRenderer", "time": 1, "minVertexDistance": 0.01}]}
  ]
})";

class RenderComponents : public test::SceneFixture {
 protected:
  RenderComponents() {
    service_ = &engine_.emplaceService<RenderService>(std::make_unique<Renderer>(createNullBackend(640, 480)));
  }
  // The list belongs to the last frame run, so a change to the scene shows here only after another
  // frames() call.
  const RenderList& list() const { return service_->lastList(); }
  // Finds an object's draw by the address of its renderer's own material. The mesh would not do,
  // since Post and Post2 share one. Returns null when the object was not drawn; the object must
  // exist and have a MeshRenderer, because neither is checked.
  const DrawItem* drawOf(std::string_view name) {
    const Material* m = &object(name).getComponent<MeshRenderer>()->material();
    for (const DrawItem& d : list().draws)
      if (d.material == m) return &d;
    return nullptr;
  }
  // Points at the service held by engine_; the fixture does not own it.
  RenderService* service_;
};

TEST_F(RenderComponents, GathersActiveComponentsAndFollowsTheirState) {
  load(kScene);
  frames(1);
  // Cameras, lights, meshes of active objects only; settings into the environment.
  ASSERT_EQ(list().cameras.size(), 1u);
  EXPECT_EQ(list().cameras[0].fieldOfView, 40);
  EXPECT_EQ(list().cameras[0].clear, ClearMode::DepthOnly);
  EXPECT_EQ(list().lights.size(), 2u);
  EXPECT_EQ(list().draws.size(), 3u);
  EXPECT_EQ(drawOf("Hidden"), nullptr);
  EXPECT_EQ(drawOf("Child"), nullptr);
  EXPECT_FLOAT_EQ(list().environment.ambient.g, 0.1f);
  EXPECT_FLOAT_EQ(list().environment.exposure, 1.5f);
  EXPECT_EQ(service_->renderer().stats().meshesDrawn, 3u);

  // Equal primitives share one uploaded mesh; the layer becomes the layer bit.
  ASSERT_NE(drawOf("Post"), nullptr);
  EXPECT_EQ(drawOf("Post")->mesh, drawOf("Post2")->mesh);
  // Layer 3 becomes the mask 1 << 3, which is 8, not the number 3.
  EXPECT_EQ(drawOf("Post")->layer, 1u << 3);
  EXPECT_NE(drawOf("Post")->mesh, drawOf("Lamp")->mesh);

  // The light's direction follows the object's forward axis; the point light sits at its object.
  const LightSource& sun = list().lights[0];
  EXPECT_EQ(sun.type, LightType::Directional);
  EXPECT_TRUE(sun.castShadows);
  // Turning 50° about x tips the forward axis downwards, so its y is -sin(50°), about -0.766.
  EXPECT_NEAR(sun.direction.y, -std::sin(50 * kDegToRad), 1e-5f);
  EXPECT_NEAR(list().lights[1].position.z, 2, 1e-6f);

  // Sprites carry colour with alpha, blend and order.
  ASSERT_EQ(list().sprites.size(), 1u);
  EXPECT_FLOAT_EQ(list().sprites[0].color.a, 0.5f);
  EXPECT_EQ(list().sprites[0].blend, BlendMode::Additive);
  EXPECT_EQ(list().sprites[0].sortingOrder, 2);

  // Run-time changes: the emission colour of one renderer's instance, a
  // disabled light, activated and deactivated objects, sprite alpha.
  auto* lamp = object("Lamp").getComponent<MeshRenderer>();
  // The green byte of #FF8000FF is 0x80, which is 128 of 255, about 0.502.
  EXPECT_FLOAT_EQ(lamp->material().getColor("_Color").g, 128.0f / 255.0f);
  lamp->material().setColor("_EmissionColor", Color{4, 2, 0, 1});
  object("Lamp").getComponent<Light>()->setEnabled(false);
  // Switching the parent on is enough to make Child appear, as Child was never inactive itself.
  object("Parent").setActive(true);
  object("Post2").setActive(false);
  object("Insert").getComponent<SpriteRenderer>()->setAlpha(0.25f);
  frames(1);
  ASSERT_NE(drawOf("Lamp"), nullptr);
  EXPECT_FLOAT_EQ(drawOf("Lamp")->material->emission.r, 4);
  // Post keeps its black emission, which shows that the colour set on Lamp changed one renderer's
  // material and not a shared one.
  EXPECT_FLOAT_EQ(drawOf("Post")->material->emission.r, 0);
  EXPECT_EQ(list().lights.size(), 1u);
  EXPECT_NE(drawOf("Child"), nullptr);
  EXPECT_EQ(drawOf("Post2"), nullptr);
  EXPECT_FLOAT_EQ(list().sprites[0].color.a, 0.25f);
  object("Lamp").getComponent<Light>()->setEnabled(true);
  frames(1);
  EXPECT_EQ(list().lights.size(), 2u);
}

TEST_F(RenderComponents, TrailFollowsItsObjectAndClears) {
  load(kScene);
  engine::Object& ball = object("Ball");
  for (int i = 0; i < 10; ++i) {
    // A step of 0.05 is five times the minVertexDistance of 0.01, so the ball moves far enough in
    // each frame for a new point.
    ball.transform().setPosition({0, 0, 0.05f * static_cast<float>(i)});
    frames(1);
  }
  auto* trail = ball.getComponent<TrailRenderer>();
  EXPECT_GE(trail->trail().size(), 9u);
  ASSERT_EQ(list().trails.size(), 1u);
  // The list refers to the component's own trail rather than a copy, so the entry is usable only
  // while that component lives.
  EXPECT_EQ(list().trails[0].trail, &trail->trail());
  trail->clear();
  // The ball stands still during this frame, so the cleared trail has no length to draw and is
  // left out of the list.
  frames(1);
  EXPECT_TRUE(list().trails.empty());
}

// A ball slower than minVertexDistance per frame still leaves a ribbon that
// follows its path: a new point about every minVertexDistance, not one head
// point dragged along until the one before it expires.
TEST_F(RenderComponents, SlowBallLeavesARibbonAlongItsPath) {
  load(kScene);  // the ball's trail: time 1 s, minVertexDistance 0.01
  engine::Object& ball = object("Ball");
  // Half a circle of radius 0.05 in 40 frames: about 0.004 per frame.
  for (int i = 0; i <= 40; ++i) {
    const float a = kPi * static_cast<float>(i) / 40.0f;
    ball.transform().setPosition({0.05f * std::cos(a), 0, 0.05f * std::sin(a)});
    frames(1);
  }
  const Trail& trail = ball.getComponent<TrailRenderer>()->trail();
  // The arc is about 0.157 long: some fifteen points, each on the circle.
  EXPECT_GE(trail.size(), 10u);
  // The circle is centred on the origin with y at 0, so the length of (x, z) should be 0.05, give
  // or take 0.001. A point that cut across the arc would come out shorter.
  for (size_t i = 0; i < trail.size(); ++i) {
    const Vec3 p = trail.at(i).position;
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 0.05f, 1e-3f) << "point " << i << " is off the ball's path";
  }
}

TEST_F(RenderComponents, MainCameraPrefersTheTagThenTheFirstEnabled) {
  load(R"({"objects": [
    {"name": "A", "components": [{"type": "Camera"}]},
    {"name": "B", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
  // B comes second in the scene, so choosing it shows that the tag outweighs the order.
  EXPECT_EQ(Camera::main(scene()), object("B").getComponent<Camera>());
  object("B").getComponent<Camera>()->setEnabled(false);
  EXPECT_EQ(Camera::main(scene()), object("A").getComponent<Camera>());
  object("A").setActive(false);
  // With B disabled and A inactive the answer is null, so callers have to expect that there may be
  // no main camera.
  EXPECT_EQ(Camera::main(scene()), nullptr);
}

TEST_F(RenderComponents, BadNamesAndMissingAssetsAreLoadFaults) {
  struct Case {
    const char* component;
    const char* expected;
  };
  // For a wrong name, the fault text has to offer a valid one: "cube" must produce a message
  // containing "box". For a missing asset it has to contain the path that was asked for.
  const Case cases[] = {
      {R"({"type": "MeshRenderer", "shape": "cube"})", "\"box\""},
      {R"({"type": "Light", "lightType": "area"})", "\"spot\""},
      {R"({"type": "Camera", "projection": "fisheye"})", "\"orthographic\""},
      {R"({"type": "SpriteRenderer", "blend": "multiply"})", "\"additive\""},
      {R"({"type": "SpriteRenderer", "texture": "textures/none.png"})", "textures/none.png"},
      {R"({"type": "MeshRenderer", "mesh": "models/none.glb"})", "models/none.glb"},
  };
  for (const Case& c : cases) {
    auto faults = faultsOf(std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}");
    // Stops before faults[0] is read, which would be out of bounds on an empty list.
    ASSERT_FALSE(faults.empty()) << c.component;
    EXPECT_NE(faults[0].text().find(c.expected), std::string::npos) << faults[0].text();
  }
}

TEST_F(RenderComponents, PathShapesNeedTwoPointsAndRebuildOnRequest) {
  test::LogCapture log;
  load(R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera"}]},
    {"name": "Guide", "components": [{"type": "MeshRenderer", "shape": "rail", "path": [[0, 0, 0]]}]}]})");
  frames(1);
  EXPECT_TRUE(log.contains("Guide: MeshRenderer shape \"rail\" needs a path of at least two points"));
  // A path that is too short is reported and the object is skipped; the frame itself still runs.
  EXPECT_EQ(drawOf("Guide"), nullptr);
  auto* rail = object("Guide").getComponent<MeshRenderer>();
  rail->path = {{0, 0, 0}, {0, 0, 1}, {0.5f, 0, 2}};
  frames(1);
  ASSERT_NE(drawOf("Guide"), nullptr);  // drawn once the path is usable
  const MeshId first = drawOf("Guide")->mesh;
  EXPECT_TRUE(first);
  // Changing the path alone is not noticed. The same mesh ID is drawn until rebuildMesh() is
  // called, and the frame after that brings a new one.
  rail->path.push_back({1, 0, 3});
  frames(1);
  EXPECT_EQ(drawOf("Guide")->mesh, first);  // a built mesh stays until rebuildMesh()
  rail->rebuildMesh();
  frames(1);
  EXPECT_NE(drawOf("Guide")->mesh, first);
}

// A round primitive with a huge segment count (65,536 asked two billion
// vertices of a sphere) is a scene fault, and is built with the most
// segments there are.
TEST_F(RenderComponents, SegmentCountsPastTheLimitAreAFaultAndAreCut) {
  test::LogCapture log;
  load(R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera"}]},
    {"name": "Ball", "components": [{"type": "MeshRenderer", "shape": "sphere", "segments": 65536}]},
    {"name": "Post", "components": [{"type": "MeshRenderer", "shape": "cylinder", "segments": 256}]}]})");
  frames(1);
  EXPECT_TRUE(log.contains("Ball: MeshRenderer.segments is 65536; at most 256 are built"));
  std::string issues;
  // Joins the messages into one string, so that the presence of Ball and the absence of Post can
  // both be searched for.
  for (const auto& i : engine::SceneChecks::global().run(scene())) issues += i.object + ": " + i.message + "\n";
  EXPECT_NE(issues.find("Ball: MeshRenderer.segments is 65536"), std::string::npos) << issues;
  EXPECT_EQ(issues.find("Post:"), std::string::npos) << "the limit itself is allowed";
  // The field still holds 65536 at this point. Building again with the field set to the limit has
  // to give the same vertex count, which shows that the first build was cut to kMaxSegments.
  const MeshData cut = object("Ball").getComponent<MeshRenderer>()->buildPrimitive();
  object("Ball").getComponent<MeshRenderer>()->segments = MeshRenderer::kMaxSegments;
  EXPECT_EQ(cut.vertices.size(), object("Ball").getComponent<MeshRenderer>()->buildPrimitive().vertices.size());
  EXPECT_NE(drawOf("Ball"), nullptr);
}

// applyMaterialFields() copies every material field again, the texture
// included: a texture taken away draws white, a new one is uploaded.
TEST_F(RenderComponents, ApplyMaterialFieldsCopiesTheTextureToo) {
  load(R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera"}]},
    {"name": "Field", "components": [{"type": "MeshRenderer", "texture": "textures/comet_playfield.png"}]}]})");
  frames(1);
  auto* field = object("Field").getComponent<MeshRenderer>();
  // Kept as a copy, because the material's own ID is replaced further down and the two are
  // compared at the end.
  const TextureId first = field->material().baseTexture;
  EXPECT_TRUE(first);
  field->texture = {};
  // The field and the material are separate: assigning the field needs this call to reach the
  // material, and the frame after it lets the renderer act on the change.
  field->applyMaterialFields();
  frames(1);
  EXPECT_FALSE(field->material().baseTexture) << "the removed texture is still drawn";
  std::string error;
  // load() reports failure through an empty result and the error text, so the result is checked
  // before it is applied.
  field->texture = engine_.assets().load<Texture>("textures/insert_arrow_on.png", error);
  ASSERT_TRUE(field->texture) << error;
  field->applyMaterialFields();
  frames(1);
  EXPECT_TRUE(field->material().baseTexture);
  EXPECT_NE(field->material().baseTexture, first);
}

TEST_F(RenderComponents, SceneWithoutCameraSaysSo) {
  test::LogCapture log;
  // The second argument names the scene, and that name has to turn up in the logged message.
  load(R"({"objects": [{"name": "Box", "components": [{"type": "MeshRenderer"}]}]})", "NoCam");
  frames(2);
  EXPECT_TRUE(log.contains("scene NoCam: no enabled Camera"));
}

}  // namespace
}  // namespace pl::render
