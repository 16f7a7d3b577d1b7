/*
 * Turns the components registered with a scene into draw items, and reads the scene's render
 * settings once, when the system is made. Gathering resolves each component's mesh and texture
 * through the render service the first time, then stores the ids on the component, so later frames
 * only copy fields. Items point at materials and trails inside the components, so a list must not
 * be used after those are gone.
 */
#include "platform/render/render_system.h"

#include <string>

#include "platform/engine/fields.h"
#include "platform/engine/log.h"
#include "platform/render/camera_component.h"
#include "platform/render/light_component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_service.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"

namespace pl::render {

namespace {

// Settings values are read outside the scene loader: faults become log lines.
class SettingsContext final : public engine::LoadContext {
 public:
  explicit SettingsContext(const engine::Scene& scene) : scene_(scene) {}
  void fault(const engine::DataNode& at, std::string expected) override {
    log::error("scene ", scene_.name(), ": settings", at.path(), ": expected ", expected, "; the default is used");
  }
  // Render settings are only colours and numbers, so references, assets and templates resolve to
  // nothing here.
  void deferReference(const engine::DataNode&, std::string, std::function<std::string(engine::Object*)>) override {}
  std::shared_ptr<const void> asset(const engine::DataNode&, std::string_view, std::type_index) override {
    return nullptr;
  }
  const engine::Template* findTemplate(const engine::DataNode&, std::string_view) override { return nullptr; }

 private:
  const engine::Scene& scene_;
};

// Scene settings: "render": {"ambient": colour, "skyColor", "horizonColor",
// "groundColor", "exposure", "bloomThreshold", "bloomIntensity", "bloomRadius"}.
Environment readEnvironment(const engine::Scene& scene) {
  Environment env;
  engine::DataNode r = scene.settings().member("render");
  // A missing or non-object block leaves the default environment untouched.
  if (!r.isObject()) return env;
  SettingsContext ctx(scene);
  auto color = [&](const char* key, Color& out) {
    // An absent key is not a fault; it keeps the default already in the environment.
    if (r.has(key)) engine::readColor(out, r.member(key), ctx);
  };
  auto number = [&](const char* key, float& out) {
    if (r.has(key)) engine::FieldCodec<float>::read(out, r.member(key), ctx);
  };
  color("ambient", env.ambient);
  color("skyColor", env.skyColor);
  color("horizonColor", env.horizonColor);
  color("groundColor", env.groundColor);
  number("exposure", env.exposure);
  number("bloomThreshold", env.bloomThreshold);
  number("bloomIntensity", env.bloomIntensity);
  number("bloomRadius", env.bloomRadius);
  static constexpr const char* kKnown[] = {"ambient", "skyColor", "horizonColor", "groundColor",
                                          "exposure", "bloomThreshold", "bloomIntensity", "bloomRadius"};
  // Catches misspelt keys: "exposur" would otherwise be ignored silently, since only the known
  // names are read above.
  for (std::size_t i = 0; i < r.size(); ++i) {
    std::string_view name = r.memberName(i);
    bool known = false;
    for (const char* k : kKnown) known = known || name == k;
    if (!known)
      log::warn("scene ", scene.name(), ": settings/render/", name,
                " is not a render setting (ambient, skyColor, horizonColor, groundColor, exposure, bloomThreshold, "
                "bloomIntensity, bloomRadius)");
  }
  return env;
}

// Layer 0 gives 1 and layer 3 gives 8. The layer must lie in 0 to 31, as a larger shift is
// undefined for a 32-bit value.
uint32_t layerBit(const engine::Object& o) { return 1u << static_cast<uint32_t>(o.layer()); }

}  // namespace

RenderSystem::RenderSystem(engine::Scene& scene) : scene_(scene), environment_(readEnvironment(scene)) {}

void RenderSystem::gather(RenderService& service, RenderList& list) {
  // Copied every frame because clearing the list keeps its environment: edits made through
  // environment() take effect at the next gather, and a pass's changes to the list's copy last one
  // frame.
  list.environment = environment_;
  for (Camera* c : cameras_) list.cameras.push_back(c->view());
  // Warns once per system, and only when meshes are waiting to be drawn; a scene with sprites
  // alone stays quiet.
  if (cameras_.empty() && !meshes_.empty() && !warnedNoCamera_) {
    log::warn("scene ", scene_.name(), ": no enabled Camera on an active object, so nothing is drawn; add an object "
              "with a Camera component (tagged \"MainCamera\")");
    warnedNoCamera_ = true;
  }
  for (Light* l : lights_) list.lights.push_back(l->source());
  for (MeshRenderer* m : meshes_) {
    // Id 0 means not resolved yet, so a mesh that failed to upload is asked for again every frame.
    // A mesh asset wins over the primitive shape, whose builder runs only if its key is new to the
    // service.
    if (!m->meshId_) {
      if (m->mesh) m->meshId_ = service.modelMesh(m->mesh);
      else m->meshId_ = service.primitiveMesh(m->primitiveKey(), [m] { return m->buildPrimitive(); });
    }
    // A separate flag is needed because 0 is also the valid result for no texture. Once it is set,
    // a changed texture is picked up only after the flag is cleared.
    if (!m->textureResolved_) {
      m->material().baseTexture = m->texture ? service.texture(m->texture) : TextureId{};
      m->textureResolved_ = true;
    }
    if (!m->meshId_) continue;
    DrawItem d;
    d.mesh = m->meshId_;
    d.material = &m->material();
    d.world = m->transform().localToWorld();
    d.castShadows = m->castShadows;
    d.receiveShadows = m->receiveShadows;
    d.layer = layerBit(m->object());
    list.draws.push_back(d);
  }
  for (SpriteRenderer* s : sprites_) {
    if (!s->textureResolved_) {
      s->textureId_ = service.texture(s->texture);
      s->textureResolved_ = true;
    }
    SpriteItem item;
    item.texture = s->textureId_;
    item.color = s->color;
    item.world = s->transform().localToWorld();
    item.size = s->size;
    // The vector holds x, y, width, height: {0.5, 0, 0.5, 1} shows the half of the texture that
    // starts at x 0.5.
    item.uvRect = {s->uvRect.x, s->uvRect.y, s->uvRect.z, s->uvRect.w};
    item.blend = s->blend;
    item.billboard = s->billboard;
    item.sortingOrder = s->sortingOrder;
    item.layer = layerBit(s->object());
    list.sprites.push_back(item);
  }
  for (TrailRenderer* t : trails_) {
    if (!t->textureResolved_) {
      t->textureId_ = service.texture(t->texture);
      t->textureResolved_ = true;
    }
    // A ribbon needs two points to span; shorter trails are skipped this frame but already have
    // their texture resolved.
    if (t->trail().size() < 2) continue;
    TrailItem item;
    item.trail = &t->trail();
    item.now = static_cast<float>(scene_.time().time);
    item.texture = t->textureId_;
    item.blend = t->blend;
    item.layer = layerBit(t->object());
    list.trails.push_back(item);
  }
}

RenderSystem& renderSystemOf(const engine::Component& c) { return c.scene().system<RenderSystem>(); }

}  // namespace pl::render
