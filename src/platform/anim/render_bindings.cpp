// Animatable properties of the render components.

#include "platform/anim/property_binding.h"
#include "platform/render/light_component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace pl::anim {

using render::Light;
using render::MeshRenderer;
using render::SpriteRenderer;

namespace {
Color colorOf(const float* v) { return {v[0], v[1], v[2], v[3]}; }
}  // namespace

// Material instance colours by their property names (a glowing lamp, a tint).
PL_REGISTER_ANIM_PROPERTY(MeshEmission, MeshRenderer, "_EmissionColor", 4,
                          [](MeshRenderer& r, const float* v) { r.material().setColor("_EmissionColor", colorOf(v)); });
PL_REGISTER_ANIM_PROPERTY(MeshColor, MeshRenderer, "_Color", 4,
                          [](MeshRenderer& r, const float* v) { r.material().setColor("_Color", colorOf(v)); });
// Sprite tint with alpha, and the alpha alone (fades that keep the tint).
PL_REGISTER_ANIM_PROPERTY(SpriteColor, SpriteRenderer, "color", 4,
                          [](SpriteRenderer& r, const float* v) { r.color = colorOf(v); });
PL_REGISTER_ANIM_PROPERTY(SpriteAlpha, SpriteRenderer, "alpha", 1,
                          [](SpriteRenderer& r, const float* v) { r.setAlpha(v[0]); });

// Real-time lights that a show dims or tints.
PL_REGISTER_ANIM_PROPERTY(LightColor, Light, "color", 4, [](Light& l, const float* v) { l.color = colorOf(v); });
PL_REGISTER_ANIM_PROPERTY(LightIntensity, Light, "intensity", 1, [](Light& l, const float* v) { l.intensity = v[0]; });

}  // namespace pl::anim
