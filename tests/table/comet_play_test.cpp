// Comet played as a player plays it, through its keys and its interface:
// the camera views in landscape and portrait, the nudge and the tilt, the
// pause and the resume, the quit and the game over with its best score.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cameras/CameraSmoothFollow.h"
#include "cameras/Camera_Movement.h"
#include "devices/Flippers.h"
#include "devices/Spring_Launcher.h"
#include "game/Ball.h"
#include "game/Manager_Game.h"
#include "lights/ChangeSpriteRenderer.h"
#include "missions/Mission_Start.h"
#include "missions/Pause_Mission.h"
#include "platform/anim/animator.h"
#include "platform/input/input_service.h"
#include "platform/physics/hinge_joint.h"
#include "platform/input/keys.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs_service.h"
#include "platform/render/camera_component.h"
#include "platform/render/render_service.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/scene_fixture.h"

namespace pl {
namespace {

using engine::Object;

constexpr const char* kScene = "Table_Comet";

class CometPlay : public test::SceneFixture {
 protected:
  /// Opens Comet on a screen of w × h pixels (null renderer of that size).
  void open(int w, int h) {
    prefsPath_ = std::filesystem::temp_directory_path() /
                 ("comet_play_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
    std::filesystem::remove(prefsPath_);
    engine_.emplaceService<prefs::PrefsService>(std::make_unique<prefs::Store>(prefsPath_.string()));
    width_ = w;
    height_ = h;
    engine_.emplaceService<render::RenderService>(std::make_unique<render::Renderer>(render::createNullBackend(w, h)));
    auto& svc = input::inputServiceOf(engine_);
    EXPECT_TRUE(svc.loadInputMap(engine_));
    svc.input().setMouseAsTouch(false);
    svc.input().apply(input::InputEvent::screenSize(w, h));
    svc.addSource([this](input::Input& in) {
      for (const auto& e : pending_) in.apply(e);
      pending_.clear();
    });
    auto r = engine::loadSceneByName(engine_, kScene);
    for (const auto& f : r.faults) ADD_FAILURE() << f.text();
    ASSERT_TRUE(r.ok());
    engine_.setScene(std::move(r.scene));
    frames(1);
    table_ = &object("Table");
  }
  void down(std::string_view key) { pending_.push_back(input::InputEvent::keyDown(input::keyFromName(key))); }
  void up(std::string_view key) { pending_.push_back(input::InputEvent::keyUp(input::keyFromName(key))); }
  /// A key held for one frame (the interface reads the arrows as an axis).
  void tap(std::string_view key) {
    down(key);
    frames(1);
    up(key);
    frames(1);
  }
  /// A key going down and up within the next frame, which then runs.
  void press(std::string_view key) {
    down(key);
    up(key);
    frames(1);
  }
  template <class T> T& comp(std::string_view path) {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("no component on " + std::string(path));
    return *c;
  }
  Manager_Game& manager() { return comp<Manager_Game>("Manager_Game"); }
  CameraSmoothFollow& pivot() { return comp<CameraSmoothFollow>("Pivot_Cam"); }
  Camera_Movement& selector() { return comp<Camera_Movement>("Main Camera"); }
  std::string lcd() { return comp<ui::Text>("txt_Score").getText(); }
  Object* ball() { return scene().findWithTag("Ball"); }
  Object* selected() { return comp<ui::EventSystem>("EventSystem").currentSelectedGameObject(); }
  bool panelShows(std::size_t card) {
    Object& p = object("G_UI_Game_Interface_Mobile");
    return p.activeInHierarchy() && p.getComponent<ui::RectTransform>()->getPivot().y == manager().PosGameUI[card];
  }
  /// Coin with "return" on the start card, then the ball launched with a full pull.
  void startAndLaunch() {
    ASSERT_EQ(selected(), &object("btn_InsertCoin"));
    press("return");
    ASSERT_TRUE(manager().b_Game);
    stepSeconds(1.5);  // the ball drops onto the plunger
    down("return");
    stepSeconds(1.0);
    up("return");
    stepSeconds(0.6);
  }
  /// Table-frame height of a world point (for "the ball is in play").
  float tableZ(const Object& o) { return table_->transform().inverseTransformPoint(o.transform().position()).z; }

  // The cabinet (walls included) in the table's frame.
  static constexpr float kHalfWidth = 2.97f, kLow = -0.2f, kHigh = 0.5f, kNear = -5.5f, kFar = 5.67f;
  /// Fraction of the screen height the cabinet covers, as the main camera sees it.
  float tableHeightFraction() {
    const render::Camera& cam = comp<render::Camera>("Main Camera");
    float lo = 1e9f, hi = -1e9f;
    for (float x : {-kHalfWidth, kHalfWidth})
      for (float y : {kLow, kHigh})
        for (float z : {kNear, kFar}) {
          const Vec3 s = cam.worldToScreenPoint(table_->transform().transformPoint({x, y, z}));
          lo = std::min(lo, s.y);
          hi = std::max(hi, s.y);
        }
    return (std::clamp(hi, 0.0f, float(height_)) - std::clamp(lo, 0.0f, float(height_))) / float(height_);
  }
  bool onScreen(const Object& o) {
    const Vec3 s = comp<render::Camera>("Main Camera").worldToScreenPoint(o.transform().position());
    return s.z > 0 && s.x >= 0 && s.x <= float(width_) && s.y >= 0 && s.y <= float(height_);
  }

  Object* table_ = nullptr;
  int width_ = 0, height_ = 0;
  std::filesystem::path prefsPath_;
  std::vector<input::InputEvent> pending_;
};

TEST_F(CometPlay, ThePortraitFollowViewFillsTheScreenAndKeepsTheBallAndTheFlippers) {
  open(540, 960);
  startAndLaunch();
  ASSERT_EQ(pivot().LastCam, 1);
  ASSERT_TRUE(pivot().b_PortraitMode);
  int looked = 0;
  float least = 1;
  for (int i = 0; i < 60 && ball(); ++i) {
    // A player keeps the ball alive: both flippers every half second.
    if (i % 4 == 0) { down("left shift"); down("right shift"); }
    if (i % 4 == 1) { up("left shift"); up("right shift"); }
    stepSeconds(0.125);
    if (!ball() || pivot().b_ChangeCamera_Position) continue;
    ++looked;
    least = std::min(least, tableHeightFraction());
    EXPECT_TRUE(onScreen(*ball())) << "ball at table z " << tableZ(*ball());
    EXPECT_TRUE(onScreen(object("Flipper_Left")));
    EXPECT_TRUE(onScreen(object("Flipper_Right")));
  }
  EXPECT_GT(looked, 20);
  EXPECT_GE(least, 0.8f) << "the table fills at least 80 % of the portrait screen's height";
}

TEST_F(CometPlay, TheViewsInLandscape) {
  open(1280, 720);
  EXPECT_GE(tableHeightFraction(), 0.0f);
  press("return");
  stepSeconds(1.5);
  EXPECT_EQ(pivot().LastCam, 5) << "a ball on the plunger: the plunger view";
  EXPECT_TRUE(pivot().Plunger_Activate);
  down("return");
  stepSeconds(1.0);
  up("return");
  stepSeconds(0.5);
  EXPECT_EQ(pivot().LastCam, 1) << "the launch returns to the follow view";
  EXPECT_FALSE(pivot().Plunger_Activate);
  stepSeconds(2);
  EXPECT_GE(tableHeightFraction(), 0.8f);
  // The view key cycles the four views; the view button does the same.
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    press("c");
    seen.push_back(pivot().LastCam);
    stepSeconds(0.6);
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 1}));
  comp<ui::Text>("Text_Camera");
  object("btn_View").send("click");
  EXPECT_EQ(pivot().LastCam, 2);
  EXPECT_EQ(comp<ui::Text>("Text_Camera").getText(), "2");
  // The whole-table views show all of it.
  for (int view : {3, 4}) {
    stepSeconds(0.6);
    pivot().Player_Change_Camera(view);
    stepSeconds(3);
    EXPECT_GE(tableHeightFraction(), 0.75f) << "view " << view;
    EXPECT_LT(tableHeightFraction(), 1.0f) << "view " << view << " shows the whole table";
  }
}

TEST_F(CometPlay, AMultiballShowsTheMultiballViewBetweenTheLaunches) {
  open(1280, 720);
  startAndLaunch();
  ASSERT_EQ(pivot().LastCam, 1);
  manager().F_Mission_MultiBall(-1, 3);
  EXPECT_EQ(pivot().LastCam, 6);
  EXPECT_EQ(selector().CamView, 6);
  // Its balls are served to the plunger, whose view holds until each launch.
  for (int i = 0; i < 80 && !pivot().Plunger_Activate; ++i) stepSeconds(0.1);
  ASSERT_TRUE(pivot().Plunger_Activate);
  down("return");
  stepSeconds(1.0);
  up("return");
  stepSeconds(0.1);
  EXPECT_EQ(pivot().LastCam, 6) << "back to the multiball view (the next ball comes once the lane is clear)";
  press("c");
  EXPECT_EQ(pivot().LastCam, 6) << "no view changes during a multiball";
}

TEST_F(CometPlay, ANudgeShakesAndPushesASecondOneTiltsUntilTheNextBall) {
  open(1280, 720);
  startAndLaunch();
  ASSERT_NE(ball(), nullptr);
  auto& body = *ball()->getComponent<physics::RigidBody>();
  const Vec3 before = body.velocity();
  press("t");
  EXPECT_EQ(lcd(), "CAREFUL!");
  EXPECT_EQ(manager().b_Tilt, 1);
  EXPECT_EQ(comp<anim::Animator>("Main Camera").getInteger("b_Shake"), 1);
  frames(1);
  EXPECT_TRUE(comp<anim::Animator>("Main Camera").isInState("Base.Shake_Right"));
  const float push = ball()->getComponent<Ball>()->Shake_Force;
  EXPECT_NEAR(body.velocity().x - before.x, -push, 0.5f * push) << "the ball is pushed to the left";
  stepSeconds(0.3);
  press("r");
  EXPECT_EQ(manager().b_Tilt, 2);
  EXPECT_EQ(lcd(), "TILT");
  for (Object* f : scene().findAllWithTag("Flipper")) EXPECT_FALSE(f->getComponent<Flippers>()->Activate) << f->name();
  for (Object* p : scene().findAllWithTag("Plunger")) EXPECT_TRUE(p->getComponent<Spring_Launcher>()->b_Tilt);
  EXPECT_FALSE(manager().b_Ball_Saver);
  const std::vector<Object*> missions = scene().findAllWithTag("Missions");
  ASSERT_FALSE(missions.empty());
  for (Object* m : missions) EXPECT_TRUE(m->getComponent<Pause_Mission>()->Return_Pause()) << m->name() << " waits";
  // The bats do not answer the keys.
  const auto* hinge = object("Flipper_Left").getComponent<physics::HingeJoint>();
  down("left shift");
  stepSeconds(0.3);
  EXPECT_LT(std::fabs(hinge->angle()), 1.0f);
  up("left shift");
  // The ball drains; the next ball plays normally.
  for (int i = 0; i < 600 && manager().Ball_num == 0; ++i) stepSeconds(0.1);
  ASSERT_EQ(manager().Ball_num, 1);
  for (int i = 0; i < 100 && manager().b_Tilt != 0; ++i) stepSeconds(0.1);
  EXPECT_EQ(manager().b_Tilt, 0);
  for (Object* f : scene().findAllWithTag("Flipper")) EXPECT_TRUE(f->getComponent<Flippers>()->Activate) << f->name();
  for (Object* m : missions) EXPECT_FALSE(m->getComponent<Pause_Mission>()->Return_Pause()) << m->name() << " goes on";
}

struct Pose {
  std::string path;
  Vec3 position;
  Quat rotation;
};

std::vector<Pose> posesOf(engine::Scene& scene) {
  std::vector<Pose> out;
  scene.forEachObject([&](Object& o) { out.push_back({o.path(), o.transform().position(), o.transform().rotation()}); });
  return out;
}

// What every lamp shows, in scene order.
std::vector<bool> lampsOf(engine::Scene& scene) {
  std::vector<bool> out;
  for (const ChangeSpriteRenderer* lamp : scene.findComponents<ChangeSpriteRenderer>()) out.push_back(lamp->showsLit());
  return out;
}

TEST_F(CometPlay, PauseShowsItsPanelFreezesTheTableAndResumesWhereItStopped) {
  auto spinning = [this](const std::string& path) {
    for (const Object* o = scene().findIncludingInactive(path); o; o = o->parent())
      for (const auto& comp : o->components())
        if (comp->type().name() == "Rotation") return true;
    return false;
  };
  open(1280, 720);
  startAndLaunch();
  stepSeconds(0.4);
  ASSERT_NE(ball(), nullptr);
  auto& body = *ball()->getComponent<physics::RigidBody>();
  manager().PlayMultiLeds(manager().AnimDemoPlayfield);  // a lamp show running, as after a mission
  stepSeconds(0.2);
  const Vec3 velocity = body.velocity();
  const std::string display = lcd();
  const float messageTime = manager().tmp_Time;
  manager().F_Pause_Game();  // what the pause key and the pause button call
  ASSERT_TRUE(manager().b_Pause);
  EXPECT_TRUE(panelShows(1)) << "the pause card";
  EXPECT_EQ(selected(), &object("btn_Resume_Game"));
  EXPECT_FALSE(object("btn_Mobile_Pause").activeSelf());
  frames(1);  // the frame that sees the table paused (the ball's last place)
  const std::vector<Pose> frozen = posesOf(scene());
  const std::vector<bool> lamps = lampsOf(scene());
  down("left shift");
  down("right shift");
  stepSeconds(3);
  up("left shift");
  up("right shift");
  frames(1);
  const std::vector<Pose> after = posesOf(scene());
  ASSERT_EQ(after.size(), frozen.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].path, frozen[i].path);
    // Spinning decorations (Rotation) turn whatever the game does.
    if (spinning(after[i].path)) continue;
    EXPECT_TRUE(positionsEqual(after[i].position, frozen[i].position)) << after[i].path << " moved while paused";
    EXPECT_GT(std::fabs(dot(after[i].rotation, frozen[i].rotation)), 1 - 1e-6f) << after[i].path << " turned while paused";
  }
  EXPECT_EQ(lampsOf(scene()), lamps) << "the lamp shows stand still";
  for (Object* m : scene().findAllWithTag("Missions")) EXPECT_TRUE(m->getComponent<Mission_Start>()->b_Pause) << m->name();
  EXPECT_EQ(lcd(), display);
  EXPECT_EQ(manager().tmp_Time, messageTime) << "the LCD message timer stands still";
  // Resume from the panel: "return" presses the selected resume button.
  press("return");
  EXPECT_FALSE(manager().b_Pause);
  EXPECT_FALSE(object("G_UI_Game_Interface_Mobile").activeSelf());
  EXPECT_TRUE(object("btn_Mobile_Pause").activeSelf());
  EXPECT_EQ(body.velocity(), velocity) << "the ball goes on with the velocity it had";
  for (Object* m : scene().findAllWithTag("Missions")) EXPECT_FALSE(m->getComponent<Mission_Start>()->b_Pause) << m->name();
  EXPECT_FALSE(body.kinematic());
  for (Object* p : scene().findAllWithTag("Plunger"))
    EXPECT_TRUE(p->getComponent<Spring_Launcher>()->b_Timer) << "the plungers are switched on: armed for the next ball";
}

TEST_F(CometPlay, QuitFromThePausePanelReturnsToTheAttractState) {
  open(1280, 720);
  startAndLaunch();
  object("btn_Pause").send("click");  // the on-screen pause button
  ASSERT_TRUE(manager().b_Pause);
  tap("down");
  tap("down");
  EXPECT_EQ(selected(), &object("btn_Quit"));
  press("return");
  EXPECT_FALSE(manager().b_Pause);
  EXPECT_FALSE(manager().b_Game);
  EXPECT_TRUE(panelShows(2)) << "the start card";
  EXPECT_EQ(selected(), &object("btn_InsertCoin"));
  EXPECT_EQ(ball(), nullptr);
  EXPECT_EQ(lcd(), "PRESS START");
  // And a new game from there.
  press("return");
  EXPECT_TRUE(manager().b_Game);
  EXPECT_FALSE(object("G_UI_Game_Interface_Mobile").activeSelf());
}

TEST_F(CometPlay, RestartFromThePausePanelStartsANewGame) {
  open(1280, 720);
  startAndLaunch();
  manager().Add_Score(5000);
  press("e");
  tap("down");
  ASSERT_EQ(selected(), &object("btn_Restart_Yes"));
  press("return");
  EXPECT_FALSE(manager().b_Pause);
  EXPECT_TRUE(manager().b_Game);
  EXPECT_EQ(manager().player_Score, 0);
  EXPECT_EQ(scene().findAllWithTag("Ball").size(), 1u);
  EXPECT_TRUE(object("btn_Mobile_Pause").activeSelf());
  EXPECT_FALSE(object("G_UI_Game_Interface_Mobile").activeSelf());
}

TEST_F(CometPlay, GameOverStoresTheBestScoreThroughItsPanelAndItSurvivesARestart) {
  open(1280, 720);
  const std::string key = manager().BestScoreName;
  startAndLaunch();
  manager().Add_Score(12340);
  // Every ball the table serves drains (a saved or an extra ball comes back).
  for (int b = 0; b < 10 && manager().b_Game; ++b) {
    for (int i = 0; i < 100 && !ball(); ++i) stepSeconds(0.1);
    ASSERT_NE(ball(), nullptr) << "ball " << b + 1;
    manager().gamePlay(ball());  // the drain hands the ball over
    stepSeconds(0.1);
    // The end-of-ball display: ball lost, bonus, total.
    for (int i = 0; i < 200 && !(manager().b_Ballout_Part_1 && manager().b_Ballout_Part_2 && manager().b_Ballout_Part_3); ++i)
      stepSeconds(0.1);
  }
  ASSERT_FALSE(manager().b_Game);
  const int score = manager().player_Score;
  EXPECT_GE(score, 12340);
  EXPECT_TRUE(panelShows(0)) << "the game-over card";
  EXPECT_EQ(selected(), &object("Button_Next_Lead")) << "the name entry's letter wheel";
  EXPECT_FALSE(object("btn_Mobile_Pause").activeSelf());
  EXPECT_FALSE(prefs::storeOf(engine_).hasKey(key)) << "nothing is stored before the player goes on";
  // Going on without a name: the card's SKIP.
  comp<ui::EventSystem>("EventSystem").setSelectedGameObject(&object("Button_Continue"));
  press("return");
  EXPECT_EQ(prefs::storeOf(engine_).getInt(key), score);
  EXPECT_EQ(prefs::storeOf(engine_).getInt("CurrentScore"), score);
  EXPECT_TRUE(panelShows(2));
  EXPECT_EQ(selected(), &object("btn_InsertCoin"));
  // The program started again reads it from its preferences file.
  frames(1);
  engine::Engine again{config()};
  EXPECT_EQ(again.emplaceService<prefs::PrefsService>(std::make_unique<prefs::Store>(prefsPath_.string())).store().getInt(key),
            score);
}

}  // namespace
}  // namespace pl
