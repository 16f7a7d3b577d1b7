/*
 * Runs a pinball table from the attract state to game over: balls, score, bonus, lives, play
 * modes, LCD text, lamp shows, pause and menu panel. onStart finds the partners by object name,
 * tag and component name; after that onFrame reads the bindings and advances every timer. A
 * drained ball comes in through gamePlay, which chooses between ball saver, extra ball, next ball
 * and game over; the last two start the three-part display that runBallOut steps through. The
 * modes meet in shared flags and counters, and several switches are plain toggles, so the order of
 * resets and the pairing of toggles matter throughout.
 */
#include "game/Manager_Game.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <string_view>

#include "devices/Flippers.h"
#include "devices/Spring_Launcher.h"
#include "game/Anim_On_LCD.h"
#include "game/Ball.h"
#include "game/Manager_Input_Setting.h"
#include "game/manager_scene_checks.h"
#include "game/named_call.h"
#include "game/MultiBall.h"
#include "missions/MissionIndex.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/input/input_service.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs_service.h"
#include "platform/services/services.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

using pl::Vec3;
using pl::engine::Component;
using pl::engine::MessageArg;
using pl::engine::Object;

namespace {

// Components of the table that the manager reaches by their registered
// type name (lamps, lamp players, cameras, missions, holes, toys, spinners,
// the blink clock); their operations run through the type's message table,
// and a type without the operation is a logged fault.
Component* componentNamed(Object* o, std::string_view typeName) {
  // The inner loop climbs from a component's own type through its bases, so the name of a base
  // type also finds a component of a derived type. The first match in component order wins.
  if (!o) return nullptr;
  for (const auto& c : o->components()) {
    for (const pl::engine::TypeInfo* t = &c->type(); t; t = t->base())
      if (t->name() == typeName) return c.get();
  }
  return nullptr;
}

// A null component is skipped without a log, so callers can pass lamps, cameras or missions that
// onStart did not find.
void call(Component* c, std::string_view operation, const MessageArg& arg = {}) {
  if (c) pl::game::callOperation(*c, operation, arg);
}

void call(const pl::engine::Ref<Component>& c, std::string_view operation, const MessageArg& arg = {}) {
  call(c.get(), operation, arg);
}

// The number of a mission object, from its MissionIndex; a mission without
// one gets a number that no MissionIndex gives (-1 is "no mission").
int missionIndexOf(Object* o) {
  const MissionIndex* index = o ? o->getComponent<MissionIndex>() : nullptr;
  return index ? index->F_index() : pl::missions::kNoMissionIndex;
}

// Callers form their sums in 64 bits and narrow them here: INT_MAX + 5 stays INT_MAX instead of
// wrapping to a negative score.
int saturate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// a × b × c without wrapping, saturated to the int range.
int saturatedProduct(int a, int b, int c) {
  // The product of two ints fits in 64 bits, so only the second multiplication can overflow. When
  // it does, neither factor is zero, and comparing the signs of ab and c gives the end of the
  // range to stop at.
  std::int64_t ab = static_cast<std::int64_t>(a) * b;
  std::int64_t abc = 0;
  if (__builtin_mul_overflow(ab, static_cast<std::int64_t>(c), &abc))
    return (ab < 0) != (c < 0) ? INT_MIN : INT_MAX;
  return saturate(abc);
}

}  // namespace

Manager_Game::Manager_Game() = default;
Manager_Game::~Manager_Game() = default;

// ---------------------------------------------------------------- set-up

void Manager_Game::onCreate() {}

// Each lookup may find nothing and then leaves its reference empty, which the later code tests
// before use. The lamp shows have to be resolved before WaitToInit is started, because
// PlayMultiLeds walks the lists that resolveLedShows fills.
void Manager_Game::onStart() {
  pl::engine::Scene& sc = scene();

  pl::services::servicesOf(engine()).adverts().showBanner(pl::services::BannerPosition::Top);

  manager_Input_Setting = getComponent<Manager_Input_Setting>();
  // The three LCD lines; the main line shows the opening text until the first message.
  if (Object* o = sc.find("txt_Timer")) Gui_Txt_Timer = o->getComponent<pl::ui::Text>();
  if (Object* o = sc.find("txt_Ball")) Gui_Txt_Info_Ball = o->getComponent<pl::ui::Text>();
  if (Object* o = sc.find("txt_Score")) Gui_Txt_Score = o->getComponent<pl::ui::Text>();
  if (Gui_Txt_Score) Gui_Txt_Score->setText(txt(15));
  // The on-screen camera-change label, inside the LCD interface (inactive parts included).
  Object* lcdUi = sc.find("UI_Game_Interface_v2_Lightweight_LCD");
  if (!lcdUi) lcdUi = sc.find("UI_Game_Interface_v2");
  if (lcdUi)
    lcdUi->forEachInTree([&](Object& o) { if (o.name() == "Text_Camera") Mobile_Cam_Txt = &o; }, true);
  // The menu panel and its second part, when the scene has them.
  if (Object* o = sc.find("G_UI_Game_Interface_Mobile")) Game_UI = o;
  if (Object* o = sc.find("G_UI_Game_Interface_Mobile_Part2")) Game_UI2 = o;
  // The on-screen pause button.
  if (Object* pv = sc.find("PauseAndView"))
    pv->forEachInTree([&](Object& o) { if (o.name() == "btn_Mobile_Pause") Mobile_PauseAndCam = &o; }, true);
  // The event system that holds the keyboard and controller selection, unless the scene set one.
  if (!eventSystem)
    if (Object* o = sc.find("EventSystem")) eventSystem = o->getComponent<pl::ui::EventSystem>();
  // The panel's buttons and score labels; keyboard focus starts on insert-coin.
  if (Game_UI) {
    // The slots are fixed: 0 insert-coin, 1 resume, 2 confirm-restart. SelectLastButton,
    // F_Pause_Game, F_Quit_Yes and runBallOut select by these numbers, so the order must be kept.
    // A longer list keeps its further entries.
    if (btn_UI.size() < 3) btn_UI.resize(3);
    btn_UI[0] = sc.find("btn_InsertCoin");
    btn_UI[1] = sc.find("btn_Resume_Game");
    btn_UI[2] = sc.find("btn_Restart_Yes");
    // Focus moves only when something is selected already; otherwise it stays empty until onFrame
    // sees a direction or the plunger.
    if (selected()) select(btn_UI[0].get());
    if (Object* o = sc.find("Txt_Best_Score_1")) Obj_UI_BestScore = o->getComponent<pl::ui::Text>();
    if (Object* o = sc.find("Txt_Game_Score_1")) Obj_UI_Score = o->getComponent<pl::ui::Text>();
    if (Obj_UI_BestScore)
      Obj_UI_BestScore->setText(std::to_string(pl::prefs::storeOf(engine()).getInt(BestScoreName)));
  }
  // Partners: view selector, kicker, audio, ball start point, plungers.
  for (Object* o : sc.findAllWithTag("MainCamera"))
    if (Component* c = componentNamed(o, "Camera_Movement")) camera_Movement = c;
  // A kicker object given by the scene replaces the multiBall field. Without one the field keeps
  // its value, and toggleKicker logs if that is empty too.
  if (obj_Launcher_MultiBall) multiBall = obj_Launcher_MultiBall->getComponent<MultiBall>();
  sound = getComponent<pl::audio::AudioSource>();
  spawnBall = sc.find("Plunger_Spawn");
  // The list is also a registered field, so it is emptied before the tagged plungers are added. A
  // tagged object without a Spring_Launcher adds an empty entry, which is why runBallOut tests
  // each one.
  spring_Launcher.clear();
  for (Object* o : sc.findAllWithTag("Plunger")) spring_Launcher.emplace_back(o->getComponent<Spring_Launcher>());
  // Mission registry: object, number and pause switch of each mission, in parallel.
  obj_Managers.clear();
  Missions_Index.clear();
  pause_Mission.clear();
  for (Object* o : sc.findAllWithTag("Missions")) {
    // Every tagged object adds one entry to all three lists, even when its number or pause switch
    // is missing. That keeps index i on the same mission in Start_Pause_Mode and
    // sendMultiBallEnded.
    obj_Managers.emplace_back(o);
    Missions_Index.push_back(missionIndexOf(o));
    pause_Mission.emplace_back(componentNamed(o, "Pause_Mission"));
  }
  // Lamps of the extra ball, the ball saver and the multiplier steps.
  if (obj_Led_ExtraBall) led_ExtraBall = componentNamed(obj_Led_ExtraBall.get(), "ChangeSpriteRenderer");
  if (obj_Led_Ball_Saver) led_Ball_Saver_Renderer = componentNamed(obj_Led_Ball_Saver.get(), "ChangeSpriteRenderer");
  led_Multiplier_Renderer.clear();
  // Keeps the order of obj_Multiplier_Leds, with an empty entry for an object without a lamp,
  // since F_Multiplier picks lamps by position.
  for (const ObjectRef& o : obj_Multiplier_Leds)
    led_Multiplier_Renderer.emplace_back(componentNamed(o.get(), "ChangeSpriteRenderer"));
  resolveLedShows();
  // A multiball serves ReloadNumber balls unless a mission asks for another count.
  tmp_ReloadNumber = ReloadNumber;
  if (Object* o = sc.find("Pivot_Cam")) pivotCam = componentNamed(o, "CameraSmoothFollow");
  // The attract lamp show starts once every component has finished its own set-up.
  startRoutine(WaitToInit());
}

// Prepares leds_Multi for PlayMultiLeds: makes sure show 0 exists, fills it from the scene if it
// was left unset, then looks up each entry's lamp player once so that playing a show needs no
// search by name.
void Manager_Game::resolveLedShows() {
  if (leds_Multi.empty()) {
    pl::log::warn("Manager_Game on '", object().path(),
                  "': leds_Multi has no show; an empty show 0 is used (add at least one show)");
    leds_Multi.emplace_back();
  }
  Leds_Pattern_Multi& first = leds_Multi[0];
  // The first entry alone decides: if it is missing or null, show 0 is rebuilt and its other
  // entries are dropped. Missions come first, then lamp groups, each with pattern 0; 4 missions
  // and 2 groups give 6 entries and a tmp_count of 6.
  if (first.obj.empty() || !first.obj[0]) {
    obj_Tmp_Mission.clear();
    obj_Tmp_Leds_Groups.clear();
    for (Object* o : scene().findAllWithTag("Missions")) obj_Tmp_Mission.emplace_back(o);
    for (Object* o : scene().findAllWithTag("Leds_Groups")) obj_Tmp_Leds_Groups.emplace_back(o);
    first.obj.clear();
    first.num_pattern.clear();
    tmp_count = 0;
    for (const ObjectRef& o : obj_Tmp_Mission) { first.obj.push_back(o); first.num_pattern.push_back(0); ++tmp_count; }
    for (const ObjectRef& o : obj_Tmp_Leds_Groups) { first.obj.push_back(o); first.num_pattern.push_back(0); ++tmp_count; }
  }
  // Comes after the fill so that an automatic show 0 is resolved as well. The players line up with
  // obj by index; an entry without a player stays empty and is skipped when the show plays.
  for (Leds_Pattern_Multi& show : leds_Multi) {
    show.manager_Led_Animation.assign(show.obj.size(), AnyComponentRef{});
    for (std::size_t j = 0; j < show.obj.size(); ++j)
      show.manager_Led_Animation[j] = componentNamed(show.obj[j].get(), "Manager_Led_Animation");
  }
}

// The flag is read after the wait, so a game started within that first frame, which clears it,
// does not get the attract show played over its own lamps.
pl::engine::Routine Manager_Game::WaitToInit() {
  co_await pl::engine::endOfFrame();
  if (Loop_AnimDemoPlayfield) PlayMultiLeds(AnimDemoPlayfield);
}

pl::engine::Routine Manager_Game::InitGameWaitForFrame() {
  co_await pl::engine::endOfFrame();
  call(camera_Movement, "PlayIdle");
  // With the flag set, checkGlobalAnimationEnded starts the attract show again each time it has
  // run through; InsertCoin_GameStart clears it.
  Loop_AnimDemoPlayfield = true;
  PlayMultiLeds(AnimDemoPlayfield);
}

// ---------------------------------------------------------------- per frame

bool Manager_Game::pressed(const std::string& binding) const {
  // Keys meant for a panel over the table (the name entry, an advert) are not the table's.
  if (const auto* ui = scene().findSystem<pl::ui::UiSystem>(); ui && ui->modal()) return false;
  const pl::input::Input& in = pl::input::inputOf(engine());
  // The same binding text is taken as a button name or as a key name, depending on _GetButton.
  // F_InputGetButton switches to buttons, and no method here switches back.
  return _GetButton ? in.buttonDown(binding) : in.keyDown(binding);
}

namespace {
// The bindings the manager reads: those of its Manager_Input_Setting, or the
// defaults when the object carries none.
struct Bindings {
  // Holds pointers, not copies: they lead either into the settings component or to the static
  // defaults, so a Bindings value is fetched anew where it is needed and not kept across frames.
  const std::string* Plunger;
  const std::string* Pause_Game;
  const std::string* Change_Camera;
  const std::string* Shake_Left;
  const std::string* Shake_Right;
  const std::string* Shake_Up;
};
Bindings bindingsOf(const Manager_Input_Setting* s) {
  // Static because pointers to these strings are returned and must remain valid after the function
  // ends.
  static const std::string kPlunger = "return", kPause = "e", kCamera = "c", kLeft = "r", kRight = "t", kUp = "f";
  // Both returns fill the struct by position, so they have to follow the member order of Bindings.
  if (!s) return {&kPlunger, &kPause, &kCamera, &kLeft, &kRight, &kUp};
  return {&s->Plunger, &s->Pause_Game, &s->Change_Camera, &s->Shake_Left, &s->Shake_Right, &s->Shake_Up};
}
}  // namespace

// The pause binding is read before the b_Pause test, so a press that pauses the table stops the
// timers in the same frame, and one that resumes it lets them run at once.
void Manager_Game::onFrame(float dt) {
  const Bindings bindings = bindingsOf(manager_Input_Setting.get());

  // A direction or the plunger gives keyboard focus back to the panel when nothing is selected.
  if (Game_UI && Game_UI->activeInHierarchy() && !selected()) {
    // Only a full deflection counts: a stick held at 0.5 does not bring the focus back.
    float h = pl::input::inputOf(engine()).axisRaw("Horizontal");
    if (h == 1.0f || h == -1.0f || pressed(*bindings.Plunger)) SelectLastButton();
  }
  if (pressed(*bindings.Pause_Game)) F_Pause_Game();
  if (pressed(*bindings.Change_Camera) && camera_Movement) call(camera_Movement, "Selected_Cam");
  // While paused only the pause and camera bindings work.
  if (b_Pause) return;
  // On tables without a menu panel the plunger inserts the coin.
  if (!Game_UI && !b_Game && pressed(*bindings.Plunger)) F_InsertCoin_GameStart();
  // Nudges, the LCD message, the play-mode timers, then the end-of-ball display.
  runTilt(dt);
  runLcdTimer(dt);
  runModeTimers(dt);
  runBallOut(dt);
}

// b_Tilt has three states: 0 free, 1 warned, 2 locked. nudge takes it from 0 to 1 and from 1 to 2;
// the timer here takes 1 back to 0 after MinTimeTilt seconds. State 2 has no timer: it ends when a
// saved, extra or next ball is given, at the end of the game-over display, or when the table is
// cleared for a new start.
void Manager_Game::runTilt(float dt) {
  const Bindings bindings = bindingsOf(manager_Input_Setting.get());
  const pl::input::Input& in = pl::input::inputOf(engine());

  if (b_Game && MobileNudge) {
    const float w = static_cast<float>(in.screenWidth());
    const float h = static_cast<float>(in.screenHeight());
    for (const pl::input::Touch& t : in.touches()) {
      if (pl::ui::touchOnInterface(scene(), t)) continue;  // a press on a control, not the table
      if (t.phase != pl::input::TouchPhase::Began) continue;
      // The touch band lies between 60% and 80% of the screen height, limits excluded: on a screen
      // 1000 high, y from just over 600 to just under 800. The half of the screen touched gives
      // the side; a touch exactly on the middle sets neither flag.
      const bool inBand = t.position.y > 0.6f * h && t.position.y < 0.8f * h;
      // A touch in state 2 is not recorded. nudge clears the flags only in states 0 and 1, so a
      // recorded one would wait and shake the table as soon as the lock ended.
      if (!inBand || (b_Tilt != 0 && b_Tilt != 1)) continue;
      if (t.position.x < 0.5f * w) b_touch_TiltLeft = true;
      else if (t.position.x > 0.5f * w) b_touch_TiltRight = true;
    }
  }
  // The window is advanced before the nudges are read, so a shake in the frame where it closes
  // counts as a new first warning. The equality test relies on moveTowards landing exactly on its
  // target, as do the other timers here.
  if (b_Tilt == 1) {
    Tilt_Timer = pl::moveTowards(Tilt_Timer, MinTimeTilt, dt);
    if (Tilt_Timer == MinTimeTilt) { Tilt_Timer = 0; b_Tilt = 0; }
  }
  // Each call changes b_Tilt at once. Two directions pressed in the same frame from state 0
  // therefore give a warning and then a tilt.
  if ((pressed(*bindings.Shake_Right) || b_touch_TiltRight) && b_Game) nudge(1, Vec3{-1, 0, 0}, &b_touch_TiltRight);
  if ((pressed(*bindings.Shake_Left) || b_touch_TiltLeft) && b_Game) nudge(2, Vec3{1, 0, 0}, &b_touch_TiltLeft);
  if (pressed(*bindings.Shake_Up) && b_Game) nudge(3, Vec3{0, 0, 1}, nullptr);
}

// The first nudge warns and pushes the balls; a second one while the warning lasts is the tilt,
// which shakes the camera but gives no push. In state 2 nothing happens. touchFlag is the touch
// that asked for the nudge, and is null for the upward one, which has no touch area.
void Manager_Game::nudge(int cameraCode, Vec3 direction, bool* touchFlag) {
  if (b_Tilt == 0) {
    if (Gui_Txt_Score) Add_Info_To_Array(txt(1), 1);
    playOnce(s_Warning);
    call(camera_Movement, "Shake_Cam", cameraCode);
    Shake_AddForce_ToBall(direction);
    if (touchFlag) *touchFlag = false;
    b_Tilt = 1;
  } else if (b_Tilt == 1) {
    // No mission is meant by -1, so none is kept alive and the whole list is paused until
    // Stop_Pause_Mode.
    Start_Pause_Mode(-1);
    call(camera_Movement, "Shake_Cam", cameraCode);
    playOnce(s_Tilt);
    if (Gui_Txt_Score) Add_Info_To_Array(txt(0), 3);
    Tilt_Timer = 0;
    b_Tilt = 2;
    // Takes away the saver and the extra ball held at this moment, so the tilted ball is not
    // handed back. One granted after the tilt still works, and gamePlay then lifts the tilt
    // through restoreAfterTilt.
    F_Mode_Ball_Saver_Off();
    b_ExtraBall = false;
    if (obj_Led_ExtraBall) call(led_ExtraBall, "F_ChangeSprite_Off");
    Flippers_Plunger_State_Tilt_Mode("Desactivate");
    if (touchFlag) *touchFlag = false;
  }
}

// b_Txt_Info false means that a timed message from Add_Info_To_Array holds the display. When its
// time is over the standing display is written once, and Add_Score keeps it current from then on.
void Manager_Game::runLcdTimer(float dt) {
  if (b_Txt_Info) return;
  tmp_Time = pl::moveTowards(tmp_Time, TimeBetweenTwoInfo, dt);
  if (tmp_Time != TimeBetweenTwoInfo) return;
  tmp_Time = 0;
  // Has to be set before the display is written: in the attract state writeStandingDisplay calls
  // Add_Info_To_Array, which clears the flag again and so starts the next 3 seconds. In the
  // opposite order the two attract texts would stop alternating after one change.
  b_Txt_Info = true;
  writeStandingDisplay();
}

void Manager_Game::writeStandingDisplay() {
  if (LCD_Wait_Start_Game) {
    // count_LCD flips between 0 and 1, so the best score and text 4 take turns, 3 seconds each.
    if (count_LCD == 0) {
      int best = pl::prefs::storeOf(engine()).getInt(BestScoreName);
      Add_Info_To_Array(txt(16) + "\n" + std::to_string(best), 3);
    } else {
      Add_Info_To_Array(txt(4), 3);
    }
    count_LCD = (count_LCD + 1) % 2;
  } else if (tmp_Life > 0) {
    writeGameLines();
  } else if (Gui_Txt_Score) {
    Gui_Txt_Score->setText(txt(4));
  }
}

void Manager_Game::writeGameLines() {
  if (Gui_Txt_Score) Gui_Txt_Score->setText(txt(2) + std::to_string(player_Score));
  // Ball_num starts at 0, so the first ball is shown as 1. It is widened before the addition,
  // which therefore cannot overflow.
  if (Gui_Txt_Info_Ball)
    Gui_Txt_Info_Ball->setText(txt(3) + std::to_string(static_cast<std::int64_t>(Ball_num) + 1));
}

void Manager_Game::runModeTimers(float dt) {
  // Multiball serving: one ball about every second while fewer than three are
  // on the table. A ball waits while the launch lane still holds one: served on
  // top of it, the two wedge side by side in the lane and no launch frees them.
  if (Multi_Ball) {
    // With one ball on the table and tmp_ReloadNumber 3, the first serve makes two balls and
    // leaves 2 to come; about a second later there are three balls and 1 to come. That last one
    // waits until a ball drains and the lane is clear.
    if (Number_Of_Ball_On_Board < 3 && Timer_Multi > 1 && tmp_ReloadNumber >= 1 && launchLaneClear()) {
      serveBallAtSpawn();
      Timer_Multi = 0;
      tmp_ReloadNumber -= 1;
    }
    // The time keeps running while a ball is held back, so it is served in the first frame in
    // which the ball count and the lane allow it.
    Timer_Multi += dt;
    // The last ball gets its second as well; then this call, the second of the pair, turns serving
    // off.
    if (Timer_Multi > 1 && tmp_ReloadNumber == 0) F_Mode_MultiBall();
  }
  // Kicker window after a saved ball.
  if (b_Respawn_Timer_Ball_Saver) {
    // gamePlay switched the kicker when it served the saved ball; one second later this second
    // toggle switches it back. The flag is cleared with it so that the toggle happens once.
    Respawn_Timer_BallSaver = pl::moveTowards(Respawn_Timer_BallSaver, 1.0f, dt);
    if (Respawn_Timer_BallSaver == 1.0f) {
      b_Respawn_Timer_Ball_Saver = false;
      toggleKicker();
    }
  }
  // Ball-saver countdown.
  if (b_Timer_Ball_Saver) {
    // Runs only for a saver with a time limit. F_Mode_Ball_Saver_On sets both the limit and a
    // start at 0.
    tmp_Ball_Saver = pl::moveTowards(tmp_Ball_Saver, Timer_Ball_Saver, dt);
    if (tmp_Ball_Saver == Timer_Ball_Saver) {
      tmp_Ball_Saver = 0;
      b_Timer_Ball_Saver = false;
      F_Mode_Ball_Saver_Off();
    }
  }
  // Multiball start delay.
  if (TimeToWaitBeforeMultiBallStart) {
    // Set off by F_Mission_MultiBall. This block stands after the serving block, so the first ball
    // of the multiball comes in the next frame at the earliest.
    TimerMultiBall = pl::moveTowards(TimerMultiBall, TimeToWaitMulti, dt);
    if (TimerMultiBall == TimeToWaitMulti) {
      TimeToWaitBeforeMultiBallStart = false;
      TimerMultiBall = 0;
      F_Mode_MultiBall();
    }
  }
}

// The part flags are inverted: false means the part is running, true that it is idle or done.
// gamePlay clears the first one; each part that runs out sets its own flag and clears the next,
// whose timer already starts in the same frame because the blocks follow each other.
void Manager_Game::runBallOut(float dt) {
  if (!b_Ballout_Part_1) {
    // Set in every frame of part 1 so that nudges have no effect; the lock then holds through
    // parts 2 and 3 and is lifted at the end of part 3.
    b_Tilt = 2;
    for (const auto& p : spring_Launcher)
      if (p) p->F_Desactivate();
    if (obj_Skillshot_Mission) obj_Skillshot_Mission->send("Disable_Skillshot_Mission");
    tmp_Ballout_Time = pl::moveTowards(tmp_Ballout_Time, Time_Ballout_Part_1_BallOut, dt);
    if (tmp_Ballout_Time == Time_Ballout_Part_1_BallOut) {
      playAsClip(a_Bonus_Screen);
      b_Ballout_Part_1 = true;
      tmp_Ballout_Time = 0;
      b_Ballout_Part_2 = false;
      // Built from the tmp_ copies, because init_Param_After_Ball_Lost has already reset the live
      // counters. With 20 hits, a base of 100 and multiplier 4 the lines show 20, 100 and 4, and
      // the bonus is 8000. The message stays as long as part 2 lasts.
      Add_Info_To_Array(txt(5) + "\n" + std::to_string(tmp_BONUS_Global_Hit_Counter) + txt(6) +
                            std::to_string(Bonus_Base) + " x \n" + std::to_string(tmp_Multiplier) + txt(7),
                        Time_Ballout_Part_2_Bonus);
      // The bonus joins the score here, so the total that is shown when part 2 ends includes it.
      Total_Ball_Score();
    }
  }
  if (!b_Ballout_Part_2) {
    tmp_Ballout_Time_2 = pl::moveTowards(tmp_Ballout_Time_2, Time_Ballout_Part_2_Bonus, dt);
    if (tmp_Ballout_Time_2 == Time_Ballout_Part_2_Bonus) {
      b_Ballout_Part_2 = true;
      tmp_Ballout_Time_2 = 0;
      b_Ballout_Part_3 = false;
      Add_Info_To_Array(txt(8) + "\n" + std::to_string(player_Score), Time_Ballout_Part_3_TotalScore);
    }
  }
  if (!b_Ballout_Part_3) {
    tmp_Ballout_Time_3 = pl::moveTowards(tmp_Ballout_Time_3, Time_Ballout_Part_3_TotalScore, dt);
    if (tmp_Ballout_Time_3 == Time_Ballout_Part_3_TotalScore) {
      b_Ballout_Part_3 = true;
      tmp_Ballout_Time_3 = 0;
      // No lives left: the table goes to its attract show and b_Game turns false, so nudges and
      // the panel's pause no longer react. Until this point b_Game has stayed true through the
      // whole display.
      if (tmp_Life < 1) {
        PlayMultiLeds(AnimDemoPlayfield);
        b_Game = false;
        Loop_AnimDemoPlayfield = true;
        b_Tilt = 0;
        Stop_Pause_Mode();
        // A table without a panel has no game-over interface to store the
        // score, so the manager stores it itself.
        if (!Game_UI) Save_Best_Score();
        if (Game_UI) {
          if (!Game_UI->activeInHierarchy()) Game_UI->setActive(true);
          // Position 0 is set before the focus is chosen. The leaderboard's button is preferred
          // when the scene has one, otherwise the confirm-restart button takes the focus.
          setPanelPivot(0);
          if (Object* next = scene().find("Button_Next_Lead")) select(next);
          else if (btn_UI.size() > 2) select(btn_UI[2].get());
          if (Mobile_PauseAndCam) Mobile_PauseAndCam->setActive(false);
          if (Mobile_Cam_Txt) Mobile_Cam_Txt->setActive(false);
        }
      } else {
        // gamePlay has already taken the life and advanced Ball_num at the drain, so this branch
        // just puts the next ball in play: serve it, restart the saver if the table uses one,
        // unlock nudging and wake the missions that a tilt had paused.
        PlayMultiLeds(NewBallLedAnimation);
        serveBallAtSpawn();
        if (StartGameWithBallSaver) F_Mode_Ball_Saver_On(StartDuration);
        Add_Info_To_Array(txt(9), 2);
        b_Tilt = 0;
        if (obj_Skillshot_Mission) obj_Skillshot_Mission->send("Enable_Skillshot_Mission");
        Stop_Pause_Mode();
      }
    }
  }
}

// ---------------------------------------------------------------- game start and attract

void Manager_Game::F_InsertCoin_GameStart() {
  // Only the game start depends on the pause; the panel goes to position 0 and loses its focus in
  // both cases.
  if (!b_Pause) InsertCoin_GameStart();
  if (Game_UI) {
    setPanelPivot(0);
    select(nullptr);
  }
}

// Shared by a new game and the return to the attract state: the table is
// unpaused, emptied of balls and LCD animations, the missions start over and
// the flippers and plungers are switched on.
void Manager_Game::clearTableForNewStart() {
  // Pause_Game is a toggle, so it is called just when the table is paused. It comes first because
  // the receivers recorded at the pause should get their resume before the balls and LCD
  // animations among them are destroyed.
  if (b_Pause) Pause_Game();
  // Must come before Init_All_Mission, which can reach init_Param_After_Game_Over: that clears
  // Multi_Ball and the kicker-window flag without switching the kicker back, and the record of
  // what to undo would be lost.
  dropAbandonedModes();
  destroyBalls();
  destroyLcdAnimations();
  Init_All_Mission();
  for (Object* o : scene().findAllWithTag("Flipper"))
    if (auto* f = o->getComponent<Flippers>()) f->F_Activate();
  for (Object* o : scene().findAllWithTag("Plunger"))
    if (auto* p = o->getComponent<Spring_Launcher>()) p->F_Activate();
}

// What an abandoned game may leave running must not carry into the next one:
// the tilt lock, a multiball start delay (it would serve balls into the new
// game) and its camera view, and the kicker still switched by a saved ball's
// window or by multiball serving (each of those switched it once).
void Manager_Game::dropAbandonedModes() {
  b_Tilt = 0;
  Tilt_Timer = 0;
  // Covers the three stages with the multiball view on: waiting to start, serving, and playing on
  // until one ball is left.
  if (TimeToWaitBeforeMultiBallStart || Multi_Ball || Mission_Multi_Ball_Ended)
    call(camera_Movement, "Camera_MultiBall_Stop");
  TimeToWaitBeforeMultiBallStart = false;
  TimerMultiBall = 0;
  if (b_Respawn_Timer_Ball_Saver) {
    b_Respawn_Timer_Ball_Saver = false;
    toggleKicker();
  }
  // Tested apart from the saver window above: if both are active the kicker has been switched
  // twice and needs both toggles back.
  if (Multi_Ball) {
    Multi_Ball = false;
    toggleKicker();
  }
}

void Manager_Game::InsertCoin_GameStart() {
  Loop_AnimDemoPlayfield = false;
  LCD_Wait_Start_Game = false;
  Add_Info_To_Array(txt(14), 3);
  // Tells Init_All_Mission to do the full reset even when an abandoned game still has lives in
  // tmp_Life. It is lowered again at the end of the method.
  b_InsertCoin_GameStart = true;
  b_Game = true;
  clearTableForNewStart();
  player_Score = 0;
  Ball_num = 0;
  Number_Of_Ball_On_Board = 0;
  // True is the idle state, so an end-of-ball display left over from the previous game stops here
  // and cannot serve a second ball.
  b_Ballout_Part_1 = b_Ballout_Part_2 = b_Ballout_Part_3 = true;
  tmp_Ballout_Time = tmp_Ballout_Time_2 = tmp_Ballout_Time_3 = 0;
  BONUS_Global_Hit_Counter = 0;
  multiplier = 1;
  tmp_Life = Life;
  // Runs after the hits and the multiplier are reset, so the bonus it works out is Bonus_Base × 0
  // × 1 = 0 and nothing is carried over from the last game.
  init_Param_After_Ball_Lost();
  // Destroys every ball on the table, so it has to come before serveBallAtSpawn.
  init_Param_After_Game_Over();
  if (obj_Skillshot_Mission) obj_Skillshot_Mission->send("Enable_Skillshot_Mission");
  serveBallAtSpawn();
  PlayMultiLeds(NewBallLedAnimation);
  b_InsertCoin_GameStart = false;
}

// The same reset as for a new game, but with no lives and no ball served; the holes and multiball
// kickers are emptied too, and the table ends in the attract state.
void Manager_Game::InitGame_GoToMainMenu() {
  b_InsertCoin_GameStart = true;
  b_Game = false;
  clearTableForNewStart();
  for (Object* o : scene().findAllWithTag("Hole")) call(componentNamed(o, "Hole"), "initHole");
  for (Object* o : scene().findAllWithTag("Hole_Multi"))
    if (auto* k = o->getComponent<MultiBall>()) k->initHole();
  tmp_Life = 0;
  player_Score = 0;
  Ball_num = 0;
  Number_Of_Ball_On_Board = 0;
  b_Ballout_Part_1 = b_Ballout_Part_2 = b_Ballout_Part_3 = true;
  tmp_Ballout_Time = tmp_Ballout_Time_2 = tmp_Ballout_Time_3 = 0;
  BONUS_Global_Hit_Counter = 0;
  multiplier = 1;
  init_Param_After_Ball_Lost();
  init_Param_After_Game_Over();
  if (obj_Skillshot_Mission) obj_Skillshot_Mission->send("Disable_Skillshot_Mission");
  tmp_ReloadNumber = 0;
  Multi_Ball = false;
  // Anything above 1 passes the one-second test in runModeTimers, so the next multiball does not
  // wait before its first ball.
  Timer_Multi = 2;
  call(camera_Movement, "Camera_MultiBall_Stop");
  sendMultiBallEnded();
  b_InsertCoin_GameStart = false;
  Mission_Multi_Ball_Ended = false;
  Add_Info_To_Array(txt(4), 3);
  // Once the 3 seconds of the message above are over, this flag makes writeStandingDisplay
  // alternate the attract texts until a coin is inserted.
  LCD_Wait_Start_Game = true;
  startRoutine(InitGameWaitForFrame());
}

void Manager_Game::Init_All_Mission() {
  for (Object* o : scene().findAllWithTag("Missions")) {
    o->send("Mission_Intialisation_StartGame");
    // In a running game with lives left the missions just start over and the balls stay. With no
    // lives, or during a game start or a return to attract, their lamps and the play modes are
    // reset too. This sits inside the loop, so a table without missions gets that reset from the
    // caller instead.
    if (tmp_Life == 0 || b_InsertCoin_GameStart) {
      o->send("InitLedMission");
      init_Param_After_Game_Over();
    }
  }
  Stop_Pause_Mode();
}

void Manager_Game::F_Init_All_Mission() {
  if (!b_Pause) Init_All_Mission();
}

// Clears the mode flags directly: it neither toggles the kicker nor tells a mission that its
// multiball ended. Code that interrupts a running mode has to release those first, as
// dropAbandonedModes does for the kicker.
void Manager_Game::init_Param_After_Game_Over() {
  Mission_Multi_Ball_Ended = false;
  Multi_Ball = false;
  b_ExtraBall = false;
  b_Ball_Saver = false;
  b_Respawn_Timer_Ball_Saver = false;
  b_Timer_Ball_Saver = false;
  tmp_Ball_Saver = 0;
  sendToList(Deactivate_Obj, "Desactivate_Object");
  sendToList(Deactivate_Obj_WhenMultIsFinished, "Desactivate_Object");
  destroyBalls();
  // Has to follow the clearing above, since it sets b_Ball_Saver again for the first ball.
  if (StartGameWithBallSaver) F_Mode_Ball_Saver_On(StartDuration);
  Flippers_Plunger_State_Tilt_Mode("Activate");
}

void Manager_Game::Flippers_Plunger_State_Tilt_Mode(std::string State) {
  // Any other word than "Activate" switches off. The plungers have a tilt pair of their own,
  // Tilt_Mode and F_Activate_After_Tilt, separate from the F_Desactivate and F_Activate pair that
  // the pause uses.
  const bool on = State == "Activate";
  for (Object* o : scene().findAllWithTag("Flipper")) {
    if (auto* f = o->getComponent<Flippers>()) {
      if (on) f->F_Activate();
      else f->F_Desactivate();
    }
  }
  for (Object* o : scene().findAllWithTag("Plunger")) {
    if (auto* p = o->getComponent<Spring_Launcher>()) {
      if (on) p->F_Activate_After_Tilt();
      else p->Tilt_Mode();
    }
  }
}

void Manager_Game::F_Init_Skillshot_Mission(Object* obj) { obj_Skillshot_Mission = obj; }

// ---------------------------------------------------------------- lamp shows

void Manager_Game::PlayMultiLeds(int Seq_Num) {
  if (Seq_Num < 0 || static_cast<std::size_t>(Seq_Num) >= leds_Multi.size()) {
    pl::log::warn("Manager_Game on '", object().path(), "': lamp show ", Seq_Num, " does not exist (leds_Multi has ",
                  leds_Multi.size(), " shows); add the show or change the show number");
    return;
  }
  // Recorded before the patterns start, because checkGlobalAnimationEnded needs it to know the
  // size of the show being played.
  AnimInProgress = Seq_Num;
  Leds_Pattern_Multi& show = leds_Multi[static_cast<std::size_t>(Seq_Num)];
  // Entries are played in pairs of player and pattern: a show with 5 objects but 3 pattern numbers
  // plays its first 3.
  const std::size_t n = std::min(show.manager_Led_Animation.size(), show.num_pattern.size());
  for (std::size_t j = 0; j < n; ++j) call(show.manager_Led_Animation[j], "Play_New_Pattern", show.num_pattern[j]);
}

void Manager_Game::F_PlayMultiLeds() {
  if (!b_Pause) PlayMultiLeds(0);
}

int Manager_Game::HowManyAnimation() { return static_cast<int>(leds_Multi.size()); }

// Each call adds one to a count that is compared with the size of the show in progress. For a show
// of 6 entries the fifth call sets the count back to 0 and, in the attract state, plays the
// attract show again.
void Manager_Game::checkGlobalAnimationEnded() {
  globAnimCount += 1;
  if (AnimInProgress < 0 || static_cast<std::size_t>(AnimInProgress) >= leds_Multi.size()) return;
  const int entries = static_cast<int>(leds_Multi[static_cast<std::size_t>(AnimInProgress)].obj.size());
  if (globAnimCount == entries - 1) {
    globAnimCount = 0;
    if (Loop_AnimDemoPlayfield) PlayMultiLeds(AnimDemoPlayfield);
  }
}

// ---------------------------------------------------------------- ball lifecycle

void Manager_Game::gamePlay(Object* other) {
  // The ball is removed and taken off the count first, as every choice below depends on how many
  // balls are left. A null or already destroyed object still counts as a drain.
  if (other && !other->destroyed()) scene().destroy(*other);
  call(pivotCam, "ChangeSmoothTimeWhenBallIsLost");
  if (Number_Of_Ball_On_Board > 0) {
    Number_Of_Ball_On_Board -= 1;
  } else {
    pl::log::warn("Manager_Game on '", object().path(),
                  "': a ball drained that the manager did not serve; balls are served by newBall, "
                  "remove balls placed in the scene");
  }

  // Grants left in the preferences are collected at a drain, before the choice below, so a stored
  // saver or extra ball can already help the ball just lost. Deleting the key makes each grant
  // count once.
  pl::prefs::Store& store = pl::prefs::storeOf(engine());
  const int extraLives = store.getInt(EXTRALIFE);
  if (extraLives >= 1 && extraLives <= 5) {
    // Life itself is raised, so later games start with it as well, and tmp_Life is refilled to the
    // new total: with Life 3 and 2 stored, both become 5 however many were left. Values outside 1
    // to 5 stay in the store unused.
    Life = saturate(static_cast<std::int64_t>(Life) + extraLives);
    tmp_Life = Life;
    store.deleteKey(EXTRALIFE);
  }
  if (store.getInt(EXTRALIFES) == 1) {
    Life = saturate(static_cast<std::int64_t>(Life) + 1);
    tmp_Life = Life;
    store.deleteKey(EXTRALIFES);
  }
  if (store.getString(EXTRABALL) == ENABLED) {
    b_ExtraBall = true;
    store.deleteKey(EXTRABALL);
  }
  if (store.getString(BALLSAVER) == ENABLED) {
    b_Ball_Saver = true;
    store.deleteKey(BALLSAVER);
  }
  if (store.hasKey(MULTIPLIER)) {
    // Set before init_Param_After_Ball_Lost reads it, so the stored value counts towards the bonus
    // of a ball that is really lost, capped at 10 there. If the ball is saved, it stays in force
    // for further play.
    multiplier = tmp_Multiplier = store.getInt(MULTIPLIER);
    store.deleteKey(MULTIPLIER);
  }

  // F_Mode_MultiBall ended the serving, but the balls played on. The camera and the mission hear
  // of the end here, at the drain that leaves a single ball.
  if (Mission_Multi_Ball_Ended && Number_Of_Ball_On_Board == 1) {
    call(camera_Movement, "Camera_MultiBall_Stop");
    sendMultiBallEnded();
    Mission_Multi_Ball_Ended = false;
  }

  // The order of the branches is the priority: with both a saver and an extra ball, the saver is
  // used and the extra ball is kept for a later drain. While other balls are in play neither is
  // spent and no life is lost.
  const bool noBall = Number_Of_Ball_On_Board == 0;
  if (b_Ball_Saver && noBall) {
    restoreAfterTilt();
    PlayMultiLeds(BallSaverLedAnimation);
    toggleKicker();
    serveBallAtSpawn();
    Add_Info_To_Array(txt(10), 3);
    b_Respawn_Timer_Ball_Saver = true;
    Respawn_Timer_BallSaver = 0;
    b_Ball_Saver = false;
    if (obj_Led_Ball_Saver) call(led_Ball_Saver_Renderer, "F_ChangeSprite_Off");
    playAsClip(a_BallSave);
  } else if (b_ExtraBall && noBall) {
    restoreAfterTilt();
    Add_Info_To_Array(txt(11), 3);
    serveBallAtSpawn();
    b_ExtraBall = false;
    if (obj_Led_ExtraBall) call(led_ExtraBall, "F_ChangeSprite_Off");
  } else if (tmp_Life >= 2 && noBall) {
    // tmp_Life still includes the ball just lost, hence the test for 2. With Life 3 the first two
    // drains bring it to 2 and 1, and the third falls through to game over.
    cancelMultiBallStart();
    Add_Info_To_Array(txt(12), 3);
    b_Ballout_Part_1 = false;
    playAsClip(a_LoseBall);
    init_Param_After_Ball_Lost();
    tmp_Life -= 1;
    for (Object* o : scene().findAllWithTag("Missions")) o->send("Mission_Intialisation_AfterBallLost");
    PlayMultiLeds(GameOverLedAnimation);
    // Turns off nudging by touch until NudgeEnable allows it again; the shake bindings do not
    // depend on it.
    MobileNudge = false;
    Ball_num += 1;
  } else if (Number_Of_Ball_On_Board > 0) {
    // Other balls are still in play.
  } else {
    const bool ready = interstitialReady();
    contGameOver += 1;
    if (ready && contGameOver == 3) {
      showInterstitial();
      contGameOver = 0;
    }
    cancelMultiBallStart();
    Add_Info_To_Array(txt(13), 3);
    b_Ballout_Part_1 = false;
    playAsClip(a_LoseBall);
    init_Param_After_Ball_Lost();
    // Zero lives send runBallOut into its game-over branch at the end of part 3, after the bonus
    // has been shown and added.
    tmp_Life = 0;
  }
}

// A ball the ball saver or an extra ball serves after a tilt is a new ball:
// the flippers, the plungers, nudging and the missions come back, as they do
// for the next ball after the end-of-ball display.
void Manager_Game::restoreAfterTilt() {
  // A warning, state 1, is left to run out by itself; only the lock of state 2 has switched
  // anything off.
  if (b_Tilt != 2) return;
  b_Tilt = 0;
  Tilt_Timer = 0;
  Flippers_Plunger_State_Tilt_Mode("Activate");
  Stop_Pause_Mode();
}

// The only ball drained while a multiball waited to start: the multiball is
// called off, as its balls would otherwise be served into the end-of-ball
// display and next to the next ball. Its view, the raised objects and its
// mission are released as at a multiball's end.
void Manager_Game::cancelMultiBallStart() {
  if (!TimeToWaitBeforeMultiBallStart) return;
  TimeToWaitBeforeMultiBallStart = false;
  TimerMultiBall = 0;
  tmp_ReloadNumber = ReloadNumber;
  call(camera_Movement, "Camera_MultiBall_Stop");
  sendToList(Deactivate_Obj, "Desactivate_Object");
  sendToList(Deactivate_Obj_WhenMultIsFinished, "Desactivate_Object");
  sendMultiBallEnded();
}

// Freezes the bonus of the lost ball in the tmp_ fields for the end-of-ball display, then resets
// the live counters for the next ball; reversed, the bonus would be 0. The cap is needed because
// F_Multiplier goes on past 10: base 100, 25 hits and multiplier 12 give 100 × 25 × 10 = 25000.
void Manager_Game::init_Param_After_Ball_Lost() {
  const int m = std::min(multiplier, 10);
  tmp_Multiplier = m;
  tmp_BONUS_Global_Hit_Counter = BONUS_Global_Hit_Counter;
  tmp_Bonus_Score = saturatedProduct(Bonus_Base, BONUS_Global_Hit_Counter, m);
  multiplier = 1;
  BONUS_Global_Hit_Counter = 0;
  for (const AnyComponentRef& lamp : led_Multiplier_Renderer) call(lamp, "F_ChangeSprite_Off");
  Flippers_Plunger_State_Tilt_Mode("Activate");
}

// tmp_Bonus_Score is not cleared here, so a second call for the same ball would add the bonus
// again.
void Manager_Game::Total_Ball_Score() {
  player_Score = saturate(static_cast<std::int64_t>(player_Score) + tmp_Bonus_Score);
  reportScore(static_cast<std::int64_t>(player_Score));
}

bool Manager_Game::interstitialReady() { return pl::services::servicesOf(engine()).adverts().isInterstitialReady(); }

void Manager_Game::showInterstitial() { pl::services::servicesOf(engine()).adverts().showInterstitial(); }

void Manager_Game::reportScore(std::int64_t score) {
  pl::services::servicesOf(engine()).leaderboard().reportScore(score, "ScoreLeaderboard");
}

void Manager_Game::Save_Best_Score() {
  pl::prefs::Store& store = pl::prefs::storeOf(engine());
  store.setInt("CurrentScore", player_Score);
  // When no best score is stored yet, the first result is written whatever its value, even 0.
  if (!store.hasKey(BestScoreName) || player_Score > store.getInt(BestScoreName))
    store.setInt(BestScoreName, player_Score);
  if (Obj_UI_Score)
    Obj_UI_Score->setText(std::to_string(static_cast<std::int64_t>(player_Score) + tmp_Bonus_Score));
}

// ---------------------------------------------------------------- scoring and play modes

void Manager_Game::Add_Score(int addScore) {
  // The sum is formed in 64 bits; the cap never lowers a score that the
  // uncapped end-of-ball bonus has already raised above it.
  const std::int64_t sum = static_cast<std::int64_t>(player_Score) + addScore;
  // Ten points below kScoreCap, adding 50 stops at the cap. A score already above it is its own
  // ceiling, so it stays where it is, while a negative addScore still lowers it because the
  // smaller sum is taken.
  const std::int64_t ceiling = std::max<std::int64_t>(kScoreCap, player_Score);
  player_Score = saturate(std::min(sum, ceiling));
  // While a timed message is on the display it is left alone; the new score appears when
  // runLcdTimer brings the standing display back.
  if (b_Txt_Info) writeGameLines();
}

void Manager_Game::F_Mode_BONUS_Counter() {
  if (BONUS_Global_Hit_Counter < INT_MAX) BONUS_Global_Hit_Counter += 1;
}

// The steps are 1, 2, 4, 6, 8, 10, 12. Going from 1 to 2 lights lamp 0, and from there m / 2 picks
// the lamp: 2 lights lamp 1, 8 lights lamp 4. The step from 10 to 12 has no lamp and pays the
// super bonus, as does every further call until the ball is lost.
void Manager_Game::F_Multiplier() {
  const int m = multiplier;
  // A table without multiplier lamps is accepted in silence, while a list that is too short is
  // logged. The multiplier rises in both cases.
  auto lampOn = [&](std::size_t i) {
    if (led_Multiplier_Renderer.empty()) return;
    if (i >= led_Multiplier_Renderer.size()) {
      pl::log::warn("Manager_Game on '", object().path(), "': obj_Multiplier_Leds has ",
                    led_Multiplier_Renderer.size(), " lamps, lamp ", i, " is missing; give five lamps x2..x10");
      return;
    }
    call(led_Multiplier_Renderer[i], "F_ChangeSprite_On");
  };
  if (m == 1) {
    lampOn(0);
    multiplier = 2;
  } else if (m >= 2 && m <= 9) {
    lampOn(static_cast<std::size_t>(m / 2));
    multiplier = m + 2;
  } else if (m == 10) {
    multiplier = 12;
    Add_Score(Mulitplier_SuperBonus);
  } else if (m > 10) {
    Add_Score(Mulitplier_SuperBonus);
  }
}

// Can give 12 once the super bonus stage is reached, although the end-of-ball bonus counts 10 at
// most.
int Manager_Game::F_return_multiplier() { return multiplier; }
int Manager_Game::F_return_Mulitplier_SuperBonus() { return Mulitplier_SuperBonus; }

void Manager_Game::F_Mode_ExtraBall() {
  b_ExtraBall = true;
  if (obj_Led_ExtraBall) call(led_ExtraBall, "F_ChangeSprite_On");
}

void Manager_Game::F_ExtraBall() {
  if (!b_Pause) F_Mode_ExtraBall();
}

bool Manager_Game::ExtraBall_State() { return b_ExtraBall; }

// value is the duration in seconds. With -1 no countdown is started, so the saver lasts until it
// is used or switched off; F_Ball_Saver_On asks for that. The elapsed time goes back to 0, so
// switching it on again gives the full duration.
void Manager_Game::F_Mode_Ball_Saver_On(int value) {
  tmp_Ball_Saver = 0;
  Timer_Ball_Saver = static_cast<float>(value);
  if (value != -1) b_Timer_Ball_Saver = true;
  b_Ball_Saver = true;
  if (obj_Led_Ball_Saver) call(led_Ball_Saver_Renderer, "F_ChangeSprite_On");
}

void Manager_Game::F_Mode_Ball_Saver_Off() {
  Timer_Ball_Saver = 0;
  tmp_Ball_Saver = 0;
  b_Timer_Ball_Saver = false;
  b_Ball_Saver = false;
  if (obj_Led_Ball_Saver) call(led_Ball_Saver_Renderer, "F_ChangeSprite_Off");
}

bool Manager_Game::Ball_Saver_State() { return b_Ball_Saver; }

void Manager_Game::F_Ball_Saver_On() {
  if (!b_Pause) F_Mode_Ball_Saver_On(-1);
}

void Manager_Game::F_Ball_Saver_Off() {
  if (!b_Pause) F_Mode_Ball_Saver_Off();
}

// Only prepares the multiball: runModeTimers starts it when TimeToWaitMulti has passed.
// ReloadNumber is overwritten too, so this count also holds for later multiballs until another is
// asked for. The index is kept so that sendMultiBallEnded can find the mission.
void Manager_Game::F_Mission_MultiBall(int index_Info, int nbr_of_Ball) {
  ReloadNumber = tmp_ReloadNumber = nbr_of_Ball;
  tmp_index_Info = index_Info;
  call(camera_Movement, "Camera_MultiBall_Start");
  TimeToWaitBeforeMultiBallStart = true;
  sendToList(Deactivate_Obj, "Activate_Object");
  sendToList(Deactivate_Obj_WhenMultIsFinished, "Activate_Object");
}

// A toggle: the first call starts serving, the second ends it once the last ball is out. Ending
// the serving does not end the multiball, so it raises Mission_Multi_Ball_Ended for gamePlay to
// act on. Of the two object lists just Deactivate_Obj is switched off here; the other waits for
// InitObjAfterMultiball.
void Manager_Game::F_Mode_MultiBall() {
  if (!Multi_Ball) {
    Multi_Ball = true;
    toggleKicker();
  } else {
    Multi_Ball = false;
    tmp_ReloadNumber = ReloadNumber;
    toggleKicker();
    Mission_Multi_Ball_Ended = true;
    sendToList(Deactivate_Obj, "Desactivate_Object");
  }
}

void Manager_Game::F_MultiBall() {
  if (!b_Pause) F_Mode_MultiBall();
}

void Manager_Game::InitObjAfterMultiball() { sendToList(Deactivate_Obj_WhenMultIsFinished, "Desactivate_Object"); }

// ---------------------------------------------------------------- balls and nudges

void Manager_Game::Shake_AddForce_ToBall(Vec3 Direction) {
  for (Object* o : scene().findAllWithTag("Ball"))
    if (auto* b = o->getComponent<Ball>()) b->Ball_Shake(Direction);
}

void Manager_Game::newBall(Vec3 pos) {
  playOnce(s_Load_Ball);
  if (!ball) {
    pl::log::warn("Manager_Game on '", object().path(), "': no ball template is set; set the field 'ball'");
    return;
  }
  // The count rises only if a ball was really created. gamePlay relies on it to recognise the last
  // ball on the table.
  if (scene().instantiate(ball, pos, pl::Quat::identity())) Number_Of_Ball_On_Board += 1;
}

void Manager_Game::F_NewBall() {
  if (!b_Pause) serveBallAtSpawn();
}

void Manager_Game::NudgeEnable(bool value) { MobileNudge = value; }

// ---------------------------------------------------------------- pause and quit

namespace {
// The receivers of the game pause, in the order they are told. A row whose
// two operations are the same is a toggle: it is called once at the pause
// and once at the resume. No tag means the manager's own object.
struct PauseReceiver {
  // The second type slot serves a tag whose objects may carry either of two components; null
  // leaves it unused.
  const char* tag;
  const char* types[2];
  const char* atPause;
  const char* atResume;
  bool toggle() const { return std::string_view(atPause) == atResume; }
};
// Pause_Game walks the rows in this order at the pause and at the resume. An operation that flips
// its own state must have the same name in both columns, because that is how Pause_Game knows to
// keep the resume from objects that did not get the pause.
constexpr PauseReceiver kPauseReceivers[] = {
    {"MainCamera", {"Camera_Movement", nullptr}, "StartPauseMode", "StopPauseMode"},
    {"PivotCam", {"CameraSmoothFollow", nullptr}, "StartPauseMode", "StopPauseMode"},
    {"Ball", {"Ball", nullptr}, "Ball_Pause", "Ball_Pause"},
    {"Leds_Groups", {"Manager_Led_Animation", nullptr}, "Pause_Anim", "Pause_Anim"},
    {"Missions", {"Pause_Mission", nullptr}, "Pause_Game", "Pause_Game"},
    {"Led_animation", {"Anim_On_LCD", nullptr}, "Pause_Anim", "Pause_Anim"},
    {"Flipper", {"Flippers", nullptr}, "F_Pause_Start", "F_Pause_Stop"},
    {"Plunger", {"Spring_Launcher", nullptr}, "F_Desactivate", "F_Activate"},
    {nullptr, {"Blink", nullptr}, "Pause_Blinking", "Pause_Blinking"},
    {"AnimatedObject", {"Toys", "movingObject"}, "Pause_Anim", "Pause_Anim"},
    {"Hole_Multi", {"MultiBall", nullptr}, "F_Pause", "F_Pause"},
    {"Hole", {"Hole", nullptr}, "F_Pause", "F_Pause"},
    {"spinner", {"Spinner_Rotation", nullptr}, "F_Pause_Start", "F_Pause_Stop"},
};
}  // namespace

// Searches the scene at the moment of the call, so objects created since the last pause are
// included. An object that has both types of a row is entered once for each.
std::vector<Component*> Manager_Game::pauseReceiversNow(std::size_t row) {
  const PauseReceiver& r = kPauseReceivers[row];
  std::vector<Component*> out;
  auto add = [&](Object* o) {
    for (const char* type : r.types)
      if (type)
        if (Component* c = componentNamed(o, type)) out.push_back(c);
  };
  if (!r.tag) add(&object());
  else
    for (Object* o : scene().findAllWithTag(r.tag)) add(o);
  return out;
}

void Manager_Game::Pause_Game() {
  b_Pause = !b_Pause;
  const bool pausing = b_Pause;
  // Lookups see active objects only, so an object that is switched off or on
  // while the table is paused would miss its resume or get a resume without
  // a pause. The receivers reached at the pause are kept: each toggle is
  // called at the resume on exactly those, and a start/stop receiver paused
  // and since switched off is still stopped.
  if (pausing) paused_.clear();
  for (std::size_t row = 0; row < std::size(kPauseReceivers); ++row) {
    const PauseReceiver& r = kPauseReceivers[row];
    if (pausing) {
      for (Component* c : pauseReceiversNow(row)) {
        paused_.push_back({row, c});
        call(c, r.atPause);
      }
      continue;
    }
    std::vector<Component*> receivers;
    // A toggle row starts empty and gets just the recorded receivers: a ball that appeared during
    // the pause had no Ball_Pause, and one at the resume would stop it. Other rows start from what
    // is present now and add recorded receivers no longer found; the search in the list keeps any
    // from being told twice.
    if (!r.toggle()) receivers = pauseReceiversNow(row);
    for (const PausedReceiver& p : paused_)
      if (p.row == row && p.receiver && std::find(receivers.begin(), receivers.end(), p.receiver.get()) == receivers.end())
        receivers.push_back(p.receiver.get());
    for (Component* c : receivers) call(c, r.atResume);
  }
  if (!pausing) paused_.clear();
  if (sound) {
    if (pausing && sound->isPlaying()) sound->pause();
    else sound->unPause();
  }
}

void Manager_Game::F_Pause_Game() {
  // Without a panel the pause is a direct toggle, even outside a game. With one it needs a running
  // game, and the on-screen pause button tells the state: visible means playing, hidden means the
  // panel is open. If there is no such button, the panel object is kept active and its pivot alone
  // moves it.
  if (!Game_UI) {
    Pause_Game();
    return;
  }
  if (!b_Game) return;
  if (!Mobile_PauseAndCam || Mobile_PauseAndCam->activeSelf()) {
    if (Mobile_PauseAndCam) Mobile_PauseAndCam->setActive(false);
    if (Mobile_Cam_Txt) Mobile_Cam_Txt->setActive(false);
    Game_UI->setActive(true);
  } else {
    Mobile_PauseAndCam->setActive(true);
    if (Mobile_Cam_Txt) Mobile_Cam_Txt->setActive(true);
    Game_UI->setActive(false);
  }
  // Position 0 is the playing position and 1 the pause menu. The focus is changed after the panel
  // has moved, to the resume button when it opens and to nothing when it closes.
  if (panelPivotIs(0)) {
    setPanelPivot(1);
    if (Game_UI->activeInHierarchy() && btn_UI.size() > 1) select(btn_UI[1].get());
  } else {
    setPanelPivot(0);
    if (Game_UI->activeInHierarchy()) select(nullptr);
  }
  Pause_Game();
}

// Missions are compared by number, so those that share the KeepAlive number all keep running. One
// without a Pause_Mission is passed over by call.
void Manager_Game::Start_Pause_Mode(int KeepAlive) {
  const std::size_t n = std::min(Missions_Index.size(), pause_Mission.size());
  for (std::size_t i = 0; i < n; ++i)
    if (Missions_Index[i] != KeepAlive) call(pause_Mission[i], "Start_Pause_Mission");
}

// Takes no exception: the mission that was kept alive is told to go on as well.
void Manager_Game::Stop_Pause_Mode() {
  for (const AnyComponentRef& p : pause_Mission) call(p, "Stop_Pause_Mission");
}

void Manager_Game::F_Start_Pause_Mode() {
  if (!b_Pause) Start_Pause_Mode(-1);
}

void Manager_Game::F_Stop_Pause_Mode() {
  if (!b_Pause) Stop_Pause_Mode();
}

void Manager_Game::F_Quit_Yes() {
  // Also lifts the pause, through clearTableForNewStart, so Pause_Game must not be called here
  // again.
  InitGame_GoToMainMenu();
  if (Game_UI) {
    setPanelPivot(2);
    if (Game_UI2) Game_UI2->setActive(true);
    if (!btn_UI.empty()) select(btn_UI[0].get());
  }
}

void Manager_Game::F_Quit_No() {
  // A toggle, so this expects a paused table; called during play it would pause it.
  Pause_Game();
  if (Game_UI) {
    setPanelPivot(0);
    select(nullptr);
  }
}

// Panel positions and button slots are numbered differently: position 2, the main menu, goes with
// slot 0, insert-coin, while position 1 goes with slot 1, resume. At position 0 nothing is
// selected.
void Manager_Game::SelectLastButton() {
  if (panelPivotIs(2) && !btn_UI.empty()) select(btn_UI[0].get());
  if (panelPivotIs(1) && btn_UI.size() > 1) select(btn_UI[1].get());
}

// Changes the list, not the panel: that moves at the next setPanelPivot. Until then panelPivotIs
// compares the old pivot with the new values and may match no position.
void Manager_Game::NewValueForUi(int value) {
  if (value != 0) {
    if (PosGameUI.size() < 3) PosGameUI.resize(3);
    PosGameUI[0] = -6.04f;
    PosGameUI[1] = -3.05f;
    PosGameUI[2] = 0.05f;
  } else {
    if (PosGameUI.size() < 4) PosGameUI.resize(4);
    PosGameUI[0] = 14;
    PosGameUI[1] = 22;
    PosGameUI[2] = 0;
    PosGameUI[3] = 34;
  }
}

bool Manager_Game::panelPivotIs(std::size_t index) const {
  const pl::ui::RectTransform* rect = Game_UI ? Game_UI->getComponent<pl::ui::RectTransform>() : nullptr;
  // An exact comparison of floats, which relies on setPanelPivot having written this very value
  // from the same list. No panel or an index past the list gives false.
  return rect && index < PosGameUI.size() && rect->getPivot().y == PosGameUI[index];
}

pl::engine::Object* Manager_Game::selected() const {
  return eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
}

void Manager_Game::select(Object* control) {
  if (eventSystem) eventSystem->setSelectedGameObject(control);
}

void Manager_Game::setPanelPivot(std::size_t index) {
  if (index >= PosGameUI.size()) {
    pl::log::warn("Manager_Game on '", object().path(), "': PosGameUI has ", PosGameUI.size(), " values, value ",
                  index, " is missing; give at least 3 panel positions");
    return;
  }
  pl::ui::RectTransform* rect = Game_UI ? Game_UI->getComponent<pl::ui::RectTransform>() : nullptr;
  if (!rect) return;
  pl::Vec2 pivot = rect->getPivot();
  pivot.y = PosGameUI[index];
  rect->setPivot(pivot);
}

// ---------------------------------------------------------------- input and LCD

void Manager_Game::F_InputGetButton() { _GetButton = true; }

// Messages are not queued: a new text replaces the current one and restarts its time, so of two in
// one frame the last is seen. The ball line is blanked until writeGameLines fills it again.
void Manager_Game::Add_Info_To_Array(std::string inf, float Timer) {
  if (Gui_Txt_Score) Gui_Txt_Score->setText(std::move(inf));
  if (Gui_Txt_Info_Ball) Gui_Txt_Info_Ball->setText("");
  TimeBetweenTwoInfo = Timer;
  tmp_Time = 0;
  b_Txt_Info = false;
}

void Manager_Game::Add_Info_To_Timer(std::string inf) {
  if (Gui_Txt_Timer) Gui_Txt_Timer->setText(std::move(inf));
}

// ---------------------------------------------------------------- helpers

const std::string& Manager_Game::txt(std::size_t index) {
  // A reference is returned, so a missing text needs a string that outlives the call. loggedTxt_
  // marks each index already reported, which keeps a text that is asked for repeatedly from
  // filling the log.
  static const std::string kEmpty;
  if (index < Txt_Game.size()) return Txt_Game[index];
  if (loggedTxt_.size() <= index) loggedTxt_.resize(index + 1, false);
  if (!loggedTxt_[index]) {
    loggedTxt_[index] = true;
    pl::log::warn("Manager_Game on '", object().path(), "': Txt_Game has ", Txt_Game.size(), " texts, text ", index,
                  " is missing and shows empty; give at least ", pl::game::kMinGameTexts, " texts");
  }
  return kEmpty;
}

void Manager_Game::serveBallAtSpawn() {
  if (!spawnBall) {
    pl::log::warn("Manager_Game on '", object().path(),
                  "': no object \"Plunger_Spawn\"; no ball can be served (add the ball start point)");
    return;
  }
  newBall(spawnBall->transform().position());
}

bool Manager_Game::launchLaneClear() {
  // Without a spawn point the lane counts as clear, so runModeTimers still counts its remaining
  // balls down and the multiball reaches its end instead of waiting forever.
  if (!spawnBall) return true;
  const Vec3 spawn = spawnBall->transform().position();
  // Fills a member list that is used again at each call, since this can run in every frame while a
  // ball waits.
  scene().findAllWithTag("Ball", laneBalls_);
  for (Object* b : laneBalls_) {
    const auto* sphere = b->getComponent<pl::physics::SphereCollider>();
    const Vec3 s = b->transform().lossyScale();
    const float radius = sphere ? sphere->radius * std::max({s.x, s.y, s.z}) : 0.0f;
    // The lane is taken while a ball's centre is within four radii, two ball widths, of the spawn
    // point. A collider radius of 0.5 at scale 0.2 is 0.1 in the world, so anything nearer than
    // 0.4 blocks. A ball without a sphere collider has radius 0 and does not block.
    if ((b->transform().position() - spawn).length() < 4.0f * radius) return false;
  }
  return true;
}

// The kicker is known here only as a toggle, so every switch needs exactly one switch back.
// Multi_Ball and b_Respawn_Timer_Ball_Saver are the record of toggles still owed; clearing either
// without calling this leaves the kicker reversed.
void Manager_Game::toggleKicker() {
  if (multiBall) {
    multiBall->KickBack_MultiOnOff();
    return;
  }
  pl::log::warn("Manager_Game on '", object().path(),
                "': no multiball kicker; set obj_Launcher_MultiBall to the object with the MultiBall");
}

// Makes the clip the source's own, so a later call takes its place; playOnce hands a clip over
// without changing the one that is set.
void Manager_Game::playAsClip(const ClipAsset& clip) {
  if (!clip || !sound) return;
  sound->setClip(clip);
  sound->play();
}

void Manager_Game::playOnce(const ClipAsset& clip) {
  if (clip && sound) sound->playOneShot(clip);
}

// Leaves Number_Of_Ball_On_Board as it is; the game start and the return to attract set it to 0
// themselves.
void Manager_Game::destroyBalls() {
  for (Object* o : scene().findAllWithTag("Ball")) scene().destroy(*o);
}

void Manager_Game::destroyLcdAnimations() {
  for (Object* o : scene().findAllWithTag("Led_animation"))
    if (auto* a = o->getComponent<Anim_On_LCD>()) a->DestoyAnimGameobject();
}

void Manager_Game::sendToList(const std::vector<ObjectRef>& list, const char* message) {
  // A copy: a receiver may change the list while it is walked.
  const std::vector<ObjectRef> receivers = list;
  for (const ObjectRef& o : receivers)
    if (o) o->send(message);
}

// -1 means that no mission asked for the multiball. The index is kept after sending, so a further
// call tells the same mission again until F_Mission_MultiBall sets another.
void Manager_Game::sendMultiBallEnded() {
  if (tmp_index_Info == -1) return;
  const std::size_t n = std::min(obj_Managers.size(), Missions_Index.size());
  for (std::size_t i = 0; i < n; ++i)
    if (Missions_Index[i] == tmp_index_Info && obj_Managers[i]) obj_Managers[i]->send("Mode_MultiBall_Ended");
}

// ---------------------------------------------------------------- registration

PL_REGISTER_COMPONENT(Manager_Game) {
  // Fields are registered under their C++ names, odd spellings included, so renaming a member also
  // changes the name by which scene data reaches it.
  PL_FIELD(_GetButton);
  PL_FIELD(BestScoreName);
  PL_FIELD(Life);
  PL_FIELD(MinTimeTilt);
  PL_FIELD(s_Warning);
  PL_FIELD(s_Tilt);
  PL_FIELD(obj_Launcher_MultiBall);
  PL_FIELD(multiBall);
  PL_FIELD(TimeToWaitMulti);
  PL_FIELD(Deactivate_Obj);
  PL_FIELD(Deactivate_Obj_WhenMultIsFinished);
  PL_FIELD(b_ExtraBall);
  PL_FIELD(obj_Led_ExtraBall);
  PL_FIELD(StartGameWithBallSaver);
  PL_FIELD(StartDuration);
  PL_FIELD(b_Ball_Saver);
  PL_FIELD(obj_Led_Ball_Saver);
  PL_FIELD(b_Respawn_Timer_Ball_Saver);
  PL_FIELD(Respawn_Timer_BallSaver);
  PL_FIELD(a_BallSave);
  PL_FIELD(BallSaverLedAnimation);
  PL_FIELD(multiplier);
  PL_FIELD(Bonus_Base);
  PL_FIELD(Mulitplier_SuperBonus);
  PL_FIELD(BONUS_Global_Hit_Counter);
  PL_FIELD(obj_Multiplier_Leds);
  PL_FIELD(Time_Ballout_Part_1_BallOut);
  PL_FIELD(a_LoseBall);
  PL_FIELD(Time_Ballout_Part_2_Bonus);
  PL_FIELD(a_Bonus_Screen);
  PL_FIELD(Time_Ballout_Part_3_TotalScore);
  PL_FIELD(GameOverLedAnimation);
  PL_FIELD(NewBallLedAnimation);
  PL_FIELD(Txt_Game);
  PL_FIELD(ball);
  PL_FIELD(s_Load_Ball);
  PL_FIELD(leds_Multi);
  PL_FIELD(AnimDemoPlayfield);
  PL_FIELD(Loop_AnimDemoPlayfield);
  PL_FIELD(b_InsertCoin_GameStart);
  PL_FIELD(spring_Launcher);
  PL_FIELD(Game_UI);
  PL_FIELD(Game_UI2);
  PL_FIELD(Mobile_PauseAndCam);
  PL_FIELD(Mobile_Cam_Txt);
  PL_FIELD(btn_UI);
  PL_FIELD(PosGameUI);
  PL_FIELD(eventSystem);

  // These methods can be called by name as text, so after a rename a caller that still uses the
  // old text fails when it runs, not when it is compiled.
  PL_MESSAGE(InsertCoin_GameStart);
  PL_MESSAGE(F_InsertCoin_GameStart);
  PL_MESSAGE(InitGame_GoToMainMenu);
  PL_MESSAGE(Init_All_Mission);
  PL_MESSAGE(F_Init_All_Mission);
  PL_MESSAGE(init_Param_After_Game_Over);
  PL_MESSAGE(Flippers_Plunger_State_Tilt_Mode);
  PL_MESSAGE(F_Init_Skillshot_Mission);
  PL_MESSAGE(PlayMultiLeds);
  PL_MESSAGE(F_PlayMultiLeds);
  PL_MESSAGE(HowManyAnimation);
  PL_MESSAGE(checkGlobalAnimationEnded);
  PL_MESSAGE(gamePlay);
  PL_MESSAGE(init_Param_After_Ball_Lost);
  PL_MESSAGE(Total_Ball_Score);
  PL_MESSAGE(Save_Best_Score);
  PL_MESSAGE(Add_Score);
  PL_MESSAGE(F_Mode_BONUS_Counter);
  PL_MESSAGE(F_Multiplier);
  PL_MESSAGE(F_Mode_ExtraBall);
  PL_MESSAGE(F_ExtraBall);
  PL_MESSAGE(F_Mode_Ball_Saver_On);
  PL_MESSAGE(F_Mode_Ball_Saver_Off);
  PL_MESSAGE(F_Ball_Saver_On);
  PL_MESSAGE(F_Ball_Saver_Off);
  PL_MESSAGE(F_Mode_MultiBall);
  PL_MESSAGE(F_MultiBall);
  PL_MESSAGE(InitObjAfterMultiball);
  PL_MESSAGE(F_NewBall);
  PL_MESSAGE(NudgeEnable);
  PL_MESSAGE(Pause_Game);
  PL_MESSAGE(F_Pause_Game);
  PL_MESSAGE(Start_Pause_Mode);
  PL_MESSAGE(Stop_Pause_Mode);
  PL_MESSAGE(F_Start_Pause_Mode);
  PL_MESSAGE(F_Stop_Pause_Mode);
  PL_MESSAGE(F_Quit_Yes);
  PL_MESSAGE(F_Quit_No);
  PL_MESSAGE(SelectLastButton);
  PL_MESSAGE(NewValueForUi);
  PL_MESSAGE(F_InputGetButton);
  PL_MESSAGE(Add_Info_To_Timer);
}
