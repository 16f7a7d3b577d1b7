#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input_service.h"
#include "platform/render/render_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/markup.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"

namespace pl::ui {

namespace {

bool contains(const render::Rect& r, Vec2 p) {
  const float x0 = std::min(r.x, r.x + r.width), x1 = std::max(r.x, r.x + r.width);
  const float y0 = std::min(r.y, r.y + r.height), y1 = std::max(r.y, r.y + r.height);
  return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
}

Vec2 centre(const render::Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// What pointers hit: enabled buttons and enabled images marked as targets, in groups that block input.
bool pointerTarget(const UiNode& n) {
  const bool target = (n.button && n.button->enabled()) || (n.image && n.image->enabled() && n.image->raycastTarget);
  return target && n.blocksInput;
}

// The dot font's character for a code point ('?' outside ASCII).
char dotChar(char32_t c) { return c < 128 ? static_cast<char>(c) : '?'; }

// The LCD's built-in 5 × 7 dot font, scaled by whole dots and set
// proportionally with one font dot between glyphs, so every glyph and every
// gap is a whole number of dots at every size. The gap is kerning, not part
// of the advance, so a centred line has no trailing gap pushing it aside.
class DotFontGlyphs final : public GlyphSource {
 public:
  // Whole dots per font dot, so the glyphs are never taller than the size:
  // a size from 7 to 13 draws 7 dots high, 14 to 20 draws 14.
  static int scaleOf(float size) { return std::max(1, static_cast<int>(std::floor(size / 7.0f))); }
  GlyphMetrics glyph(char32_t c, float size) const override {
    const int k = scaleOf(size);
    const render::DotMatrix::GlyphSpan span = render::DotMatrix::glyphSpan(dotChar(c));
    GlyphMetrics m;
    m.advance = static_cast<float>(span.width * k);
    m.width = span.width * k;
    m.height = render::DotMatrix::kGlyphHeight * k;
    m.offsetX = 0;
    m.offsetY = -m.height;
    return m;
  }
  float ascent(float size) const override { return static_cast<float>(render::DotMatrix::kGlyphHeight * scaleOf(size)); }
  float lineHeight(float size) const override {
    return static_cast<float>((render::DotMatrix::kGlyphHeight + 1) * scaleOf(size));
  }
  float kerning(char32_t, char32_t, float size) const override { return static_cast<float>(scaleOf(size)); }
};

// Every run of the built-in dot font one scale smaller (14 dots high to 7, 21
// to 14); false when every run is at the smallest scale already.
bool stepDownDotScale(std::vector<StyledRun>& runs) {
  bool changed = false;
  for (StyledRun& r : runs) {
    const int k = DotFontGlyphs::scaleOf(r.size);
    if (k <= 1) continue;
    r.size = static_cast<float>(7 * (k - 1));
    changed = true;
  }
  return changed;
}

// A TrueType font on the dot grid: advances and kerning in whole dots, so
// the gaps between glyphs do not vary by a dot from one pair to the next.
class DotGridFontGlyphs final : public GlyphSource {
 public:
  explicit DotGridFontGlyphs(const Font& font) : font_(font) {}
  GlyphMetrics glyph(char32_t c, float size) const override {
    GlyphMetrics m = font_.glyph(c, size);
    m.advance = std::round(m.advance);
    return m;
  }
  float ascent(float size) const override { return std::round(font_.ascent(size)); }
  float lineHeight(float size) const override { return std::round(font_.lineHeight(size)); }
  float kerning(char32_t a, char32_t b, float size) const override { return std::round(font_.kerning(a, b, size)); }

 private:
  const Font& font_;
};

}  // namespace

UiSystem::UiSystem(engine::Scene& scene) : scene_(scene) {
  fingerOnInterface_.fill(false);
  fingerJudged_.fill(~std::uint64_t{0});
}

UiSystem& uiOf(engine::Scene& scene) { return scene.system<UiSystem>(); }

bool pointerOverInterface(engine::Scene& scene, Vec2 pixel) { return uiOf(scene).pointerOverInterface(pixel); }

bool touchOnInterface(engine::Scene& scene, const input::Touch& touch) { return uiOf(scene).touchOnInterface(touch); }

void UiSystem::setEventSystem(EventSystem* es) { eventSystem_ = es; }

void UiSystem::addCanvas(Canvas& c) {
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void UiSystem::removeCanvas(Canvas& c) {
  std::erase(canvases_, &c);
  std::erase_if(dotStates_, [&](const DotCanvasState& s) { return s.canvas == &c; });
}

Vec2 UiSystem::screenSize() const {
  engine::Engine& engine = scene_.engine();
  if (render::Renderer* r = render::rendererOf(engine); r && r->width() > 0 && r->height() > 0)
    return {static_cast<float>(r->width()), static_cast<float>(r->height())};
  if (auto* in = engine.service<input::InputService>();
      in && in->input().screenWidth() > 0 && in->input().screenHeight() > 0)
    return {static_cast<float>(in->input().screenWidth()), static_cast<float>(in->input().screenHeight())};
  return {1280, 720};
}

// ---- layout ----

void UiSystem::walk(engine::Object& o, const render::Rect& parentRect, Vec2 origin, Vec2 scale, const UiNode& parent,
                    bool root, std::vector<UiNode>& out) {
  if (!o.activeInHierarchy()) return;
  // A canvas below another is a tree of its own.
  if (!root && o.getComponent<Canvas>()) return;
  UiNode n = parent;
  n.object = &o;
  if (const auto* g = o.getComponent<PanelGroup>()) {
    n.alpha *= std::isfinite(g->alpha) ? std::clamp(g->alpha, 0.0f, 1.0f) : 1.0f;
    n.interactable = n.interactable && g->interactable;
    n.blocksInput = n.blocksInput && g->blocksInput;
  }
  auto* rt = o.getComponent<RectTransform>();
  render::Rect r = parentRect;
  if (rt && !root) r = rt->rectIn(parentRect);
  // The object's scale (x, y) scales it and its children about its pivot.
  const Vec3 ls = o.transform().localScale();
  if (ls.x != 1 || ls.y != 1) {
    const Vec2 pv = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    const Vec2 p{r.x + r.width * pv.x, r.y + r.height * pv.y};
    origin = {origin.x + scale.x * p.x * (1 - ls.x), origin.y + scale.y * p.y * (1 - ls.y)};
    scale = {scale.x * ls.x, scale.y * ls.y};
  }
  const UiSpace space{origin, scale};
  n.rect = space.toPixels(r);
  n.pixelScale = std::fabs(scale.y);
  if (rt) rt->setScreenRect(n.rect);
  n.image = o.getComponent<Image>();
  n.text = o.getComponent<Text>();
  n.button = o.getComponent<Button>();
  if (n.button) n.owner = n.button;
  out.push_back(n);
  const UiNode self = n;  // `out` may grow: keep a copy for the children
  for (engine::Object* child : o.children()) walk(*child, r, origin, scale, self, false, out);
}

const std::vector<UiNode>& UiSystem::layout(Vec2 size) {
  nodes_.clear();
  order_.clear();
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && c->renderMode != RenderMode::DotMatrix) order_.push_back(c);
  // Camera canvases first (under the overlay), then by sorting order; ties keep scene order.
  // An insertion sort: stable, and unlike std::stable_sort it needs no buffer.
  auto before = [](const Canvas* a, const Canvas* b) {
    const int ka = a->renderMode == RenderMode::Camera ? 0 : 1, kb = b->renderMode == RenderMode::Camera ? 0 : 1;
    if (ka != kb) return ka < kb;
    return a->sortingOrder < b->sortingOrder;
  };
  for (std::size_t i = 1; i < order_.size(); ++i)
    for (std::size_t j = i; j > 0 && before(order_[j], order_[j - 1]); --j) std::swap(order_[j], order_[j - 1]);
  for (Canvas* c : order_) {
    render::Rect view{0, 0, size.x, size.y};
    if (c->renderMode == RenderMode::Camera && c->worldCamera) {
      if (!c->worldCamera->activeInHierarchy()) continue;
      view = cameraViewport(*c->worldCamera, size);
    }
    const float s = c->scaleFor({view.width, view.height});
    const render::Rect local{0, 0, view.width / s, view.height / s};
    if (auto* rt = c->getComponent<RectTransform>()) rt->sizeDelta = {local.width, local.height};
    UiNode base;
    base.canvas = c;
    walk(c->object(), local, {view.x, view.y}, {s, s}, base, true, nodes_);
  }
  return nodes_;
}

// ---- modal panels ----

void UiSystem::pushModal(engine::Object& root) {
  popModal(root);
  modals_.emplace_back(&root);
}

void UiSystem::popModal(engine::Object& root) {
  std::erase_if(modals_, [&](const engine::Ref<engine::Object>& m) { return !m || m.get() == &root; });
}

engine::Object* UiSystem::modal() const {
  for (auto it = modals_.rbegin(); it != modals_.rend(); ++it)
    if (engine::Object* m = it->get(); m && m->activeInHierarchy()) return m;
  return nullptr;
}

namespace {
// Outside the modal panel in force, controls take no presses, selection or "Submit".
bool outsideModal(const engine::Object* modal, const engine::Object& o) { return modal && !o.isDescendantOf(*modal); }
}  // namespace

// ---- pointers ----

Button* UiSystem::buttonAt(Vec2 pixel) {
  const auto& nodes = layout(screenSize());
  const engine::Object* m = modal();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    const UiNode& n = *it;
    if (!pointerTarget(n) || !contains(n.rect, pixel)) continue;
    if (n.owner && outsideModal(m, n.owner->object())) return nullptr;
    // The top-most target takes the press; a disabled control swallows it.
    if (n.owner && n.interactable && n.owner->interactable && n.owner->isActiveAndEnabled()) return n.owner;
    return nullptr;
  }
  return nullptr;
}

bool UiSystem::pointerOverInterface(Vec2 pixel) {
  const auto& nodes = layout(screenSize());
  for (const UiNode& n : nodes)
    if (pointerTarget(n) && contains(n.rect, pixel)) return true;
  return false;
}

bool UiSystem::touchOnInterface(const input::Touch& touch) {
  if (touch.fingerId < 0 || touch.fingerId >= input::Input::kMaxTouches) return pointerOverInterface(touch.position);
  const auto f = static_cast<std::size_t>(touch.fingerId);
  // A finger is judged once, on the frame it lands, by whoever asks first
  // (the game in its frame, or the interface's own update after it).
  const std::uint64_t frame = scene_.time().frameCount;
  if (touch.phase == input::TouchPhase::Began && fingerJudged_[f] != frame) {
    fingerJudged_[f] = frame;
    fingerOnInterface_[f] = pointerOverInterface(touch.position);
  }
  return fingerOnInterface_[f];
}

void UiSystem::updatePointer(std::vector<engine::Ref<Button>>& clicks) {
  input::Input& in = input::inputOf(scene_.engine());
  auto began = [&](int finger, Vec2 p) {
    Button* b = buttonAt(p);
    std::erase_if(presses_, [&](const Press& pr) { return pr.finger == finger; });
    if (!b) return;
    presses_.push_back({finger, b});
    setSelected(&b->object());
  };
  auto ended = [&](int finger, Vec2 p, bool cancelled) {
    for (auto it = presses_.begin(); it != presses_.end(); ++it) {
      if (it->finger != finger) continue;
      // A release over the control it began on clicks it.
      if (!cancelled && it->button && buttonAt(p) == it->button.get()) clicks.push_back(it->button);
      presses_.erase(it);
      return;
    }
  };
  for (const input::Touch& t : in.touches()) {
    (void)touchOnInterface(t);  // judges fingers the game did not ask about
    switch (t.phase) {
      case input::TouchPhase::Began: began(t.fingerId, t.position); break;
      case input::TouchPhase::Ended: ended(t.fingerId, t.position, false); break;
      case input::TouchPhase::Cancelled: ended(t.fingerId, t.position, true); break;
      default: break;
    }
  }
  // Without mouse-as-touch the left button presses on its own finger number.
  constexpr int kMouseFinger = -1;
  if (!in.mouseAsTouch()) {
    if (in.mouseDown(input::MouseButton::Left)) began(kMouseFinger, in.mousePosition());
    if (in.mouseUp(input::MouseButton::Left)) ended(kMouseFinger, in.mousePosition(), false);
  }
  hovered_ = buttonAt(in.mousePosition());
}

// ---- selection and navigation ----

void UiSystem::setSelected(engine::Object* object) { selected_ = object; }

engine::Object* UiSystem::selected() const { return selected_.get(); }

bool UiSystem::navigate(Vec2 direction) {
  engine::Object* from = selected();
  if (!from || (direction.x == 0 && direction.y == 0)) return false;
  const auto& nodes = layout(screenSize());
  const UiNode* start = nullptr;
  for (const UiNode& n : nodes)
    if (n.object == from) start = &n;
  if (!start) return false;
  const float len = direction.length();
  const Vec2 dir{direction.x / len, direction.y / len};
  const Vec2 c0 = centre(start->rect);
  const engine::Object* m = modal();
  const UiNode* best = nullptr;
  float bestScore = 0;
  for (const UiNode& n : nodes) {
    if (!n.button || !n.button->enabled() || n.object == from || !n.interactable || !n.button->interactable) continue;
    if (outsideModal(m, *n.object)) continue;
    const Vec2 d = centre(n.rect) - c0;
    const float along = d.x * dir.x + d.y * dir.y;
    if (along <= 0.5f) continue;
    // Straight ahead beats off to the side.
    const float across = std::fabs(d.x * dir.y - d.y * dir.x);
    const float score = along + 2 * across;
    if (!best || score < bestScore) {
      best = &n;
      bestScore = score;
    }
  }
  if (!best) return false;
  setSelected(best->object);
  return true;
}

namespace {
// The direction of an arrow key or d-pad button that went down this frame (first found wins).
Vec2 tappedDirection(const input::Input& in, const input::InputMap& map, std::string_view horizontal,
                     std::string_view vertical) {
  auto down = [&](std::string_view axis, input::Key fallback, bool positive) {
    if (const input::InputEntry* e = map.find(axis)) {
      for (input::Key k : positive ? e->keys : e->negativeKeys)
        if (in.keyDown(k)) return true;
      for (input::PadButton b : positive ? e->buttons : e->negativeButtons)
        if (in.padButtonDown(b)) return true;
      return false;
    }
    return in.keyDown(fallback);
  };
  if (down(horizontal, input::Key::Right, true)) return {1, 0};
  if (down(horizontal, input::Key::Left, false)) return {-1, 0};
  if (down(vertical, input::Key::Up, true)) return {0, 1};
  if (down(vertical, input::Key::Down, false)) return {0, -1};
  return {};
}
}  // namespace

void UiSystem::updateNavigation(float dt, std::vector<engine::Ref<Button>>& clicks) {
  input::Input& in = input::inputOf(scene_.engine());
  struct Settings {
    std::string_view horizontalAxis = "Horizontal", verticalAxis = "Vertical", submitButton = "Submit";
    float repeatDelay = 0.5f, repeatRate = 0.1f;
  } cfg;
  if (EventSystem* es = eventSystem_.get()) {
    if (!es->sendNavigation) return;
    cfg = {es->horizontalAxis, es->verticalAxis, es->submitButton, es->repeatDelay, es->repeatRate};
  }
  const input::InputMap& map = in.inputMap();
  // Without an input map entry the arrow keys and "return" stand in.
  const float h = map.find(cfg.horizontalAxis) ? in.axisRaw(cfg.horizontalAxis)
                                               : (in.keyHeld(input::Key::Right) ? 1.0f : 0.0f) -
                                                     (in.keyHeld(input::Key::Left) ? 1.0f : 0.0f);
  const float v = map.find(cfg.verticalAxis) ? in.axisRaw(cfg.verticalAxis)
                                             : (in.keyHeld(input::Key::Up) ? 1.0f : 0.0f) -
                                                   (in.keyHeld(input::Key::Down) ? 1.0f : 0.0f);
  Vec2 dir{};
  if (std::max(std::fabs(h), std::fabs(v)) >= 0.5f) {
    if (std::fabs(h) >= std::fabs(v)) dir = {h > 0 ? 1.0f : -1.0f, 0};
    else dir = {0, v > 0 ? 1.0f : -1.0f};
  }
  // A tap that went down and up within this frame is not held at its end: it still moves once.
  const Vec2 tapped = tappedDirection(in, map, cfg.horizontalAxis, cfg.verticalAxis);
  if (dir.x == 0 && dir.y == 0 && (tapped.x != 0 || tapped.y != 0)) {
    navigate(tapped);
    heldDirection_ = {};
  } else if (dir.x == 0 && dir.y == 0) {
    heldDirection_ = {};
  } else if (!(dir == heldDirection_)) {
    navigate(dir);
    heldDirection_ = dir;
    repeatTimer_ = std::max(cfg.repeatDelay, 0.0f);
  } else {
    repeatTimer_ -= dt;
    if (repeatTimer_ <= 0) {
      navigate(dir);
      repeatTimer_ = std::max(cfg.repeatRate, 0.02f);
    }
  }
  const bool submit = map.find(cfg.submitButton) ? in.buttonDown(cfg.submitButton) : in.keyDown(input::Key::Return);
  const bool held = map.find(cfg.submitButton) ? in.button(cfg.submitButton) : in.keyHeld(input::Key::Return);
  engine::Object* sel = selected();
  Button* b = sel && sel->activeInHierarchy() && !outsideModal(modal(), *sel) ? sel->getComponent<Button>() : nullptr;
  if (submit && b) clicks.push_back(b);
  submitHeld_ = held && b ? b : nullptr;
}

void UiSystem::updateStates() {
  const engine::Object* sel = selected();
  for (const UiNode& n : nodes_) {
    if (!n.button) continue;
    Button& b = *n.button;
    ButtonState s = ButtonState::Normal;
    const bool pressed = submitHeld_.get() == &b ||
                         std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.button.get() == &b; });
    if (!b.interactable || !n.interactable) s = ButtonState::Disabled;
    else if (pressed) s = ButtonState::Pressed;
    else if (sel == n.object) s = ButtonState::Selected;
    else if (hovered_.get() == &b) s = ButtonState::Highlighted;
    b.setState(s);
  }
}

// ---- dot-matrix canvases ----

bool UiSystem::dotsUpToDate(const Canvas& canvas) {
  DotCanvasState* state = nullptr;
  for (DotCanvasState& s : dotStates_)
    if (s.canvas == &canvas) state = &s;
  if (!state) {
    dotStates_.push_back({&canvas, {}});
    state = &dotStates_.back();
  }
  bool same = state->labels.size() == dotNodes_.size();
  state->labels.resize(dotNodes_.size());
  for (std::size_t i = 0; i < dotNodes_.size(); ++i) {
    const UiNode& n = dotNodes_[i];
    DotLabel& l = state->labels[i];
    const Text* t = n.text;
    const bool shown = t && t->isActiveAndEnabled() && !t->text.empty();
    const auto& r = n.rect;
    const bool equal = l.text == t && l.shown == shown &&
                       (!t || (l.content == t->text && l.rect.x == r.x && l.rect.y == r.y && l.rect.width == r.width &&
                               l.rect.height == r.height && l.pixelScale == n.pixelScale && l.alpha == n.alpha &&
                               l.fontSize == t->fontSize && l.lineSpacing == t->lineSpacing && l.color == t->color &&
                               l.alignment == t->alignment && l.richText == t->richText && l.font == t->font.get()));
    if (equal) continue;
    same = false;
    l.text = t;
    l.shown = shown;
    if (!t) continue;
    l.content = t->text;  // reuses the string's storage
    l.rect = r;
    l.pixelScale = n.pixelScale;
    l.alpha = n.alpha;
    l.fontSize = t->fontSize;
    l.lineSpacing = t->lineSpacing;
    l.color = t->color;
    l.alignment = t->alignment;
    l.richText = t->richText;
    l.font = t->font.get();
  }
  return same;
}

std::size_t UiSystem::maxDotTextLength(int columns, int rows) {
  return static_cast<std::size_t>(std::max(columns, 1)) * static_cast<std::size_t>(std::max(rows, 1)) * 4;
}

const UiSystem::CachedGlyph& UiSystem::coverage(const Font& font, char32_t codepoint, float size) {
  for (const CachedGlyph& g : glyphCache_)
    if (g.font == font.id() && g.codepoint == codepoint && g.size == size) return g;
  // A display changing its fonts or sizes all the time starts over rather than grow.
  if (glyphCache_.size() >= 1024) glyphCache_.clear();
  CachedGlyph& g = glyphCache_.emplace_back();
  g.font = font.id();
  g.codepoint = codepoint;
  g.size = size;
  font.rasterize(codepoint, size, g.metrics, g.cover);
  return g;
}

void UiSystem::rasterizeDots(Canvas& canvas) {
  render::DotMatrix& dots = canvas.dots();
  dotNodes_.clear();
  UiNode base;
  base.canvas = &canvas;
  const render::Rect grid{0, 0, static_cast<float>(dots.columns()), static_cast<float>(dots.rows())};
  walk(canvas.object(), grid, {0, 0}, {1, 1}, base, true, dotNodes_);
  if (dotsUpToDate(canvas)) return;
  dots.clear();
  static const DotFontGlyphs dotFont;
  std::vector<StyledRun>& runs = runs_;
  TextLayout& placed = placed_;
  const std::size_t maxLength = maxDotTextLength(dots.columns(), dots.rows());
  for (const UiNode& n : dotNodes_) {
    if (!n.text || !n.text->isActiveAndEnabled() || n.text->text.empty()) continue;
    Text& t = *n.text;
    std::string_view shown = t.text;
    if (shown.size() > maxLength) {
      shown = shown.substr(0, maxLength);
      if (std::none_of(cutLogged_.begin(), cutLogged_.end(), [&](const engine::Ref<Text>& r) { return r.get() == &t; })) {
        std::erase_if(cutLogged_, [](const engine::Ref<Text>& r) { return !r; });
        cutLogged_.emplace_back(&t);
        log::warn("ui: ", t.object().path(), ": a text of ", t.text.size(), " characters is more than the ",
                  dots.columns(), " × ", dots.rows(), " dot display can show; only the first ", maxLength, " are used");
      }
    }
    parseMarkup(shown, t.color, t.fontSize, t.richText, runs);
    for (StyledRun& r : runs) r.size *= n.pixelScale;
    const Font* font = t.font.get();
    std::optional<DotGridFontGlyphs> ttf;
    if (font) ttf.emplace(*font);
    const GlyphSource& source = ttf ? static_cast<const GlyphSource&>(*ttf) : dotFont;
    layoutText(source, runs, {n.rect.width, n.rect.height}, t.alignment, t.lineSpacing, placed);
    // A line wider than its box steps down to the next smaller dot scale, as a
    // dot display shows a long message in its small font, before its ends fall
    // off the panel ("SKILLSHOT COMPLETE" at 14 dots is 18 × 12 dots wide).
    while (!font && placed.extent.x > n.rect.width + 0.5f && stepDownDotScale(runs))
      layoutText(source, runs, {n.rect.width, n.rect.height}, t.alignment, t.lineSpacing, placed);
    for (const PlacedGlyph& g : placed.glyphs) {
      const float brightness = std::clamp(g.color.a * n.alpha, 0.0f, 1.0f);
      if (brightness <= 0) continue;
      const int gx = static_cast<int>(std::lround(n.rect.x + g.box.x));
      const int top = static_cast<int>(std::lround(n.rect.y + g.box.y + g.box.height));  // y up
      auto light = [&](int x, int yUp, float b) {
        const int row = dots.rows() - yUp;
        if (b > dots.at(x, row)) dots.set(x, row, b);
      };
      if (!font) {
        const int k = DotFontGlyphs::scaleOf(g.size);
        const char c = dotChar(g.codepoint);
        const render::DotMatrix::GlyphSpan span = render::DotMatrix::glyphSpan(c);
        for (int y = 0; y < render::DotMatrix::kGlyphHeight * k; ++y)
          for (int x = 0; x < span.width * k; ++x)
            if (render::DotMatrix::glyphDot(c, k, span.first * k + x, y)) light(gx + x, top - y, brightness);
      } else {
        const CachedGlyph& cached = coverage(*font, g.codepoint, g.size);
        const GlyphMetrics& m = cached.metrics;
        const std::vector<std::uint8_t>& cover = cached.cover;
        // A dot is lit where the glyph covers a good part of it: LCD dots are on or off.
        for (int y = 0; y < m.height; ++y)
          for (int x = 0; x < m.width; ++x)
            if (cover[static_cast<std::size_t>(y * m.width + x)] >= 96) light(gx + x, top - y, brightness);
      }
    }
  }
}

void UiSystem::animate(float) {
  const float dt = scene_.time().unscaledDeltaTime;
  clicks_.clear();
  layout(screenSize());
  updatePointer(clicks_);
  updateNavigation(dt, clicks_);
  // Clicks run last: their handlers may change or destroy the interface.
  // Only a click's handler changes the interface here: without one the
  // layout above still holds.
  if (!clicks_.empty()) {
    for (std::size_t i = 0; i < clicks_.size(); ++i)
      if (Button* b = clicks_[i].get()) b->click();
    layout(screenSize());
  }
  updateStates();
  for (std::size_t i = 0; i < canvases_.size(); ++i)
    if (canvases_[i]->renderMode == RenderMode::DotMatrix && canvases_[i]->isActiveAndEnabled())
      rasterizeDots(*canvases_[i]);
}

}  // namespace pl::ui
