/*
 * Drives the interface with injected key, pad and touch events and reads back what came of them:
 * the selected object, click counts, recorded messages, alpha values and drawn quads. Scenes are
 * JSON text, largely the button grid from gridScene(), and the two components defined here are
 * registered so that this text can name them. Events are sent first and take effect when a frame
 * runs, so a test sends, steps frames and then checks. The touch tests at the end reuse the same
 * fixture to look at the interface from the side of a table component.
 */
#include <gtest/gtest.h>

#include "platform/engine/time.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/fade.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_resources.h"
#include "ui_fixture.h"

namespace pl::ui {

/// Records the messages a button sends it.
class ClickProbe final : public engine::Component {
 public:
  void Hit() { calls.push_back("Hit"); }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
  // std::to_string writes six decimals, so 0.5 is recorded as "Scale 0.500000", the text the
  // binding test expects.
  void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
  void Say(std::string s) { calls.push_back("Say " + s); }
  // Kept in the order of arrival, so a comparison checks the order of the bindings too. Tests
  // clear it between steps.
  std::vector<std::string> calls;
};

// Scenes and click bindings refer to this type and its messages by these names as strings, so
// renaming a method here means changing the scene text and bindings as well.
PL_REGISTER_COMPONENT(ClickProbe) {
  PL_MESSAGE(Hit);
  PL_MESSAGE(Count);
  PL_MESSAGE(Scale);
  PL_MESSAGE(Say);
}

namespace {

using input::Key;

// A 3 × 3 grid of 100 × 60 buttons, 20 apart, centred on a 1280 × 720 canvas.
std::string gridScene(const std::string& extra = "") {
  std::string buttons;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // The pitch is size plus gap: 100 + 20 across and 60 + 20 down. Positive y is up, so row 0
      // is the top one: B00 sits at (-120, 80) and B22 at (120, -80).
      const int x = (col - 1) * 120, y = (1 - row) * 80;
      buttons += std::string(buttons.empty() ? "" : ",") + R"({"name": "B)" + std::to_string(row) +
                 std::to_string(col) + R"(", "components": [
           {"type": "RectTransform", "anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) +
                 R"(], "sizeDelta": [100, 60]},
           {"type": "Image"}, {"type": "Button"}]})";
    }
  // The extra text goes in right after Grid's closing brace, so it must start with a comma. Its
  // objects become children of Canvas beside Grid and are found as "Canvas/Label", not under the
  // grid.
  return R"({"objects": [
    {"name": "EventSystem", "components": [{"type": "EventSystem", "firstSelected": "B00"}]},
    {"name": "Probe", "components": [{"type": "ClickProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Grid", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                       "sizeDelta": [0, 0]}, {"type": "PanelGroup"}],
       "children": [)" + buttons + R"(]})" + extra + R"(]}
  ]})";
}

class UiControls : public test::UiFixture {
 protected:
  // Gives the bare name, not the path, so it still matches after a button has been moved to
  // another parent.
  std::string selectedName() {
    engine::Object* o = ui().selected();
    return o ? o->name() : "(none)";
  }
  // Lays the interface out first, so the rectangle fits the tree as it is now and not as it was at
  // the last frame. The path must lead to an object with a RectTransform.
  Vec2 centreOf(std::string_view path) {
    ui().layout(ui().screenSize());
    const render::Rect r = object(path).getComponent<RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
};

TEST_F(UiControls, ArrowsAndPadMoveToTheNearestButton) {
  load(gridScene());
  frames(1);
  ASSERT_EQ(selectedName(), "B00");
  struct Step {
    Key key;
    const char* expected;
  };
  // Each step starts where the last one ended, beginning at B00, so the order matters. A press
  // towards an edge with no button beyond it leaves the selection alone, as at B02 and B21.
  const Step steps[] = {{Key::Right, "B01"}, {Key::Right, "B02"}, {Key::Right, "B02"},  // no wrap at the edge
                        {Key::Down, "B12"},  {Key::Left, "B11"},  {Key::Down, "B21"},
                        {Key::Down, "B21"},  {Key::Up, "B11"},    {Key::Left, "B10"}};
  for (const Step& s : steps) {
    tapKey(s.key);
    EXPECT_EQ(selectedName(), s.expected) << "after key " << static_cast<int>(s.key);
  }
  // The controller's stick reaches the same "Horizontal" axis.
  send(input::InputEvent::padAxis(0, input::PadAxis::LeftX, 0.9f));
  // The keys ended on B10, so one push of the stick to the right lands on B11.
  frames(1);
  EXPECT_EQ(selectedName(), "B11");
  // The stick goes back to the centre so that it is no longer a held direction when the next key
  // is tapped.
  send(input::InputEvent::padAxis(0, input::PadAxis::LeftX, 0));
  frames(1);
  // A disabled button is skipped: the nearest one beyond it wins (ties go to the earlier one).
  object("Canvas/Grid/B12").getComponent<Button>()->setInteractable(false);
  // From B11 at (0, 0), B02 at (120, 80) and B22 at (120, -80) are equally far once B12 is out,
  // and B02 comes first in the scene.
  tapKey(Key::Right);
  EXPECT_EQ(selectedName(), "B02");
}

TEST_F(UiControls, ATapDownAndUpWithinOneFrameStillMovesOnce) {
  load(gridScene());
  frames(1);
  // Both events arrive before the frame runs, so the key is already up again when the interface
  // looks. Reading only the held state would lose the press.
  send(input::InputEvent::keyDown(Key::Right));
  send(input::InputEvent::keyUp(Key::Right));
  frames(1);
  EXPECT_EQ(selectedName(), "B01");
  send(input::InputEvent::padButton(0, input::PadButton::DpadDown, true));
  send(input::InputEvent::padButton(0, input::PadButton::DpadDown, false));
  // The second frame would show a press that was counted twice, by moving on from B11 to B21.
  frames(2);
  EXPECT_EQ(selectedName(), "B11");
}

TEST_F(UiControls, HeldDirectionRepeatsAfterTheDelay) {
  load(gridScene());
  frames(1);
  send(input::InputEvent::keyDown(Key::Down));
  // The first move comes at once, on the press. Only the repeats wait.
  frames(1);
  EXPECT_EQ(selectedName(), "B10");
  stepSeconds(0.4);
  EXPECT_EQ(selectedName(), "B10") << "no repeat before repeatDelay";
  // The key has now been down for about 0.55 s, so the delay has to end between the two checks.
  // B20 is in the bottom row, so further repeats could not move the selection.
  stepSeconds(0.15);
  EXPECT_EQ(selectedName(), "B20");
}

TEST_F(UiControls, NothingSelectedMeansKeysLeaveTheInterfaceAlone) {
  load(gridScene());
  frames(1);
  // With the selection cleared, neither an arrow nor Return may bring back "firstSelected" or
  // click it.
  ui().clearSelection();
  tapKey(Key::Right);
  tapKey(Key::Return);
  EXPECT_EQ(ui().selected(), nullptr);
  EXPECT_EQ(object("Canvas/Grid/B00").getComponent<Button>()->clickCount(), 0);
}

TEST_F(UiControls, AModalPanelKeepsPressesNavigationAndSubmitToItself) {
  load(gridScene());
  frames(1);
  // The middle row is the "dialog": only its buttons answer while it is modal.
  engine::Object& row = scene().createObject("Row", &object("Canvas/Grid"));
  // The new parent changes the paths: these three are found under Canvas/Grid/Row from here on,
  // while B00 stays directly under the grid.
  for (const char* name : {"B10", "B11", "B12"}) object(std::string("Canvas/Grid/") + name).setParent(&row, false);
  ui().pushModal(row);
  // Starts the selection inside the modal, so that Up has only buttons outside to go to and has to
  // stay put.
  ui().setSelected(&object("Canvas/Grid/Row/B11"));
  tapKey(Key::Up);
  EXPECT_EQ(selectedName(), "B11") << "the button above lies outside the modal";
  tapKey(Key::Right);
  EXPECT_EQ(selectedName(), "B12");
  // The press must neither click B00 nor take the selection away from B12; both are checked.
  tap(centreOf("Canvas/Grid/B00"));
  EXPECT_EQ(object("Canvas/Grid/B00").getComponent<Button>()->clickCount(), 0) << "a press outside is swallowed";
  EXPECT_EQ(selectedName(), "B12");
  tap(centreOf("Canvas/Grid/Row/B10"));
  EXPECT_EQ(object("Canvas/Grid/Row/B10").getComponent<Button>()->clickCount(), 1);
  // A selection left outside (set from code) takes no "Submit".
  ui().setSelected(&object("Canvas/Grid/B00"));
  tapKey(Key::Return);
  EXPECT_EQ(object("Canvas/Grid/B00").getComponent<Button>()->clickCount(), 0);
  // Hidden or popped, the modal lets everything through again.
  row.setActive(false);
  // Hiding the row is enough for modal() to report none, even though it has not been popped yet.
  EXPECT_EQ(ui().modal(), nullptr);
  row.setActive(true);
  ui().popModal(row);
  // B00 has stayed selected since the refused Return above, so the same key now clicks it and the
  // count goes from 0 to 1.
  tapKey(Key::Return);
  EXPECT_EQ(object("Canvas/Grid/B00").getComponent<Button>()->clickCount(), 1);
}

TEST_F(UiControls, ClickBindingsReachTheTargetsMessages) {
  load(gridScene());
  auto* button = object("Canvas/Grid/B11").getComponent<Button>();
  auto* probe = object("Probe").getComponent<ClickProbe>();
  // The argument holds its kind, then an int, a float and a string slot, of which the one named by
  // the kind is filled here. Empty braces send the message without an argument.
  button->onClick = {{&object("Probe"), "Hit", {}},
                     {&object("Probe"), "Count", {ClickArgument::Kind::Int, 3, 0, ""}},
                     {&object("Probe"), "Scale", {ClickArgument::Kind::Float, 0, 0.5f, ""}},
                     {&object("Probe"), "Say", {ClickArgument::Kind::String, 0, 0, "go"}}};
  frames(1);
  // A touch down and up on the button clicks it once, on release.
  send(input::InputEvent::touch(input::InputEvent::Type::TouchDown, 3, centreOf("Canvas/Grid/B11")));
  // Down and up get a frame each, so the pressed state in between can be seen before any message
  // has been sent.
  frames(1);
  EXPECT_TRUE(probe->calls.empty());
  EXPECT_EQ(button->state(), ButtonState::Pressed);
  send(input::InputEvent::touch(input::InputEvent::Type::TouchUp, 3, centreOf("Canvas/Grid/B11")));
  frames(1);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit", "Count 3", "Scale 0.500000", "Say go"}));
  EXPECT_EQ(selectedName(), "B11") << "a pressed control becomes the selected one";
  // "return" clicks the selected control.
  probe->calls.clear();
  // Return runs the whole list of bindings, just as a touch does.
  tapKey(Key::Return);
  EXPECT_EQ(probe->calls.size(), 4u);
  // Released elsewhere: no click.
  probe->calls.clear();
  send(input::InputEvent::touch(input::InputEvent::Type::TouchDown, 3, centreOf("Canvas/Grid/B11")));
  frames(1);
  // The point (5, 5) lies in the corner of the canvas, well away from the centred grid.
  send(input::InputEvent::touch(input::InputEvent::Type::TouchUp, 3, {5, 5}));
  frames(1);
  EXPECT_TRUE(probe->calls.empty());
  // A group that is not interactable stops clicks.
  object("Canvas/Grid").getComponent<PanelGroup>()->setInteractable(false);
  tap(centreOf("Canvas/Grid/B11"));
  tapKey(Key::Return);
  EXPECT_TRUE(probe->calls.empty());
  // Only the group was changed, yet the button reports itself as disabled: its state takes the
  // group above it into account.
  EXPECT_EQ(button->state(), ButtonState::Disabled);
}

TEST_F(UiControls, BindingsComeFromTheSceneFile) {
  load(gridScene(R"(, {"name": "Solo", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [50, 50]},
        {"type": "Button", "onClick": [{"target": "Probe", "message": "Count", "argument": 7},
                                        {"target": "Probe", "message": "Say", "argument": "hi"},
                                        {"target": "Probe", "message": "Hit"}]}]})"));
  frames(1);
  // The tap falls inside Solo's 50 × 50 square in the corner of the canvas. Solo has no Image, so
  // the Button alone is enough to receive it.
  tap({10, 10});
  // The type of the JSON value picks the kind of argument: 7 arrives as an int, "hi" as a string,
  // and a binding without one calls the plain message.
  EXPECT_EQ(object("Probe").getComponent<ClickProbe>()->calls, (std::vector<std::string>{"Count 7", "Say hi", "Hit"}));
  auto faults = faultsOf(R"({"objects": [{"name": "B", "components": [
      {"type": "Button", "onClick": [{"target": "B", "message": "x", "argument": [1]}]}]}]})");
  // An array is no valid argument. It is the one fault reported; the message name "x" adds none at
  // load.
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].text().find("argument"), std::string::npos) << faults[0].text();
}

TEST_F(UiControls, TouchesOnControlsAreReportedSoTheGameCanIgnoreThem) {
  load(gridScene());
  frames(1);
  EXPECT_TRUE(pointerOverInterface(scene(), centreOf("Canvas/Grid/B00")));
  EXPECT_FALSE(pointerOverInterface(scene(), {5, 5}));
  // The buttons stay visible and active here. A group that does not block input lets touches on
  // its children through to the table.
  object("Canvas/Grid").getComponent<PanelGroup>()->setBlocksInput(false);
  EXPECT_FALSE(pointerOverInterface(scene(), centreOf("Canvas/Grid/B00")));
  object("Canvas/Grid").getComponent<PanelGroup>()->setBlocksInput(true);
  // B00 has both a Button and an Image. They are switched off one after the other, and the point
  // only counts as free once both are out.
  object("Canvas/Grid/B00").getComponent<Button>()->setEnabled(false);
  EXPECT_TRUE(pointerOverInterface(scene(), centreOf("Canvas/Grid/B00"))) << "its image still covers the table";
  object("Canvas/Grid/B00").getComponent<Image>()->raycastTarget = false;
  EXPECT_FALSE(pointerOverInterface(scene(), centreOf("Canvas/Grid/B00")));
  object("Canvas/Grid").setActive(false);
  EXPECT_FALSE(pointerOverInterface(scene(), centreOf("Canvas/Grid/B00")));
}

TEST_F(UiControls, FadeReachesItsAlphaInRealTime) {
  load(gridScene());
  auto* group = object("Canvas/Grid").getComponent<PanelGroup>();
  group->setAlpha(0);
  scene().time().timeScale = 0;  // a paused game still fades its panels
  fadeTo(*group, 1, 0.5f);
  // Half of the 0.5 s has passed, so the alpha should be near 0.5; the wide bounds leave room for
  // the length of a frame.
  stepSeconds(0.25);
  EXPECT_GT(group->getAlpha(), 0.3f);
  EXPECT_LT(group->getAlpha(), 0.7f);
  stepSeconds(0.3);
  // Compared exactly, because the fade has to finish on its target and not merely near it.
  EXPECT_EQ(group->getAlpha(), 1.0f);
  EXPECT_FALSE(group->fading());
  // A new fade replaces a running one; zero seconds is immediate.
  group->fadeTo(0, 10);
  frames(2);
  // Takes effect without a frame and ends the ten-second fade. Had that one gone on, the alpha
  // would have drifted from 0.25 towards 0 in the next half second.
  group->fadeTo(0.25f, 0);
  EXPECT_EQ(group->getAlpha(), 0.25f);
  stepSeconds(0.5);
  EXPECT_EQ(group->getAlpha(), 0.25f);
  // Deactivated mid-fade, the group stops where it was; zero seconds sets even a hidden panel,
  // so it shows at that alpha when it comes back.
  group->fadeTo(1, 1);
  stepSeconds(0.25);
  object("Canvas/Grid").setActive(false);
  // Read after the group was deactivated, so the comparison below shows whether it moves while
  // hidden.
  const float stopped = group->getAlpha();
  EXPECT_GT(stopped, 0.25f);
  EXPECT_LT(stopped, 1.0f);
  // Long enough for the rest of the one-second fade, had it still been running.
  stepSeconds(1);
  EXPECT_EQ(group->getAlpha(), stopped);
  EXPECT_FALSE(group->fading());
  group->fadeTo(0, 0);
  EXPECT_EQ(group->getAlpha(), 0.0f) << "a zero-second fade left the inactive panel's alpha alone";
  // Coming back must neither resume the fade towards 1 that was cut off nor restore the alpha it
  // stopped at.
  object("Canvas/Grid").setActive(true);
  frames(1);
  EXPECT_EQ(group->getAlpha(), 0.0f);
}

TEST_F(UiControls, OverlayDrawsImagesAndLabelsThroughTheRenderer) {
  load(gridScene(R"(, {"name": "Label", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 80]},
        {"type": "Text", "text": "<color=#FF0000>HI</color>\nTHERE", "fontSize": 30}]},
      {"name": "Sliced", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 200]},
        {"type": "Image", "texture": "ui/panel.png", "border": [12, 12, 12, 12]}]})"));
  frames(1);
  auto& renderer = *render::rendererOf(engine_);
  // Nine plain images, seven glyphs (line breaks draw nothing) and nine slices of the bordered image.
  EXPECT_EQ(renderer.stats().overlayQuads, 9u + 7u + 9u);
  // An alpha of 0 takes the nine grid images out of the count altogether; they are not submitted
  // as transparent quads. The label and the sliced image lie outside the grid and stay.
  object("Canvas/Grid").getComponent<PanelGroup>()->setAlpha(0);
  frames(1);
  EXPECT_EQ(renderer.stats().overlayQuads, 7u + 9u);
  // An empty text adds no quads, and without a border the nine slices become one plain quad, which
  // is all that is left.
  object("Canvas/Label").getComponent<Text>()->setText("");
  object("Canvas/Sliced").getComponent<Image>()->border = {0, 0, 0, 0};
  frames(1);
  EXPECT_EQ(renderer.stats().overlayQuads, 1u);
}

// The glyph atlas starts over when it is full. When that happens half-way
// through a frame, the labels laid out before it must still point at their
// glyphs: every glyph quad's uv is where the atlas now holds that glyph.
TEST_F(UiControls, LabelsKeepTheirGlyphsWhenTheAtlasStartsOverMidFrame) {
  load(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "First", "components": [{"type": "RectTransform", "sizeDelta": [1200, 700]},
        {"type": "Text", "text": "AB", "fontSize": 500}]},
      {"name": "Second", "components": [{"type": "RectTransform", "sizeDelta": [1200, 700]},
        {"type": "Text", "text": "CDEFG", "fontSize": 500}]}]}]})");
  // This frame puts the seven glyphs A to G into the atlas, which leaves too little room for the
  // next text.
  frames(1);
  // Five new big glyphs do not fit beside the seven already held: the atlas
  // starts over while "Second" is laid out, after "First" took its glyphs.
  object("Canvas/Second").getComponent<Text>()->setText("KMNOP");
  // Made after the first frame, so the line it must find comes from the frame below.
  test::LogCapture log;
  frames(1);
  // Without the restart the uv checks would pass without testing anything, so the test stops here
  // if it did not happen.
  ASSERT_TRUE(log.contains("glyph atlas full"));
  UiResources& res = uiResourcesOf(engine_);
  const Font& font = *res.defaultFontOf(engine_);
  const render::RenderList& list = engine_.service<render::RenderService>()->lastList();
  // The overlay holds one quad per glyph in drawing order: the two of "First", then the five of
  // "Second".
  const std::string drawn = "ABKMNOP";
  ASSERT_EQ(list.overlay.size(), drawn.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    // Asks the atlas where the glyph lies now. A quad of "First" that kept its uv from before the
    // restart would differ here.
    const GlyphAtlas::Entry e = res.atlas().glyph(font, static_cast<char32_t>(drawn[i]), 500);
    EXPECT_TRUE(e.valid);
    EXPECT_EQ(list.overlay[i].uv, e.uv) << "glyph " << drawn[i] << " points at a stale place in the atlas";
  }
}

}  // namespace
}  // namespace pl::ui

namespace pl::ui {
namespace {

/// Counts the touches a table component would act on, asking the interface first.
class TableTouches final : public engine::Component {
 public:
  // Counts each touch once per frame while it is present, so one finger seen over two frames adds
  // 2.
  void onFrame(float) override {
    for (const input::Touch& t : input::inputOf(engine()).touches())
      if (!touchOnInterface(scene(), t)) ++seen;
  }
  int seen = 0;
};

PL_REGISTER_COMPONENT(TableTouches) {}

// Takes the scene helpers from UiControls and runs its tests under a suite name of its own.
class UiTouches : public UiControls {};

TEST_F(UiTouches, AFingerThatLandsOnAControlStaysTheInterfacesWhenItSlidesAway) {
  load(gridScene(R"(, {"name": "Table", "components": [{"type": "TableTouches"}]})"));
  frames(1);
  auto* table = object("Canvas/Table").getComponent<TableTouches>();
  using T = input::InputEvent::Type;
  const Vec2 onButton = centreOf("Canvas/Grid/B00");
  send(input::InputEvent::touch(T::TouchDown, 1, onButton));
  frames(1);
  // The finger is now over the bare table. Checking only its present position would hand it to the
  // game here, so the place where it landed has to decide.
  send(input::InputEvent::touch(T::TouchMove, 1, {5, 5}));
  frames(1);
  send(input::InputEvent::touch(T::TouchUp, 1, {5, 5}));
  // The first frame handles the release and the second would show a count that came late.
  frames(2);
  EXPECT_EQ(table->seen, 0) << "every phase of that touch belongs to the interface";
  // The next touch of the same finger lands on the table.
  send(input::InputEvent::touch(T::TouchDown, 1, {5, 5}));
  frames(1);
  // The finger number is the same as before, so the interface must have let go of it at the
  // release.
  EXPECT_EQ(table->seen, 1);
  send(input::InputEvent::touch(T::TouchUp, 1, {5, 5}));
  frames(2);
  // The frame with the release counts as well, so a touch that belongs to the table is seen
  // through to its end.
  EXPECT_GE(table->seen, 2);
  EXPECT_EQ(object("Canvas/Grid/B00").getComponent<Button>()->clickCount(), 0) << "released off the button";
}

}  // namespace
}  // namespace pl::ui
