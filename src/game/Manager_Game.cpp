#include "game/Manager_Game.h"

Manager_Game::Manager_Game() = default;
Manager_Game::~Manager_Game() = default;

void Manager_Game::InsertCoin_GameStart() {}
void Manager_Game::F_InsertCoin_GameStart() {}
void Manager_Game::InitGame_GoToMainMenu() {}
void Manager_Game::Init_All_Mission() {}
void Manager_Game::F_Init_All_Mission() {}
void Manager_Game::init_Param_After_Game_Over() {}
void Manager_Game::Flippers_Plunger_State_Tilt_Mode(std::string /*State*/) {}
void Manager_Game::F_Init_Skillshot_Mission(pl::engine::Object* /*obj*/) {}
void Manager_Game::PlayMultiLeds(int /*Seq_Num*/) {}
void Manager_Game::F_PlayMultiLeds() {}
int Manager_Game::HowManyAnimation() { return 0; }
void Manager_Game::checkGlobalAnimationEnded() {}
void Manager_Game::gamePlay(pl::engine::Object* /*other*/) {}
void Manager_Game::init_Param_After_Ball_Lost() {}
void Manager_Game::Total_Ball_Score() {}
void Manager_Game::Save_Best_Score() {}
void Manager_Game::Add_Score(int /*addScore*/) {}
void Manager_Game::F_Mode_BONUS_Counter() {}
void Manager_Game::F_Multiplier() {}
int Manager_Game::F_return_multiplier() { return 0; }
int Manager_Game::F_return_Mulitplier_SuperBonus() { return 0; }
void Manager_Game::F_Mode_ExtraBall() {}
void Manager_Game::F_ExtraBall() {}
bool Manager_Game::ExtraBall_State() { return false; }
void Manager_Game::F_Mode_Ball_Saver_On(int /*value*/) {}
void Manager_Game::F_Mode_Ball_Saver_Off() {}
bool Manager_Game::Ball_Saver_State() { return false; }
void Manager_Game::F_Ball_Saver_On() {}
void Manager_Game::F_Ball_Saver_Off() {}
void Manager_Game::F_Mission_MultiBall(int /*index_Info*/, int /*nbr_of_Ball*/) {}
void Manager_Game::F_Mode_MultiBall() {}
void Manager_Game::F_MultiBall() {}
void Manager_Game::InitObjAfterMultiball() {}
void Manager_Game::Shake_AddForce_ToBall(pl::Vec3 /*Direction*/) {}
void Manager_Game::newBall(pl::Vec3 /*pos*/) {}
void Manager_Game::F_NewBall() {}
void Manager_Game::NudgeEnable(bool /*value*/) {}
void Manager_Game::Pause_Game() {}
void Manager_Game::F_Pause_Game() {}
void Manager_Game::Start_Pause_Mode(int /*KeepAlive*/) {}
void Manager_Game::Stop_Pause_Mode() {}
void Manager_Game::F_Start_Pause_Mode() {}
void Manager_Game::F_Stop_Pause_Mode() {}
void Manager_Game::F_Quit_Yes() {}
void Manager_Game::F_Quit_No() {}
void Manager_Game::SelectLastButton() {}
void Manager_Game::NewValueForUi(int /*value*/) {}
void Manager_Game::F_InputGetButton() {}
void Manager_Game::Add_Info_To_Array(std::string /*inf*/, float /*Timer*/) {}
void Manager_Game::Add_Info_To_Timer(std::string /*inf*/) {}
void Manager_Game::onCreate() {}
void Manager_Game::onStart() {}
void Manager_Game::onFrame(float) {}

PL_REGISTER_COMPONENT(Manager_Game) {
  PL_FIELD(_GetButton);
  PL_FIELD(Life);
  PL_FIELD(Txt_Game);
}
