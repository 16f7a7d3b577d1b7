#include <gtest/gtest.h>

#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace pl::ui {
namespace {

// The table's LCD: three lines on a 128 × 32 dot panel.
constexpr const char* kLcdScene = R"({"objects": [
  {"name": "LCD", "position": [0, 1, 2], "components": [
     {"type": "Canvas", "renderMode": "dotMatrix", "columns": 128, "rows": 32, "panelSize": [1.28, 0.32]},
     {"type": "RectTransform"}],
   "children": [
     {"name": "txt_Score", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "", "fontSize": 14, "alignment": "middleCenter"}]},
     {"name": "txt_Ball", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 0.5], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "", "fontSize": 7, "alignment": 3}]},
     {"name": "txt_Timer", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "", "fontSize": 7, "alignment": 5, "font": "fonts/DejaVuSansMono.ttf"}]}
   ]}
]})";

int litIn(const render::DotMatrix& d, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += d.at(x, y) > 0.5f ? 1 : 0;
  return n;
}

class DotCanvas : public test::UiFixture {};

TEST_F(DotCanvas, TextsLightTheirPartOfTheGrid) {
  load(kLcdScene);
  frames(1);
  const render::DotMatrix& dots = object("LCD").getComponent<Canvas>()->dots();
  ASSERT_EQ(dots.columns(), 128);
  ASSERT_EQ(dots.rows(), 32);
  EXPECT_EQ(litIn(dots, 0, 0, 128, 32), 0) << "empty texts light nothing";

  object("LCD/txt_Score").getComponent<Text>()->setText("1");
  frames(1);
  // "1" in the 5 × 7 font at twice its size: 2 × 2 dots per font dot, centred in the top half.
  int glyphDots = 0;
  for (int row = 0; row < render::DotMatrix::kGlyphHeight; ++row)
    for (int bits = render::DotMatrix::glyph('1')[row]; bits; bits >>= 1) glyphDots += bits & 1;
  EXPECT_EQ(litIn(dots, 0, 0, 128, 16), glyphDots * 4);
  EXPECT_EQ(litIn(dots, 0, 16, 128, 32), 0);
  EXPECT_GT(litIn(dots, 58, 0, 70, 16), 0) << "centred";
  EXPECT_EQ(litIn(dots, 0, 0, 50, 16), 0);

  object("LCD/txt_Ball").getComponent<Text>()->setText("BALL 1");
  object("LCD/txt_Timer").getComponent<Text>()->setText("30");
  frames(1);
  EXPECT_GT(litIn(dots, 0, 16, 40, 32), 0) << "left-aligned ball line, bottom left";
  EXPECT_GT(litIn(dots, 100, 16, 128, 32), 0) << "right-aligned timer from the TrueType font, bottom right";
  EXPECT_EQ(litIn(dots, 64, 16, 90, 32), 0);

  // The render pass hands the grid to the renderer as a panel at the canvas's place.
  ui::uiOf(scene());
  object("LCD/txt_Score").getComponent<Text>()->setText("");
  object("LCD/txt_Ball").getComponent<Text>()->setText("");
  object("LCD/txt_Timer").getComponent<Text>()->setText("");
  frames(1);
  EXPECT_EQ(litIn(dots, 0, 0, 128, 32), 0);
  const auto& list = static_cast<render::RenderService*>(engine_.service<render::RenderService>())->lastList();
  ASSERT_EQ(list.dotDisplays.size(), 1u);
  EXPECT_EQ(list.dotDisplays[0].matrix, &dots);
  EXPECT_FLOAT_EQ(list.dotDisplays[0].world.transformPoint({0, 0, 0}).z, 2);
}

// The grid is drawn again only when something a label shows changed; every
// such change (text, colour, alpha of a panel, activity, place) shows at once.
TEST_F(DotCanvas, UnchangedLabelsKeepTheirDotsAndEveryChangeRedraws) {
  load(kLcdScene);
  frames(1);
  render::DotMatrix& dots = object("LCD").getComponent<Canvas>()->dots();
  Text& score = *object("LCD/txt_Score").getComponent<Text>();
  score.setText("8");
  frames(1);
  const int lit = litIn(dots, 0, 0, 128, 16);
  ASSERT_GT(lit, 0);
  dots.set(0, 31, 1);  // a mark the next frames leave alone while nothing changes
  frames(3);
  EXPECT_EQ(dots.at(0, 31), 1.0f);

  score.color = Color{1, 1, 1, 0.5f};  // written directly, without setColor
  frames(1);
  EXPECT_EQ(dots.at(0, 31), 0.0f) << "redrawn";

  score.color = Color::white();
  score.text = "88";  // the field itself, without setText
  frames(1);
  EXPECT_GT(litIn(dots, 0, 0, 128, 16), lit);

  object("LCD/txt_Score").setActive(false);
  frames(1);
  EXPECT_EQ(litIn(dots, 0, 0, 128, 16), 0);
  object("LCD/txt_Score").setActive(true);
  frames(1);
  EXPECT_GT(litIn(dots, 0, 0, 128, 16), lit);
}

// A text far longer than the grid can show is cut before it is laid out,
// with one line in the log, so 17 labels of 100,000 characters cost no more
// than 17 full displays.
TEST_F(DotCanvas, TextsLongerThanTheGridCanShowAreCutWithOneLine) {
  load(kLcdScene);
  pl::test::LogCapture log;
  Text& score = *object("LCD/txt_Score").getComponent<Text>();
  score.setText(std::string(100000, '8'));
  frames(1);
  const std::size_t limit = UiSystem::maxDotTextLength(128, 32);
  EXPECT_EQ(limit, 16384u);
  int lines = 0;
  for (const auto& l : log.lines()) lines += l.find("100000 characters is more than the 128 × 32 dot display") != std::string::npos;
  EXPECT_EQ(lines, 1);
  score.setText(std::string(100000, '9'));
  frames(3);
  lines = 0;
  for (const auto& l : log.lines()) lines += l.find("characters is more than") != std::string::npos;
  EXPECT_EQ(lines, 1) << "logged once per label";
  EXPECT_GT(litIn(object("LCD").getComponent<Canvas>()->dots(), 0, 0, 128, 16), 0);
}

// A line too wide for its box at 14 dots is drawn in the 7-dot font, whole
// and centred, instead of losing its ends off both sides of the panel.
TEST_F(DotCanvas, ALineTooWideForItsBoxStepsDownToTheSmallFont) {
  load(kLcdScene);
  Text& score = *object("LCD/txt_Score").getComponent<Text>();
  const render::DotMatrix& dots = object("LCD").getComponent<Canvas>()->dots();
  auto litRows = [&] {
    int rows = 0;
    for (int y = 0; y < 32; ++y) rows += litIn(dots, 0, y, 128, y + 1) > 0 ? 1 : 0;
    return rows;
  };
  score.setText("BALL SAVED");  // fits at 14 dots
  frames(1);
  EXPECT_EQ(litRows(), 14);
  score.setText("SKILLSHOT COMPLETE");
  frames(1);
  EXPECT_EQ(litRows(), 7) << "drawn in the small font";
  EXPECT_EQ(litIn(dots, 0, 0, 4, 32), 0) << "nothing runs off the left edge";
  EXPECT_EQ(litIn(dots, 124, 0, 128, 32), 0) << "nothing runs off the right edge";
  EXPECT_GT(litIn(dots, 4, 0, 30, 32), 0) << "the line spans the panel, centred";
  EXPECT_GT(litIn(dots, 98, 0, 124, 32), 0);
}

TEST_F(DotCanvas, ModesAndAlignmentsAreNamesOrNumbers) {
  auto faults = faultsOf(R"({"objects": [{"name": "C", "components": [{"type": "Canvas", "renderMode": "lcd"}],
    "children": [{"name": "T", "components": [{"type": "Text", "alignment": 9}]}]}]})");
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_NE(faults[0].text().find("\"dotMatrix\" (2)"), std::string::npos) << faults[0].text();
  EXPECT_NE(faults[1].text().find("\"lowerRight\" (8)"), std::string::npos) << faults[1].text();
}

TEST_F(DotCanvas, BadGridSizeIsClampedAndReported) {
  test::LogCapture log;
  load(R"({"objects": [{"name": "LCD", "components": [{"type": "Canvas", "renderMode": 2, "columns": 0, "rows": 99999}]}]})");
  frames(1);
  const auto& dots = object("LCD").getComponent<Canvas>()->dots();
  EXPECT_EQ(dots.columns(), 1);
  EXPECT_EQ(dots.rows(), 1024);
  EXPECT_TRUE(log.contains("LCD"));
}

}  // namespace
}  // namespace pl::ui
