// Scenes drawn by the GL backend on a headless EGL context: a lit lamp's
// emissive insert is measurably brighter than the dark one, and frames drawn
// one after another come out the same.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/gl_context.h"
#include "platform/render/light_component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_service.h"
#include "support/scene_fixture.h"

namespace pl::render {
namespace {

constexpr int kWidth = 160, kHeight = 120;

constexpr const char* kScene = R"({
  "settings": {"render": {"ambient": [0.05, 0.05, 0.05]}},
  "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 1.2, 0], "rotation": [90, 0, 0], "components": [
      {"type": "Camera", "fieldOfView": 50, "backgroundColor": [0, 0, 0, 1]}]},
    {"name": "Field", "components": [
      {"type": "MeshRenderer", "shape": "box", "size": [2, 0.05, 2], "color": [0.2, 0.2, 0.25]}]},
    {"name": "Lamp", "position": [0, 0.04, 0], "components": [
      {"type": "MeshRenderer", "shape": "cylinder", "radius": 0.15, "height": 0.02, "color": [0.3, 0.05, 0.02]},
      {"type": "Light", "lightType": "point", "range": 0.6, "color": [1, 0.3, 0.1], "intensity": 3}]}
  ]
})";

class HeadlessScreenshot : public test::SceneFixture {
 protected:
  static void SetUpTestSuite() {
    if (!context()) context() = createHeadlessContext(&contextError()).release();
  }
  // Kept for the whole process: closing it unloads the GL driver, whose own
  // small start-up allocations then show up as leaks of an unknown module.
  static GlContext*& context() {
    static GlContext* c = nullptr;
    return c;
  }
  static std::string& contextError() {
    static std::string e;
    return e;
  }
  // Mean brightness (0..255) of the centre square of the last frame.
  double centreBrightness(Renderer& r) {
    Image img;
    EXPECT_TRUE(r.readPixels(img));
    double sum = 0;
    int n = 0;
    for (int y = kHeight / 2 - 6; y < kHeight / 2 + 6; ++y)
      for (int x = kWidth / 2 - 6; x < kWidth / 2 + 6; ++x, ++n) {
        const uint8_t* p = img.at(x, y);
        sum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
      }
    return sum / n;
  }
};

TEST_F(HeadlessScreenshot, LitLampIsBrighterThanDark) {
  if (!context()) GTEST_SKIP() << "no headless EGL context on this machine: " << contextError();
  GlOptions options;
  options.samples = 1;
  auto backend = createGlBackend(*context(), kWidth, kHeight, options);
  ASSERT_NE(backend, nullptr);
  auto& service = engine_.emplaceService<RenderService>(std::make_unique<Renderer>(std::move(backend)));
  load(kScene);
  engine::Object& lamp = object("Lamp");
  lamp.getComponent<Light>()->setEnabled(false);
  frames(1);
  const double dark = centreBrightness(service.renderer());

  lamp.getComponent<MeshRenderer>()->material().setColor("_EmissionColor", Color{4, 1.2f, 0.4f, 1});
  lamp.getComponent<Light>()->setEnabled(true);
  frames(1);
  const double lit = centreBrightness(service.renderer());
  EXPECT_GT(service.renderer().stats().drawCalls, 0u);
  EXPECT_GT(lit, dark + 40) << "dark " << dark << ", lit " << lit;
}

// The LCD panel, the sprites and the overlay share one stream buffer. Frame
// after frame, a small upload (the panel) must not leave it too short for the
// sprites of the next frame: every frame reads back cleanly and the same.
TEST_F(HeadlessScreenshot, LcdAndSpritesDrawTheSameFrameAfterFrame) {
  if (!context()) GTEST_SKIP() << "no headless EGL context on this machine: " << contextError();
  GlOptions options;
  options.samples = 1;
  auto backend = createGlBackend(*context(), kWidth, kHeight, options);
  ASSERT_NE(backend, nullptr);
  Renderer renderer(std::move(backend));

  DotMatrix lcd(32, 8);
  lcd.drawTextCentered(0, "88");
  RenderList list;
  CameraView cam;
  cam.position = {0, 0, -3};
  list.cameras.push_back(cam);
  DotDisplayItem panel;
  panel.matrix = &lcd;
  panel.world = Mat4::translation({0, 0.6f, 0});
  panel.size = {2, 0.5f};
  list.dotDisplays.push_back(panel);
  for (int i = 0; i < 40; ++i) {
    SpriteItem s;
    s.world = Mat4::translation({-1.5f + 0.075f * static_cast<float>(i), -0.6f, 0});
    s.size = {0.05f, 0.3f};
    list.sprites.push_back(s);
  }

  std::vector<Image> frames(3);
  for (Image& img : frames) {
    renderer.render(list);
    ASSERT_TRUE(renderer.readPixels(img)) << "a GL error while drawing the frame";
  }
  EXPECT_EQ(frames[0].pixels, frames[1].pixels);
  EXPECT_EQ(frames[0].pixels, frames[2].pixels);
}

// Blended things draw back to front: sprites within one sorting order, and
// alpha-blended meshes among themselves. Two overlapping half-transparent
// quads (the near one listed first): the near one must end up on top.
TEST_F(HeadlessScreenshot, BlendedItemsDrawBackToFront) {
  if (!context()) GTEST_SKIP() << "no headless EGL context on this machine: " << contextError();
  GlOptions options;
  options.samples = 1;
  options.bloom = false;
  Renderer renderer(createGlBackend(*context(), kWidth, kHeight, options));
  const MeshId quad = renderer.createMesh(primitives::box({1, 1, 0.01f}));
  Material nearMat, farMat;
  nearMat.blend = farMat.blend = BlendMode::Alpha;
  nearMat.baseColor = {1, 0, 0, 0.8f};
  nearMat.emission = {1, 0, 0, 1};
  farMat.baseColor = {0, 0, 1, 0.8f};
  farMat.emission = {0, 0, 1, 1};
  struct Case {
    const char* what;
    bool meshes;
    int sortingOrder;
  };
  for (const Case& c : {Case{"sprites, order 0", false, 0}, Case{"sprites, order 1", false, 1},
                        Case{"sprites, order 5", false, 5}, Case{"sprites, order -3", false, -3},
                        Case{"alpha meshes", true, 0}}) {
    RenderList list;
    CameraView cam;
    cam.position = {0, 0, -3};
    cam.clearColor = {0, 0, 0, 1};
    list.cameras.push_back(cam);
    if (c.meshes) {
      DrawItem nearBox, farBox;
      nearBox.mesh = farBox.mesh = quad;
      nearBox.material = &nearMat;
      farBox.material = &farMat;
      farBox.world = Mat4::translation({0, 0, 1});
      list.draws = {nearBox, farBox};
    } else {
      SpriteItem nearRed, farBlue;
      nearRed.color = {1, 0, 0, 0.8f};
      farBlue.world = Mat4::translation({0, 0, 1});
      farBlue.color = {0, 0, 1, 0.8f};
      nearRed.sortingOrder = farBlue.sortingOrder = c.sortingOrder;
      list.sprites = {nearRed, farBlue};
    }
    renderer.render(list);
    Image img;
    ASSERT_TRUE(renderer.readPixels(img));
    const uint8_t* p = img.at(kWidth / 2, kHeight / 2);
    EXPECT_GT(p[0], p[2]) << c.what << ": the far one was drawn over the near one";
  }
}

}  // namespace
}  // namespace pl::render
