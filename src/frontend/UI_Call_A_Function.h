#pragma once
// The button relay of a table scene: the interface's buttons call these
// operations, which forward to the game manager and the camera selector, hide
// and show the mobile controls, leave the program or go back to the start
// scene (build index 0). Its partners are looked up once, when first enabled.

#include "platform/engine/object.h"

class Manager_Game;
class Camera_Movement;

class UI_Call_A_Function : public pl::engine::Component {
 public:
  pl::engine::Ref<Manager_Game> manager_Game;        ///< "Manager_Game"
  pl::engine::Ref<pl::engine::Object> obj_UI;        ///< "G_UI_Game_Interface_Mobile"
  pl::engine::Ref<pl::engine::Object> obj_UI2;       ///< "G_UI_Game_Interface_Mobile_Part2"
  pl::engine::Ref<pl::engine::Object> obj_PauseMobile;  ///< "btn_Mobile_Pause" under "PauseAndView"
  pl::engine::Ref<Camera_Movement> camera_Movement;  ///< on "Main Camera"
  pl::engine::Ref<pl::engine::Object> BlackScreen;   ///< scene: black cover shown while leaving the table

  void Debug_ChangeCam();
  void Debug_NewBall();
  void Debug_Ball_Saver_On();
  void Debug_Ball_Saver_Off();
  void Debug_ExtraBall();
  void Debug_MultiBall();
  void Debug_PlayMultiLeds();
  void Debug_Init_All_Mission();
  void Debug_Start_Pause_Mode();
  void Debug_Stop_Pause_Mode();
  void Debug_InsertCoin_GameStart();
  void Debug_Pause_Game();
  void F_Quit_No();
  void F_Quit_Yes();
  /// Leaves the program at the end of this frame.
  void F_Exit_Game();
  void Exit_Game();
  /// Back to the start scene at the end of this frame, behind the black cover.
  void F_GoToMAinMenu();
  void GoToMAinMenu();
  /// Shows the pause button and hides the two groups of mobile controls.
  void DeactivateEventSystem();
  void ActivateButtonPausemobile();

  void onStart() override;

 private:
  pl::engine::Routine I_Exit_Game();
  pl::engine::Routine I_F_GoToMAinMenu();
  /// The game manager, or null with a log line naming the operation.
  Manager_Game* manager(const char* operation);
};
