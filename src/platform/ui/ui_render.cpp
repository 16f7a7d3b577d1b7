// The interface's render passes: the overlay (screen and camera canvases,
// drawn after post-processing) and the dot-matrix canvases (LCD panels in
// the world).

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/render_list.h"
#include "platform/render/render_passes.h"
#include "platform/render/render_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/markup.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_resources.h"
#include "platform/ui/ui_system.h"

namespace pl::ui {

namespace {

Color tintOf(const UiNode& n) {
  const Button* b = n.owner;
  if (!b) return Color::white();
  const engine::Object* target = b->targetGraphic ? b->targetGraphic.get() : &b->object();
  return target == n.object ? b->tintFor(b->state()) : Color::white();
}

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void emitImage(const UiNode& n, render::Renderer* renderer, UiResources& res, render::RenderList& list) {
  const Image& img = *n.image;
  Color c = mul(img.color, tintOf(n));
  c.a *= img.alpha * n.alpha;
  if (c.a <= 0) return;
  const render::TextureId tex = res.textureFor(renderer, img.texture);
  const render::Rect& r = n.rect;
  const bool sliced = img.texture && (img.border.x > 0 || img.border.y > 0 || img.border.z > 0 || img.border.w > 0);
  if (!sliced) {
    list.overlay.push_back({tex, r, {0, 0, 1, 1}, c});
    return;
  }
  // Nine slices: the corners keep their size, the edges stretch one way, the centre both.
  const float tw = static_cast<float>(std::max(img.texture->width(), 1));
  const float th = static_cast<float>(std::max(img.texture->height(), 1));
  const float ppu = img.pixelsPerUnit > 0 ? img.pixelsPerUnit : 1;
  float l = img.border.x / ppu * n.pixelScale, b = img.border.y / ppu * n.pixelScale;
  float rt = img.border.z / ppu * n.pixelScale, t = img.border.w / ppu * n.pixelScale;
  const float w = std::fabs(r.width), h = std::fabs(r.height);
  // Borders wider than the rect shrink together so the slices never overlap.
  if (l + rt > w && l + rt > 0) {
    const float k = w / (l + rt);
    l *= k;
    rt *= k;
  }
  if (b + t > h && b + t > 0) {
    const float k = h / (b + t);
    b *= k;
    t *= k;
  }
  const float x0 = std::min(r.x, r.x + r.width), y0 = std::min(r.y, r.y + r.height);
  const float xs[4] = {x0, x0 + l, x0 + w - rt, x0 + w};
  const float ys[4] = {y0, y0 + b, y0 + h - t, y0 + h};
  const float us[4] = {0, std::min(img.border.x / tw, 1.0f), std::max(1 - img.border.z / tw, 0.0f), 1};
  // Image rows run from the top: the bottom of the rect is v = 1.
  const float vs[4] = {1, std::max(1 - img.border.y / th, 0.0f), std::min(img.border.w / th, 1.0f), 0};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const render::Rect q{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (q.width <= 0 || q.height <= 0) continue;
      list.overlay.push_back({tex, q, {us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]}, c});
    }
}

// Scratch reused between frames so a steady interface allocates nothing.
struct TextScratch {
  std::vector<StyledRun> runs;
  TextLayout layout;
  struct GlyphQuad {
    std::size_t quad;  // index in the overlay
    const Font* font;
    char32_t codepoint;
    float size;
  };
  std::vector<GlyphQuad> glyphQuads;
};

void emitText(const UiNode& n, engine::Engine& engine, UiResources& res, TextScratch& s, render::RenderList& list) {
  const Text& t = *n.text;
  if (t.text.empty()) return;
  const Font* font = t.font ? t.font.get() : res.defaultFontOf(engine).get();
  if (!font) return;
  t.styledRuns(n.pixelScale, s.runs);
  const FontGlyphs glyphs(*font);
  layoutText(glyphs, s.runs, {std::fabs(n.rect.width), std::fabs(n.rect.height)}, t.alignment, t.lineSpacing,
             s.layout);
  const float x0 = std::min(n.rect.x, n.rect.x + n.rect.width), y0 = std::min(n.rect.y, n.rect.y + n.rect.height);
  for (const PlacedGlyph& g : s.layout.glyphs) {
    Color c = g.color;
    c.a *= n.alpha;
    if (c.a <= 0) continue;
    const GlyphAtlas::Entry e = res.atlas().glyph(*font, g.codepoint, g.size);
    if (!e.valid) continue;
    s.glyphQuads.push_back({list.overlay.size(), font, g.codepoint, g.size});
    list.overlay.push_back({{}, {x0 + g.box.x, y0 + g.box.y, g.box.width, g.box.height}, e.uv, c});
  }
}

void drawOverlay(const render::PassContext& ctx, render::RenderList& list) {
  auto* ui = ctx.scene.findSystem<UiSystem>();
  if (!ui) return;
  engine::Engine& engine = ctx.scene.engine();
  render::Renderer* renderer = render::rendererOf(engine);
  UiResources& res = uiResourcesOf(engine);
  static TextScratch scratch;
  scratch.glyphQuads.clear();
  const std::uint64_t generation = res.atlas().generation();
  const auto& nodes = ui->layout({static_cast<float>(ctx.width), static_cast<float>(ctx.height)});
  for (const UiNode& n : nodes) {
    if (n.alpha <= 0) continue;
    if (n.image && n.image->isActiveAndEnabled()) emitImage(n, renderer, res, list);
    if (n.text && n.text->isActiveAndEnabled()) emitText(n, engine, res, scratch, list);
  }
  // The atlas may have grown while the labels were laid out: upload it once, then point the glyphs at it.
  if (scratch.glyphQuads.empty()) return;
  // An atlas that started over during the frame left the glyphs placed before it pointing at cleared
  // space: look them up again (this frame's glyphs alone fit, unless one frame needs more than the atlas).
  if (res.atlas().generation() != generation) {
    const std::uint64_t fresh = res.atlas().generation();
    for (const TextScratch::GlyphQuad& g : scratch.glyphQuads) {
      const GlyphAtlas::Entry e = res.atlas().glyph(*g.font, g.codepoint, g.size);
      list.overlay[g.quad].uv = e.uv;
      if (!e.valid) list.overlay[g.quad].color.a = 0;
    }
    static bool warned = false;
    if (res.atlas().generation() != fresh && !warned) {
      log::warn("ui: one frame's labels need more glyphs than the atlas holds; use fewer large font sizes");
      warned = true;
    }
  }
  const render::TextureId atlas = res.atlas().upload(renderer);
  for (const TextScratch::GlyphQuad& g : scratch.glyphQuads) list.overlay[g.quad].texture = atlas;
}

void drawDotCanvases(const render::PassContext& ctx, render::RenderList& list) {
  auto* ui = ctx.scene.findSystem<UiSystem>();
  if (!ui) return;
  for (Canvas* c : ui->canvases()) {
    if (c->renderMode != RenderMode::DotMatrix || !c->isActiveAndEnabled()) continue;
    render::DotDisplayItem item;
    item.matrix = &c->dots();
    item.world = c->transform().localToWorld();
    item.size = c->panelSize;
    item.onColor = c->onColor;
    item.offColor = c->offColor;
    item.backColor = c->backColor;
    item.dotRadius = c->dotRadius;
    item.layer = 1u << std::clamp(c->layer, 0, 31);
    list.dotDisplays.push_back(item);
  }
}

}  // namespace

PL_REGISTER_RENDER_PASS(ui_dot_canvases, 500, &drawDotCanvases);
PL_REGISTER_RENDER_PASS(ui_overlay, 1000, &drawOverlay);

}  // namespace pl::ui
