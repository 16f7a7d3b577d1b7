#include "platform/services/overlay.h"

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

const Place kFill{{0, 0}, {1, 1}, {0, 0}, {0, 0}};

}  // namespace

engine::Object& makeOverlay(engine::Scene& scene, std::string name, int sortingOrder, bool shade) {
  engine::Object& root = scene.createObject(std::move(name));
  auto& canvas = root.addComponent<ui::Canvas>();
  canvas.sortingOrder = sortingOrder;
  canvas.referenceResolution = {1280, 720};
  canvas.matchWidthOrHeight = 0.5f;
  root.addComponent<ui::RectTransform>();
  root.addComponent<ui::PanelGroup>();
  if (shade) makeBox(root, "Shade", kFill, Color{0.02f, 0.02f, 0.04f, 0.92f});
  return root;
}

engine::Object& makeBox(engine::Object& parent, std::string name, const Place& place, Color color) {
  engine::Object& o = parent.scene().createObject(std::move(name), &parent);
  placeObject(o, place);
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
  engine::Object& o = makeBox(parent, std::move(name), place, Color{0.16f, 0.36f, 0.78f, 1});
  auto& b = o.addComponent<ui::Button>();
  b.highlightedColor = {0.85f, 0.9f, 1, 1};
  b.selectedColor = {1.25f, 1.25f, 1.25f, 1};
  b.addListener(std::move(onClick));
  makeLabel(o, "Caption", std::move(caption), 26, kFill);
  return b;
}

engine::Ref<engine::Object> beginModal(engine::Object& root, engine::Object* first) {
  ui::UiSystem& ui = ui::uiOf(root.scene());
  engine::Ref<engine::Object> previous = ui.selected();
  ui.pushModal(root);
  if (first) ui.setSelected(first);
  return previous;
}

void endModal(engine::Object& root, const engine::Ref<engine::Object>& previous) {
  ui::UiSystem& ui = ui::uiOf(root.scene());
  ui.popModal(root);
  if (ui.selected() && ui.selected()->isDescendantOf(root)) ui.setSelected(previous.get());
}

}  // namespace pl::services
