// Texture and glTF assets: loaded through the asset registry, uploaded by
// the render service on first draw; broken files are load faults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/engine/scene_loader.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_service.h"
#include "platform/render/sprite_renderer.h"

namespace pl::render {
namespace {

// One triangle as a .gltf with its buffer embedded as a data URI.
constexpr const char* kTriangle = R"({
  "asset": {"version": "2.0"},
  "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "translation": [1, 0, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
  "buffers": [{"byteLength": 44,
    "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA="}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]
})";

// Writes good and broken asset files into a temporary directory and removes it afterwards. The
// process ID in the name keeps test processes running at the same time out of each other's files.
class RenderAssets : public ::testing::Test {
 protected:
  RenderAssets() : root_(std::filesystem::temp_directory_path() / ("pl_render_assets_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(root_);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before an engine reads it.
    std::ofstream(root_ / "tri.gltf") << kTriangle;
    std::ofstream(root_ / "broken.gltf") << "{ not json";
    std::ofstream(root_ / "broken.png") << "not an image";
    Image img;
    img.width = img.height = 2;
    // Two by two pixels at four bytes each make 16 bytes.
    img.pixels.assign(16, 200);
    EXPECT_TRUE(writePng((root_ / "t.png").string(), img));
  }
  ~RenderAssets() override { std::filesystem::remove_all(root_); }
  // Asset names in the scenes resolve against root_, and the null backend lets draws be counted
  // without a GPU.
  std::unique_ptr<engine::Engine> makeEngine() {
    engine::EngineConfig c;
    c.assetsRoot = root_;
    c.fixedFrameTime = 1.0f / 60;
    auto e = std::make_unique<engine::Engine>(c);
    e->emplaceService<RenderService>(std::make_unique<Renderer>(createNullBackend(64, 64)));
    return e;
  }
  std::filesystem::path root_;
};

TEST_F(RenderAssets, LoadedOnceAndUploadedOnFirstDraw) {
  auto engine = makeEngine();
  auto r = engine::loadSceneFromText(*engine, R"({"objects": [
    {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "tri.gltf", "texture": "t.png"}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "tri.gltf"}]},
    {"name": "S", "components": [{"type": "SpriteRenderer", "texture": "t.png"}]}]})", "t.json", "T");
  ASSERT_TRUE(r.ok()) << (r.faults.empty() ? "" : r.faults[0].text());
  auto* a = r.scene->find("A")->getComponent<MeshRenderer>();
  ASSERT_NE(a->mesh, nullptr);
  EXPECT_EQ(a->mesh, r.scene->find("B")->getComponent<MeshRenderer>()->mesh);  // one cached asset
  EXPECT_EQ(a->mesh->mesh.triangleCount(), 1u);
  // The triangle spans x from 0 to 1 in the file. The node's translation moves that to 1 to 2, and
  // mirroring turns it into -2 to -1, so the old maximum becomes the new minimum.
  EXPECT_NEAR(a->mesh->mesh.boundsMax.x, -1, 1e-6f);  // x mirrored into our axes, node offset applied
  EXPECT_NEAR(a->mesh->mesh.boundsMin.x, -2, 1e-6f);
  // The scene is moved into the engine here, so lookups through r.scene have to come before this
  // line.
  engine->setScene(std::move(r.scene));
  engine->runFrame();
  const RenderList& list = engine->service<RenderService>()->lastList();
  // A and B give one mesh draw each, while S goes to the separate sprite list.
  ASSERT_EQ(list.draws.size(), 2u);
  EXPECT_TRUE(list.draws[0].mesh);
  EXPECT_EQ(list.draws[0].mesh, list.draws[1].mesh);
  EXPECT_TRUE(list.draws[0].material->baseTexture);
  ASSERT_EQ(list.sprites.size(), 1u);
  // A mesh and a sprite that name the same image end up with the same texture ID, so the upload is
  // shared across component types.
  EXPECT_EQ(list.sprites[0].texture, list.draws[0].material->baseTexture);
  EXPECT_EQ(engine->service<RenderService>()->renderer().stats().meshesDrawn, 2u);
}

TEST_F(RenderAssets, UnreadableFilesAreFaultsNamingTheFile) {
  auto engine = makeEngine();
  // The last case names a valid PNG as a mesh: the file exists and is intact, but it cannot be
  // read as a model.
  for (const char* component : {R"({"type": "MeshRenderer", "mesh": "broken.gltf"})",
                                R"({"type": "MeshRenderer", "texture": "broken.png"})",
                                R"({"type": "MeshRenderer", "mesh": "t.png"})"}) {
    auto r = engine::loadSceneFromText(
        *engine, std::string(R"({"objects": [{"name": "X", "components": [)") + component + "]}]}", "t.json", "T");
    ASSERT_FALSE(r.ok()) << component;
    // The fault has to point into the scene text, at the first component of the first object,
    // followed by the field.
    EXPECT_NE(r.faults[0].text().find("/objects/0/components/0/"), std::string::npos) << r.faults[0].text();
  }
}

}  // namespace
}  // namespace pl::render
