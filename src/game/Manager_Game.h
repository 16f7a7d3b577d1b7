#pragma once
// The game manager of one table: game state (game running, pause, balls on
// the table, lives, score, bonus, multiplier, extra ball, ball saver,
// multiball), the per-frame loop that reads input and advances every timer of
// the game, the LCD text lines, and the hub that devices, missions, lamps,
// cameras and the interface call. One per table, on the object "Manager_Game".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/clip.h"
#include "game/reward_keys.h"
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

class Manager_Input_Setting;
class MultiBall;
class Spring_Launcher;

/// One global lamp show: lamp group players and the pattern each one plays.
struct Leds_Pattern_Multi {
  /// Objects that each carry a lamp group player (Manager_Led_Animation).
  std::vector<pl::engine::Ref<pl::engine::Object>> obj{pl::engine::Ref<pl::engine::Object>{}};
  /// Pattern number each player plays, parallel to `obj`.
  std::vector<int> num_pattern{0};
  /// The resolved players, filled at set-up (the component on each `obj`).
  std::vector<pl::engine::Ref<pl::engine::Component>> manager_Led_Animation{pl::engine::Ref<pl::engine::Component>{}};
};

PL_DESCRIBE_STRUCT(Leds_Pattern_Multi) {
  PL_FIELD(obj);
  PL_FIELD(num_pattern);
}

class Manager_Game final : public pl::engine::Component {
 public:
  using ObjectRef = pl::engine::Ref<pl::engine::Object>;
  using ClipAsset = pl::engine::Asset<pl::audio::Clip>;
  using TextRef = pl::engine::Ref<pl::ui::Text>;
  /// A component whose class the table code does not have yet; found by its registered type name.
  using AnyComponentRef = pl::engine::Ref<pl::engine::Component>;

  // ---- preference keys and values of the advert rewards ----
  static constexpr std::string_view EXTRALIFE = pl::game::reward::kExtraLife;
  static constexpr std::string_view EXTRALIFES = pl::game::reward::kExtraLifes;
  static constexpr std::string_view EXTRABALL = pl::game::reward::kExtraBall;
  static constexpr std::string_view BALLSAVER = pl::game::reward::kBallSaver;
  static constexpr std::string_view MULTIPLIER = pl::game::reward::kMultiplier;
  static constexpr std::string_view ENABLED = pl::game::reward::kEnabled;
  static constexpr std::string_view DISABLED = pl::game::reward::kDisabled;
  /// Highest score Add_Score gives.
  static constexpr int kScoreCap = 999999999;

  Manager_Game();
  ~Manager_Game() override;

  // ---- input and mission registry ----
  bool _GetButton = false;                        ///< scene: bindings are virtual button names
  std::vector<ObjectRef> obj_Managers;            ///< every "Missions" object
  std::vector<int> Missions_Index;                ///< parallel: each mission's mission_Index
  bool b_Pause = false;                           ///< the table is paused
  std::vector<AnyComponentRef> pause_Mission;     ///< parallel: each mission's Pause_Mission

  // ---- lives and score ----
  std::string BestScoreName = "BestScore";        ///< scene: prefs key of the best score
  int Life = 3;                                   ///< scene: balls per game
  int tmp_Life = 0;                               ///< remaining lives; 0 outside a game
  int player_Score = 0;
  int Ball_num = 0;                               ///< current ball minus one
  bool b_Game = false;                            ///< a game is in progress

  // ---- tilt and nudge, game-over count ----
  float MinTimeTilt = 1;                          ///< scene: seconds of the warning state
  ClipAsset s_Warning;                            ///< scene
  ClipAsset s_Tilt;                               ///< scene
  float Tilt_Timer = 0;
  int b_Tilt = 0;                                 ///< 0 normal, 1 warned, 2 tilted / locked
  bool b_touch_TiltLeft = false;
  bool b_touch_TiltRight = false;
  bool MobileNudge = false;
  int contGameOver = 0;

  // ---- multiball ----
  ObjectRef obj_Launcher_MultiBall;               ///< scene: object carrying the kicker
  pl::engine::Ref<MultiBall> multiBall;           ///< scene: the kicker
  float Timer_Multi = 1;
  int Number_Of_Ball_On_Board = 0;
  bool Multi_Ball = false;
  int ReloadNumber = 3;
  int tmp_ReloadNumber = 3;
  int tmp_index_Info = -1;
  bool Mission_Multi_Ball_Ended = false;
  bool TimeToWaitBeforeMultiBallStart = false;
  float TimerMultiBall = 0;
  float TimeToWaitMulti = 3;                      ///< scene
  std::vector<ObjectRef> Deactivate_Obj;          ///< scene
  std::vector<ObjectRef> Deactivate_Obj_WhenMultIsFinished;  ///< scene

  // ---- extra ball and ball saver ----
  bool b_ExtraBall = false;                       ///< scene
  ObjectRef obj_Led_ExtraBall;                    ///< scene
  AnyComponentRef led_ExtraBall;                  ///< its ChangeSpriteRenderer
  bool StartGameWithBallSaver = false;            ///< scene
  int StartDuration = -1;                         ///< scene
  bool b_Ball_Saver = false;                      ///< scene
  ObjectRef obj_Led_Ball_Saver;                   ///< scene
  AnyComponentRef led_Ball_Saver_Renderer;        ///< its ChangeSpriteRenderer
  bool b_Respawn_Timer_Ball_Saver = false;        ///< scene
  float Respawn_Timer_BallSaver = 2;              ///< scene
  float Timer_Ball_Saver = 2;
  float tmp_Ball_Saver = 0;
  bool b_Timer_Ball_Saver = false;
  ClipAsset a_BallSave;                           ///< scene
  int BallSaverLedAnimation = 0;                  ///< scene

  // ---- bonus and multiplier ----
  int multiplier = 1;                             ///< scene
  int Bonus_Base = 100;                           ///< scene
  int Mulitplier_SuperBonus = 1000000;            ///< scene
  int BONUS_Global_Hit_Counter = 0;               ///< scene
  int tmp_Multiplier = 0;
  int tmp_BONUS_Global_Hit_Counter = 0;
  int tmp_Bonus_Score = 0;
  std::vector<ObjectRef> obj_Multiplier_Leds;     ///< scene: x2, x4, x6, x8, x10
  std::vector<AnyComponentRef> led_Multiplier_Renderer;

  // ---- end-of-ball display: ball lost, bonus, total score; each part runs while its flag is false ----
  float Time_Ballout_Part_1_BallOut = 2;          ///< scene: seconds of the ball-lost message
  float tmp_Ballout_Time = 0;
  bool b_Ballout_Part_1 = true;
  ClipAsset a_LoseBall;                           ///< scene
  float Time_Ballout_Part_2_Bonus = 2;            ///< scene: seconds of the bonus display
  float tmp_Ballout_Time_2 = 0;
  bool b_Ballout_Part_2 = true;
  ClipAsset a_Bonus_Screen;                       ///< scene
  float Time_Ballout_Part_3_TotalScore = 2;       ///< scene: seconds of the total score
  float tmp_Ballout_Time_3 = 0;
  bool b_Ballout_Part_3 = true;
  int GameOverLedAnimation = 0;                   ///< scene
  int NewBallLedAnimation = 0;                    ///< scene

  // ---- LCD ----
  TextRef Gui_Txt_Timer;                          ///< "txt_Timer"
  TextRef Gui_Txt_Info_Ball;                      ///< "txt_Ball"
  TextRef Gui_Txt_Score;                          ///< "txt_Score"
  float tmp_Time = 0;
  float TimeBetweenTwoInfo = 0;
  bool b_Txt_Info = true;                         ///< no message is showing
  std::vector<std::string> Txt_Game;              ///< scene: game texts by role index

  // ---- ball creation ----
  ObjectRef spawnBall;                            ///< "Plunger_Spawn"
  pl::engine::TemplateRef ball;                   ///< scene: the ball template
  ClipAsset s_Load_Ball;                          ///< scene

  // ---- global lamp shows ----
  std::vector<Leds_Pattern_Multi> leds_Multi{Leds_Pattern_Multi{}};  ///< scene
  int AnimDemoPlayfield = 0;                      ///< scene
  bool Loop_AnimDemoPlayfield = true;             ///< scene
  int AnimInProgress = 0;
  int globAnimCount = 0;
  std::vector<ObjectRef> obj_Tmp_Mission;
  std::vector<ObjectRef> obj_Tmp_Leds_Groups;
  int tmp_count = 0;

  // ---- game flow, scene links and interface ----
  bool b_InsertCoin_GameStart = false;            ///< scene
  AnyComponentRef camera_Movement;                ///< Camera_Movement of a "MainCamera" object
  AnyComponentRef pivotCam;                       ///< CameraSmoothFollow of "Pivot_Cam"
  std::vector<pl::engine::Ref<Spring_Launcher>> spring_Launcher;  ///< scene; refilled from "Plunger"
  pl::engine::Ref<Manager_Input_Setting> manager_Input_Setting;
  ObjectRef obj_Skillshot_Mission;
  pl::engine::Ref<pl::audio::AudioSource> sound;
  ObjectRef Game_UI;                              ///< scene
  ObjectRef Game_UI2;                             ///< scene
  ObjectRef Mobile_PauseAndCam;                   ///< scene
  ObjectRef Mobile_Cam_Txt;                       ///< scene
  std::vector<ObjectRef> btn_UI;                  ///< scene: [0] coin, [1] resume, [2] restart-yes
  std::vector<float> PosGameUI;                   ///< scene: panel pivot y [0] play, [1] pause, [2] start
  TextRef Obj_UI_BestScore;                       ///< "Txt_Best_Score_1"
  TextRef Obj_UI_Score;                           ///< "Txt_Game_Score_1"
  bool LCD_Wait_Start_Game = true;
  int count_LCD = 0;
  pl::engine::Ref<pl::ui::EventSystem> eventSystem;  ///< scene: keyboard and controller selection

  // ---- game start, attract state, missions (called by interface, missions) ----
  void InsertCoin_GameStart();
  void F_InsertCoin_GameStart();
  void InitGame_GoToMainMenu();
  void Init_All_Mission();
  void F_Init_All_Mission();
  void init_Param_After_Game_Over();
  void Flippers_Plunger_State_Tilt_Mode(std::string State);
  void F_Init_Skillshot_Mission(pl::engine::Object* obj);

  // ---- global lamp shows ----
  void PlayMultiLeds(int Seq_Num);
  void F_PlayMultiLeds();
  int HowManyAnimation();
  void checkGlobalAnimationEnded();

  // ---- ball lifecycle ----
  void gamePlay(pl::engine::Object* other);
  void init_Param_After_Ball_Lost();
  void Total_Ball_Score();
  void Save_Best_Score();

  // ---- scoring and play modes ----
  void Add_Score(int addScore);
  void F_Mode_BONUS_Counter();
  void F_Multiplier();
  int F_return_multiplier();
  int F_return_Mulitplier_SuperBonus();
  void F_Mode_ExtraBall();
  void F_ExtraBall();
  bool ExtraBall_State();
  void F_Mode_Ball_Saver_On(int value);
  void F_Mode_Ball_Saver_Off();
  bool Ball_Saver_State();
  void F_Ball_Saver_On();
  void F_Ball_Saver_Off();
  void F_Mission_MultiBall(int index_Info, int nbr_of_Ball);
  void F_Mode_MultiBall();
  void F_MultiBall();
  void InitObjAfterMultiball();

  // ---- balls and nudges ----
  void Shake_AddForce_ToBall(pl::Vec3 Direction);
  void newBall(pl::Vec3 pos);
  void F_NewBall();
  void NudgeEnable(bool value);

  // ---- pause and quit ----
  void Pause_Game();
  void F_Pause_Game();
  void Start_Pause_Mode(int KeepAlive);
  void Stop_Pause_Mode();
  void F_Start_Pause_Mode();
  void F_Stop_Pause_Mode();
  void F_Quit_Yes();
  void F_Quit_No();
  void SelectLastButton();
  void NewValueForUi(int value);

  // ---- input ----
  void F_InputGetButton();

  // ---- LCD ----
  void Add_Info_To_Array(std::string inf, float Timer);
  void Add_Info_To_Timer(std::string inf);

  // ---- engine hooks ----
  void onCreate() override;
  void onStart() override;
  void onFrame(float dt) override;

 private:
  // Per-frame loop parts, in loop order.
  void runTilt(float dt);
  void nudge(int cameraCode, pl::Vec3 direction, bool* touchFlag);
  void runLcdTimer(float dt);
  void writeStandingDisplay();
  void writeGameLines();
  void runModeTimers(float dt);
  std::vector<pl::engine::Object*> laneBalls_;  // scratch for launchLaneClear, kept to spare an allocation per check
  void runBallOut(float dt);
  pl::engine::Routine WaitToInit();
  pl::engine::Routine InitGameWaitForFrame();

  /// Game text `index`, or "" (logged once per index) past the end of Txt_Game.
  const std::string& txt(std::size_t index);
  /// The binding went down this frame, as key name or virtual button (_GetButton).
  bool pressed(const std::string& binding) const;
  /// newBall at "Plunger_Spawn"; logs and serves nothing when it is missing.
  void serveBallAtSpawn();
  /// True when no ball lies within two ball widths of "Plunger_Spawn" (a ball
  /// resting on the plunger below it counts): a ball served now lands on none.
  bool launchLaneClear();
  /// KickBack_MultiOnOff on the kicker; logs when the table has none.
  void toggleKicker();
  void playAsClip(const ClipAsset& clip);
  void playOnce(const ClipAsset& clip);
  void clearTableForNewStart();
  /// Drops the tilt lock, a pending or running multiball and the kicker switch of the abandoned game.
  void dropAbandonedModes();
  /// After a tilt: flippers, plungers, nudging and missions back on for a saved or extra ball.
  void restoreAfterTilt();
  /// Calls off a multiball still in its start delay (the only ball drained meanwhile).
  void cancelMultiBallStart();
  void destroyBalls();
  void destroyLcdAnimations();
  void sendToList(const std::vector<ObjectRef>& list, const char* message);
  void sendMultiBallEnded();
  bool panelPivotIs(std::size_t index) const;
  void setPanelPivot(std::size_t index);
  /// The event system's selected control (null when none or no event system).
  pl::engine::Object* selected() const;
  /// Selects a control through the event system (null clears).
  void select(pl::engine::Object* control);
  void resolveLedShows();

  // The advert service and the game-services leaderboard.
  bool interstitialReady();
  void showInterstitial();
  void reportScore(std::int64_t score);

  /// The receivers of pause row `row` that the lookups find now.
  std::vector<pl::engine::Component*> pauseReceiversNow(std::size_t row);

  std::vector<bool> loggedTxt_;
  // The receivers told at the last pause, by row of the pause table.
  struct PausedReceiver {
    std::size_t row;
    pl::engine::Ref<pl::engine::Component> receiver;
  };
  std::vector<PausedReceiver> paused_;
};
