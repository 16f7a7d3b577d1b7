/*
 * Passes the button presses of a table scene on to other components. onStart finds the partners by
 * object name and keeps references to them, and nothing is looked up again later. The game
 * operations fetch their target through manager(), which logs a warning and returns null when it
 * is absent, so the press then has no further effect. Quitting and returning to the start scene
 * run as routines that wait for the end of the frame.
 */
#include "frontend/UI_Call_A_Function.h"

#include "cameras/Camera_Movement.h"
#include "game/Manager_Game.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

void UI_Call_A_Function::onStart() {
  pl::engine::Scene& sc = scene();
  if (pl::engine::Object* o = sc.find("Manager_Game")) manager_Game = o->getComponent<Manager_Game>();
  obj_UI = sc.find("G_UI_Game_Interface_Mobile");
  obj_UI2 = sc.find("G_UI_Game_Interface_Mobile_Part2");
  // Cleared first so that the reference stays empty when PauseAndView or the button is missing.
  // The walk does not stop at a match, so among several objects with that name the last one
  // visited is kept.
  obj_PauseMobile.reset();
  if (pl::engine::Object* pv = sc.find("PauseAndView"))
    pv->forEachInTree([&](pl::engine::Object& o) { if (o.name() == "btn_Mobile_Pause") obj_PauseMobile = &o; }, true);
  if (pl::engine::Object* o = sc.find("Main Camera")) camera_Movement = o->getComponent<Camera_Movement>();
}

// The operation text serves only the warning. Callers must test the result before using it.
Manager_Game* UI_Call_A_Function::manager(const char* operation) {
  if (!manager_Game)
    pl::log::warn("UI_Call_A_Function on '", object().path(), "': ", operation,
                  " needs the game manager; the scene has no object \"Manager_Game\" with a Manager_Game");
  return manager_Game.get();
}

void UI_Call_A_Function::Debug_ChangeCam() {
  // The camera is not reached through manager(), so this works without a game manager and has its
  // own warning.
  if (camera_Movement) camera_Movement->Selected_Cam();
  else pl::log::warn("UI_Call_A_Function on '", object().path(),
                     "': Debug_ChangeCam needs the camera; \"Main Camera\" has no Camera_Movement");
}

// Each relay from here to F_Quit_Yes passes its own name to manager(), so the warning tells which
// operation was asked for. Keep the text equal to the method name when adding or renaming one.
void UI_Call_A_Function::Debug_NewBall() { if (auto* m = manager("Debug_NewBall")) m->F_NewBall(); }
void UI_Call_A_Function::Debug_Ball_Saver_On() { if (auto* m = manager("Debug_Ball_Saver_On")) m->F_Ball_Saver_On(); }
void UI_Call_A_Function::Debug_Ball_Saver_Off() { if (auto* m = manager("Debug_Ball_Saver_Off")) m->F_Ball_Saver_Off(); }
void UI_Call_A_Function::Debug_ExtraBall() { if (auto* m = manager("Debug_ExtraBall")) m->F_ExtraBall(); }
void UI_Call_A_Function::Debug_MultiBall() { if (auto* m = manager("Debug_MultiBall")) m->F_MultiBall(); }
void UI_Call_A_Function::Debug_PlayMultiLeds() { if (auto* m = manager("Debug_PlayMultiLeds")) m->F_PlayMultiLeds(); }
void UI_Call_A_Function::Debug_Init_All_Mission() {
  if (auto* m = manager("Debug_Init_All_Mission")) m->F_Init_All_Mission();
}
void UI_Call_A_Function::Debug_Start_Pause_Mode() {
  if (auto* m = manager("Debug_Start_Pause_Mode")) m->F_Start_Pause_Mode();
}
void UI_Call_A_Function::Debug_Stop_Pause_Mode() {
  if (auto* m = manager("Debug_Stop_Pause_Mode")) m->F_Stop_Pause_Mode();
}
void UI_Call_A_Function::Debug_InsertCoin_GameStart() {
  if (auto* m = manager("Debug_InsertCoin_GameStart")) m->F_InsertCoin_GameStart();
}
void UI_Call_A_Function::Debug_Pause_Game() { if (auto* m = manager("Debug_Pause_Game")) m->F_Pause_Game(); }
void UI_Call_A_Function::F_Quit_No() { if (auto* m = manager("F_Quit_No")) m->F_Quit_No(); }
void UI_Call_A_Function::F_Quit_Yes() { if (auto* m = manager("F_Quit_Yes")) m->F_Quit_Yes(); }

void UI_Call_A_Function::F_Exit_Game() { Exit_Game(); }

void UI_Call_A_Function::Exit_Game() { startRoutine(I_Exit_Game()); }

pl::engine::Routine UI_Call_A_Function::I_Exit_Game() {
  // Lets the frame in which the button was pressed finish before the program quits.
  co_await pl::engine::endOfFrame();
  engine().quit();
}

void UI_Call_A_Function::F_GoToMAinMenu() { GoToMAinMenu(); }

void UI_Call_A_Function::GoToMAinMenu() {
  // The cover goes up before the routine starts, so it is already active during the rest of the
  // frame that the routine waits out before loading scene 0.
  if (BlackScreen) BlackScreen->setActive(true);
  startRoutine(I_F_GoToMAinMenu());
}

pl::engine::Routine UI_Call_A_Function::I_F_GoToMAinMenu() {
  co_await pl::engine::endOfFrame();
  engine().scenes().load(0);
}

void UI_Call_A_Function::DeactivateEventSystem() {
  // Each reference is tested on its own, so a scene that lacks one of the control groups still
  // gets the other changes.
  if (obj_PauseMobile) obj_PauseMobile->setActive(true);
  if (obj_UI) obj_UI->setActive(false);
  if (obj_UI2) obj_UI2->setActive(false);
}

void UI_Call_A_Function::ActivateButtonPausemobile() {
  if (obj_PauseMobile) obj_PauseMobile->setActive(true);
}

PL_REGISTER_COMPONENT(UI_Call_A_Function) {
  PL_FIELD(BlackScreen);
  PL_MESSAGE(Debug_ChangeCam);
  PL_MESSAGE(Debug_NewBall);
  PL_MESSAGE(Debug_Ball_Saver_On);
  PL_MESSAGE(Debug_Ball_Saver_Off);
  PL_MESSAGE(Debug_ExtraBall);
  PL_MESSAGE(Debug_MultiBall);
  PL_MESSAGE(Debug_PlayMultiLeds);
  PL_MESSAGE(Debug_Init_All_Mission);
  PL_MESSAGE(Debug_Start_Pause_Mode);
  PL_MESSAGE(Debug_Stop_Pause_Mode);
  PL_MESSAGE(Debug_InsertCoin_GameStart);
  PL_MESSAGE(Debug_Pause_Game);
  PL_MESSAGE(F_Quit_No);
  PL_MESSAGE(F_Quit_Yes);
  PL_MESSAGE(F_Exit_Game);
  PL_MESSAGE(Exit_Game);
  PL_MESSAGE(F_GoToMAinMenu);
  PL_MESSAGE(GoToMAinMenu);
  PL_MESSAGE(DeactivateEventSystem);
  PL_MESSAGE(ActivateButtonPausemobile);
}
