// Animatable properties of the interface components.

#include "platform/anim/property_binding.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"

namespace pl::anim {

using ui::Image;
using ui::PanelGroup;
using ui::Text;

namespace {
Color colorOf(const float* v) { return {v[0], v[1], v[2], v[3]}; }
}  // namespace

PL_REGISTER_ANIM_PROPERTY(ImageColor, Image, "color", 4, [](Image& i, const float* v) { i.setColor(colorOf(v)); });
PL_REGISTER_ANIM_PROPERTY(ImageAlpha, Image, "alpha", 1, [](Image& i, const float* v) { i.setAlpha(v[0]); });
PL_REGISTER_ANIM_PROPERTY(TextColor, Text, "color", 4, [](Text& t, const float* v) { t.setColor(colorOf(v)); });
// Fades of whole panels (clamped to 0..1 by the group).
PL_REGISTER_ANIM_PROPERTY(PanelAlpha, PanelGroup, "alpha", 1, [](PanelGroup& p, const float* v) { p.setAlpha(v[0]); });

}  // namespace pl::anim
