/*
 * Assembles canvases, boxes, labels and buttons for the service panels, and manages which panel is
 * modal. makeOverlay() creates the root, and the other make functions hang children under a given
 * parent, each placed through placeObject(). Callers then pass the root to beginModal(), keep the
 * selection it returns, and give that back to endModal() before destroying the root.
 */
#include "platform/services/overlay.h"

#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace pl::services {

namespace {

ui::RectTransform& placeObject(engine::Object& o, const Place& p) {
  auto& rt = o.addComponent<ui::RectTransform>();
  rt.anchorMin = p.anchorMin;
  rt.anchorMax = p.anchorMax;
  rt.anchoredPosition = p.position;
  rt.sizeDelta = p.size;
  rt.pivot = p.pivot;
  return rt;
}

// Anchors on opposite corners with zero extra size make a piece cover its parent, whatever the
// parent's size.
const Place kFill{{0, 0}, {1, 1}, {0, 0}, {0, 0}};

// 0xRRGGBBAA as a display colour.
constexpr Color hex(std::uint32_t v) {
  // 0x3A4A6BFF splits into 58, 74, 107 and 255, which gives about 0.23, 0.29, 0.42 and 1.0.
  return {static_cast<float>((v >> 24) & 255) / 255.0f, static_cast<float>((v >> 16) & 255) / 255.0f,
          static_cast<float>((v >> 8) & 255) / 255.0f, static_cast<float>(v & 255) / 255.0f};
}

}  // namespace

engine::Object& makeOverlay(engine::Scene& scene, std::string name, int sortingOrder, bool shade) {
  engine::Object& root = scene.createObject(std::move(name));
  auto& canvas = root.addComponent<ui::Canvas>();
  canvas.sortingOrder = sortingOrder;
  canvas.referenceResolution = {1280, 720};
  canvas.matchWidthOrHeight = 0.5f;
  root.addComponent<ui::RectTransform>();
  root.addComponent<ui::PanelGroup>();
  // The shade is created before the pieces that the caller adds to the root.
  if (shade) makeBox(root, "Shade", kFill, Color{0.01f, 0.015f, 0.04f, 0.8f});
  return root;
}

engine::Object& makeBox(engine::Object& parent, std::string name, const Place& place, Color color) {
  engine::Object& o = parent.scene().createObject(std::move(name), &parent);
  placeObject(o, place);
  // framed() depends on this Image, and so does the house banner, which fetches it to turn off
  // presses.
  o.addComponent<ui::Image>().color = color;
  return o;
}

ui::Text& makeLabel(engine::Object& parent, std::string name, std::string text, float fontSize, const Place& place,
                    ui::TextAlignment alignment, Color color) {
  engine::Object& o = parent.scene().createObject(std::move(name), &parent);
  placeObject(o, place);
  auto& t = o.addComponent<ui::Text>();
  t.fontSize = fontSize;
  t.alignment = alignment;
  t.color = color;
  t.setText(std::move(text));
  return t;
}

ui::Button& makeButton(engine::Object& parent, std::string name, std::string caption, const Place& place,
                       std::function<void()> onClick) {
  engine::Object& o = makeBox(parent, std::move(name), place, Color::white());
  framed(o);
  // The game's own button colours: blue, orange when selected.
  auto& b = o.addComponent<ui::Button>();
  b.normalColor = hex(0x3A4A6BFF);
  b.highlightedColor = hex(0x4C6496FF);
  b.selectedColor = hex(0xD89A2AFF);
  b.pressedColor = hex(0x1E2638FF);
  b.addListener(std::move(onClick));
  // The caption is a child that fills the button, so it follows the button's size.
  ui::Text& label = makeLabel(o, "Caption", std::move(caption), 26, kFill);
  std::string error;
  label.font = o.scene().engine().assets().load<ui::Font>("fonts/DejaVuSans-Bold.ttf", error);
  return b;
}

void framed(engine::Object& box) {
  auto* image = box.getComponent<ui::Image>();
  // A box without an Image is left unchanged.
  if (!image) return;
  std::string error;
  image->texture = box.scene().engine().assets().load<ui::Texture>("ui/panel.png", error);
  image->border = {12, 12, 12, 12};
}

engine::Ref<engine::Object> beginModal(engine::Object& root, engine::Object* first) {
  ui::UiSystem& ui = ui::uiOf(root.scene());
  // Read before the modal push and the new selection; afterwards it could be `first` itself, and
  // there would be nothing to go back to.
  engine::Ref<engine::Object> previous = ui.selected();
  ui.pushModal(root);
  if (first) ui.setSelected(first);
  return previous;
}

void endModal(engine::Object& root, const engine::Ref<engine::Object>& previous) {
  ui::UiSystem& ui = ui::uiOf(root.scene());
  ui.popModal(root);
  // The selection moves back only if it is still inside root. When an advert runs out beneath an
  // open alert, the alert's button is selected, so it keeps the keys. The check walks up from the
  // selected object, so root must still exist here.
  if (ui.selected() && ui.selected()->isDescendantOf(root)) ui.setSelected(previous.get());
}

}  // namespace pl::services
