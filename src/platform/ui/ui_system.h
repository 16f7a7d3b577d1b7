#pragma once
// The interface of one scene: lays out its canvases, owns the selection,
// turns pointers, navigation and "Submit" into button presses once per frame
// (in the animate phase, in unscaled time so paused games keep working) and
// lights the dot-matrix canvases.
//
// Touches on controls: the game asks touchOnInterface(scene, touch) (or
// pointerOverInterface(scene, pixel)) before it treats a touch as a table
// touch; the answer comes from the current layout, so it does not depend on
// whether the game or the interface runs first in a frame.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/input/input.h"
#include "platform/render/types.h"
#include "platform/ui/markup.h"
#include "platform/ui/text_layout.h"

namespace pl::ui {

class Button;
class Canvas;
class EventSystem;
class Image;
class RectTransform;
class Text;

/// One laid-out interface object, in draw order (back to front).
struct UiNode {
  engine::Object* object = nullptr;
  Canvas* canvas = nullptr;       ///< the canvas it is drawn on
  render::Rect rect;              ///< frame pixels, from the bottom-left
  float pixelScale = 1;           ///< pixels per layout unit (font sizes scale by it)
  float alpha = 1;                ///< product of the panel groups above and at it
  bool interactable = true;       ///< every panel group above and at it is interactable
  bool blocksInput = true;        ///< every panel group above and at it blocks input
  Image* image = nullptr;
  Text* text = nullptr;
  Button* button = nullptr;       ///< a button on the object itself
  Button* owner = nullptr;        ///< the nearest button at or above it (presses go there)
};

class UiSystem final : public engine::SceneSystem {
 public:
  /// Made by Scene::system<UiSystem>() on first use.
  explicit UiSystem(engine::Scene& scene);

  // ---- selection ----
  /// Selects a control (null clears); a newly selected control shows its selected tint.
  void setSelected(engine::Object* object);
  /// The selected control, null when none (or destroyed).
  engine::Object* selected() const;
  void clearSelection() { setSelected(nullptr); }
  /// Moves the selection to the nearest interactable button in `direction` (x right, y up).
  /// With nothing selected nothing moves (the game clears the selection during play so that
  /// its keys reach only the table). Returns whether the selection changed.
  bool navigate(Vec2 direction);

  // ---- modal panels ----
  /// Makes the tree under `root` modal (a dialog, a full-screen advert): until it is popped,
  /// destroyed or hidden, presses and navigation reach only buttons inside it and "Submit"
  /// clicks only a selected control inside it. Modals stack; the last live one counts.
  void pushModal(engine::Object& root);
  /// Ends the modal state of `root` (anywhere in the stack).
  void popModal(engine::Object& root);
  /// The modal root in force, null when none.
  engine::Object* modal() const;
  // ---- pointers ----
  /// True when a pixel (from the bottom-left) is over an interface element that blocks input:
  /// a button, or an image with raycastTarget, on an active screen or camera canvas.
  bool pointerOverInterface(Vec2 pixel);
  /// True for every phase of a touch that began over such an element (decided when it began), so a
  /// finger that lands on a button and slides onto the table stays the interface's.
  bool touchOnInterface(const input::Touch& touch);
  /// The button a press at `pixel` would reach (top-most), or null.
  Button* buttonAt(Vec2 pixel);

  // ---- layout ----
  /// Lays out every screen and camera canvas for a frame of `size` pixels; the nodes stay valid until the
  /// next layout or until objects change.
  const std::vector<UiNode>& layout(Vec2 size);
  /// The frame size the interface uses: the renderer's, else the input's screen, else 1280 × 720.
  Vec2 screenSize() const;

  /// The scene's EventSystem, if any (set by the component).
  void setEventSystem(EventSystem* es);

  /// Every enabled canvas, in the order they were enabled.
  std::span<Canvas* const> canvases() const { return canvases_; }

  // ---- used by the components ----
  void addCanvas(Canvas& c);
  void removeCanvas(Canvas& c);
  /// Redraws the dot grid of a dot-matrix canvas from its texts, when what
  /// it shows changed since the last call (texts, fonts, sizes, colours,
  /// layout, alpha). Texts longer than the grid could ever show are cut
  /// (logged once per label).
  void rasterizeDots(Canvas& canvas);
  /// Longest text a label of a `columns` × `rows` dot grid lays out: four
  /// characters per dot, room for markup around every character that can show.
  static std::size_t maxDotTextLength(int columns, int rows);

  void animate(float dt) override;

 private:
  void walk(engine::Object& o, const render::Rect& parentRect, Vec2 origin, Vec2 scale, const UiNode& parent,
            bool root, std::vector<UiNode>& out);
  void updatePointer(std::vector<engine::Ref<Button>>& clicks);
  void updateNavigation(float dt, std::vector<engine::Ref<Button>>& clicks);
  void updateStates();
  /// True when the labels of `canvas` (just walked into dotNodes_) are what its dots were last drawn from.
  bool dotsUpToDate(const Canvas& canvas);

  engine::Scene& scene_;
  std::vector<Canvas*> canvases_;
  std::vector<UiNode> nodes_;
  std::vector<UiNode> dotNodes_;
  std::vector<engine::Ref<Button>> clicks_;
  std::vector<StyledRun> runs_;      // dot-matrix text scratch
  TextLayout placed_;
  // TrueType glyph coverage, by font, codepoint and size (LCD texts use a few dozen).
  struct CachedGlyph {
    std::uint64_t font = 0;
    char32_t codepoint = 0;
    float size = 0;
    GlyphMetrics metrics;
    std::vector<std::uint8_t> cover;
  };
  std::vector<CachedGlyph> glyphCache_;
  std::vector<engine::Ref<Text>> cutLogged_;  // labels whose cut was logged
  const CachedGlyph& coverage(const Font& font, char32_t codepoint, float size);
  // What each dot-matrix canvas was last drawn from: a canvas whose labels,
  // places and styles are all unchanged keeps its dots (glyph rasterizing is
  // the costly part of a frame otherwise).
  struct DotLabel {
    const Text* text = nullptr;
    std::string content;
    bool shown = false;
    render::Rect rect;
    float pixelScale = 0, alpha = 0, fontSize = 0, lineSpacing = 0;
    Color color;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool richText = false;
    const Font* font = nullptr;
  };
  struct DotCanvasState {
    const Canvas* canvas = nullptr;
    std::vector<DotLabel> labels;
  };
  std::vector<DotCanvasState> dotStates_;
  std::vector<Canvas*> order_;
  engine::Ref<engine::Object> selected_;
  engine::Ref<EventSystem> eventSystem_;
  std::vector<engine::Ref<engine::Object>> modals_;
  // Pointer state: the button a press began on, per finger.
  struct Press {
    int finger = -1;
    engine::Ref<Button> button;
  };
  std::vector<Press> presses_;
  // Per finger id: whether its touch began on the interface, and the frame that was decided in.
  std::array<bool, input::Input::kMaxTouches> fingerOnInterface_;
  std::array<std::uint64_t, input::Input::kMaxTouches> fingerJudged_;
  engine::Ref<Button> hovered_;
  engine::Ref<Button> submitHeld_;
  // Navigation repeat.
  Vec2 heldDirection_{};
  float repeatTimer_ = 0;
};

/// The pixel rectangle of a camera object's viewport on a frame of `size` pixels (camera canvases).
render::Rect cameraViewport(engine::Object& camera, Vec2 size);

/// The scene's interface system (made on first use).
UiSystem& uiOf(engine::Scene& scene);
/// Shorthand for uiOf(scene).pointerOverInterface(pixel).
bool pointerOverInterface(engine::Scene& scene, Vec2 pixel);
/// Shorthand for uiOf(scene).touchOnInterface(touch): the game skips such touches.
bool touchOnInterface(engine::Scene& scene, const input::Touch& touch);

}  // namespace pl::ui
