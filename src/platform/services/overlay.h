#pragma once
// Interface panels the services build at run time in the running scene: the
// house advert, the alert dialog, the leaderboard screen and the banner. Each
// is a screen canvas of its own, drawn above the scene's interface.

#include <functional>
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace pl::services {

/// Drawn above every canvas a scene is likely to use.
constexpr int kOverlaySortingOrder = 30000;

/// Where a piece sits in its parent: anchors, pivot, offset and size (layout units of 1280 × 720).
struct Place {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
};

/// A full-screen canvas named `name` at the scene root, scaled like the game's own interface
/// (reference 1280 × 720, matched on the shorter side). With `shade` a dark image fills the
/// screen and swallows presses meant for what lies below.
engine::Object& makeOverlay(engine::Scene& scene, std::string name, int sortingOrder, bool shade);
/// A plain coloured box (an Image) under `parent`.
engine::Object& makeBox(engine::Object& parent, std::string name, const Place& place, Color color);
/// Gives a box the game's framed panel look (ui/panel.png, nine-sliced).
void framed(engine::Object& box);
/// A text label under `parent`.
ui::Text& makeLabel(engine::Object& parent, std::string name, std::string text, float fontSize, const Place& place,
                    ui::TextAlignment alignment = ui::TextAlignment::MiddleCenter, Color color = Color::white());
/// A button with a caption under `parent`; `onClick` runs on every click.
ui::Button& makeButton(engine::Object& parent, std::string name, std::string caption, const Place& place,
                       std::function<void()> onClick);

/// Makes `root` the scene's modal panel and selects `first` for keys and the controller;
/// returns the control that was selected before (to give back with endModal).
engine::Ref<engine::Object> beginModal(engine::Object& root, engine::Object* first);
/// Ends the modal state of `root` and selects `previous` again when it still exists.
void endModal(engine::Object& root, const engine::Ref<engine::Object>& previous);

}  // namespace pl::services
