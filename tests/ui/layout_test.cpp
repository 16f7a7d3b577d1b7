/*
 * Checks how interface rectangles, canvas scale and text lines are placed, first by calling the
 * arithmetic directly and then through loaded scenes. In the scene tests the JSON becomes
 * RectTransforms, layout() computes their screen rectangles and screenRect() reads them back. A
 * resize or pivot change shows only after another layout() call, so the tests make one before
 * reading. Coordinates start at the bottom left with y growing upwards, so a rectangle's top edge
 * is y + height.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_layout.h"
#include "ui_fixture.h"

namespace pl::ui {
namespace {

using render::Rect;

void expectRect(const Rect& r, const Rect& e, const std::string& what) {
  EXPECT_NEAR(r.x, e.x, 1e-3f) << what;
  EXPECT_NEAR(r.y, e.y, 1e-3f) << what;
  EXPECT_NEAR(r.width, e.width, 1e-3f) << what;
  EXPECT_NEAR(r.height, e.height, 1e-3f) << what;
}

// The size is added to the span between the anchors, and the position moves the pivot away from
// the anchor point, so the same size means a margin when stretched and a plain extent when the
// anchors coincide.
struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, size;
  Rect expected;  // in a parent rect of (0, 0, 200, 100)
};

TEST(LayoutRect, AnchorsPivotOffsetsAndSize) {
  // In the stretched case the 200 × 100 span plus (-20, -10) gives 180 × 90, centred on (100, 50),
  // hence the corner (10, 5). In the top-right case the pivot lands on (190, 90), and taking off
  // the full 40 × 20 gives (150, 70).
  const RectCase cases[] = {
      {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {80, 40, 40, 20}},
      {"top-right corner, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 20}, {150, 70, 40, 20}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {10, 5, 180, 90}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {0, 5, 200, 30}},
      {"pivot y 1 hangs below the anchor", {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, 0}, {40, 20}, {80, -20, 40, 20}},
  };
  for (const RectCase& c : cases)
    expectRect(layoutRect({0, 0, 200, 100}, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size), c.expected,
               c.name);
}

TEST(LayoutRect, CanvasScaleFollowsTheReferenceResolution) {
  Canvas c;
  c.referenceResolution = {1280, 720};
  c.matchWidthOrHeight = 0;
  // Match 0 uses the width alone, 2560 / 1280 = 2; match 1 below uses the height alone, 720 / 720
  // = 1.
  EXPECT_FLOAT_EQ(c.scaleFor({2560, 720}), 2);
  c.matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(c.scaleFor({2560, 720}), 1);
  c.matchWidthOrHeight = 0.5f;
  // Halfway is the geometric mean of the two ratios, sqrt(2 × 1), not their average of 1.5.
  EXPECT_NEAR(c.scaleFor({2560, 720}), std::sqrt(2.0f), 1e-5f);
  c.scaleMode = ScaleMode::ConstantPixelSize;
  c.scaleFactor = 3;
  EXPECT_FLOAT_EQ(c.scaleFor({100, 100}), 3);
  // The mode has to go back first, because the constant mode would answer with scaleFactor
  // whatever the screen size.
  c.scaleMode = ScaleMode::ScaleWithScreenSize;
  EXPECT_FLOAT_EQ(c.scaleFor({0, 0}), 1) << "an unknown screen size must not divide by zero";
}

class UiLayout : public test::UiFixture {};

// Lengths are in units of the 1280 × 720 reference, and matchWidthOrHeight 1 makes the screen's
// height alone decide how many pixels a unit takes.
constexpr const char* kPanelScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1},
                                    {"type": "RectTransform"}],
   "children": [
     {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                       "pivot": [1, 1], "anchoredPosition": [-20, -20], "sizeDelta": [200, 100]}],
      "children": [
        {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [-20, -20]}]},
        {"name": "Half", "scale": [0.5, 0.5, 1],
         "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                         "sizeDelta": [100, 100]}]}
      ]}
   ]}
]})";

TEST_F(UiLayout, PanelKeepsItsCornerAtTwoScreenSizes) {
  load(kPanelScene);
  struct Size {
    int w, h;
    float scale;  // matched to the height
  };
  // At 800 × 360 the width ratio is 0.625 and the height ratio 0.5, so this size tells matching
  // the height from matching the width; the other two sizes have equal ratios.
  for (Size s : {Size{1280, 720, 1}, Size{1920, 1080, 1.5f}, Size{800, 360, 0.5f}}) {
    resize(s.w, s.h);
    ui().layout(ui().screenSize());
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    const float k = s.scale;
    // The panel's top-right corner sits 20 units inside the screen's. At 1920 × 1080 that is
    // (1890, 1050), which puts the panel at (1590, 900) with a size of 300 × 150.
    const float right = static_cast<float>(s.w) - 20 * k, top = static_cast<float>(s.h) - 20 * k;
    expectRect(object("Canvas/Panel").getComponent<RectTransform>()->screenRect(),
               {right - 200 * k, top - 100 * k, 200 * k, 100 * k}, "panel " + at);
    // Stretched with -20, the child loses 10 units on each side, so its left edge is 190 units
    // from the panel's right edge.
    expectRect(object("Canvas/Panel/Fill").getComponent<RectTransform>()->screenRect(),
               {right - 190 * k, top - 90 * k, 180 * k, 80 * k}, "fill " + at);
    // The object's own scale of 0.5 shrinks 100 units to 50 around the pivot, which lies on the
    // panel's bottom-left corner.
    expectRect(object("Canvas/Panel/Half").getComponent<RectTransform>()->screenRect(),
               {right - 200 * k, top - 100 * k, 50 * k, 50 * k}, "scaled child " + at);
  }
}

TEST_F(UiLayout, MovingThePivotAtRunTimeMovesThePanel) {
  load(kPanelScene);
  auto* panel = object("Canvas/Panel").getComponent<RectTransform>();
  ui().layout(ui().screenSize());
  const float top = panel->screenRect().y + panel->screenRect().height;
  // The anchored position stays the same, so the screen point that held the top edge now holds the
  // bottom edge and the panel moves up by its own height.
  panel->setPivot({panel->getPivot().x, 0});  // the panel now hangs from its bottom edge
  ui().layout(ui().screenSize());
  EXPECT_NEAR(panel->screenRect().y, top, 1e-3f);
  EXPECT_FLOAT_EQ(panel->getPivot().y, 0);
}

// Text layout with the shipped font needs no renderer.
TEST_F(UiLayout, TextLinesAlignInTheirRectangle) {
  std::string error;
  auto font = engine_.assets().load<Font>(kDefaultFontPath, error);
  ASSERT_TRUE(font) << error;
  const FontGlyphs glyphs(*font);
  auto runs = parseMarkup("AB\nA", Color::white(), 20);
  TextLayout l;
  layoutText(glyphs, runs, {300, 200}, TextAlignment::UpperLeft, 1, l);
  ASSERT_EQ(l.lineCount, 2);
  // The line break produces no glyph: indices 0 and 1 are the first line and index 2 is the A of
  // the second.
  ASSERT_EQ(l.glyphs.size(), 3u);
  const float lineH = font->lineHeight(20);
  EXPECT_NEAR(l.extent.y, 2 * lineH, 1e-3f);
  const float wideLine = l.extent.x;
  const float xLeft = l.glyphs[2].box.x, yTop = l.glyphs[2].box.y;
  // The same layout object is filled again, so each call must replace the earlier glyphs for index
  // 2 to keep its meaning.
  layoutText(glyphs, runs, {300, 200}, TextAlignment::MiddleCenter, 1, l);
  const float shortLine = font->glyph('A', 20).advance;
  // The line moves by half of the free width. The tolerance of about one pixel leaves room for
  // rounding to whole pixels.
  EXPECT_NEAR(l.glyphs[2].box.x, xLeft + (300 - shortLine) / 2, 1.01f);
  // With y upwards, moving the block down by half of the free height lowers y.
  EXPECT_NEAR(l.glyphs[2].box.y, yTop - (200 - 2 * lineH) / 2, 1.01f);
  layoutText(glyphs, runs, {300, 200}, TextAlignment::LowerRight, 1, l);
  // Taking offsetX off the box gives the pen position of the B, and adding its advance gives the
  // end of the line, which should meet the right edge at 300.
  EXPECT_NEAR(l.glyphs[1].box.x + font->glyph('B', 20).advance - font->glyph('B', 20).offsetX, 300, 2.01f);
  EXPECT_NEAR(l.glyphs[2].box.y, yTop - (200 - 2 * lineH), 1.01f);
  EXPECT_GT(wideLine, shortLine);
  // Bigger markup makes a taller line.
  layoutText(glyphs, parseMarkup("<size=40>A</size>\nA", Color::white(), 20), {300, 200}, TextAlignment::UpperLeft, 1,
             l);
  // A line is as tall as its largest run, so only the first one grows to the height for size 40.
  EXPECT_NEAR(l.extent.y, font->lineHeight(40) + lineH, 1e-3f);
}

}  // namespace
}  // namespace pl::ui

namespace pl::ui {
namespace {

TEST_F(UiLayout, CameraCanvasFillsItsCamerasViewportWhileTheCameraIsActive) {
  load(R"({"objects": [
    {"name": "Text_Camera", "components": [{"type": "Camera", "viewportRect": [0.5, 0, 0.5, 0.5]}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "renderMode": 1, "worldCamera": "Text_Camera",
                                       "referenceResolution": [640, 360]}, {"type": "RectTransform"}],
     "children": [{"name": "Box", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                  "sizeDelta": [0, 0]}, {"type": "Image"}]}]}
  ]})");
  ui().layout(ui().screenSize());
  // The viewport is the right half and lower half of the 1280 × 720 screen, 640 × 360 pixels from
  // x = 640. That equals the reference resolution, so the scale is 1.
  expectRect(object("Canvas/Box").getComponent<RectTransform>()->screenRect(), {640, 0, 640, 360}, "viewport");
  EXPECT_TRUE(ui().pointerOverInterface({700, 100}));
  EXPECT_FALSE(ui().pointerOverInterface({100, 100}));
  object("Text_Camera").setActive(false);
  // No layout() runs in between, so the pointer query itself has to notice that the camera is
  // inactive.
  EXPECT_FALSE(ui().pointerOverInterface({700, 100})) << "hidden with its camera";
}

}  // namespace
}  // namespace pl::ui
