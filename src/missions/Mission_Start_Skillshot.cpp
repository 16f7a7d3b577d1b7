// The skillshot (a device of the skillshot mission's group 1, made within a
// few seconds of a strong launch) and the kickback (doors lowered and lamps
// lit in front of an outlane kicker).

#include "devices/Target.h"
#include "game/Manager_Game.h"
#include "lights/ChangeSpriteRenderer.h"
#include "missions/Mission_Start.h"

// Runs the skillshot from arming to its end and switches the kickback. Enabling arms it, a launch
// reported to Skillshot_Mission starts the time window, and a hit on the chosen device or a
// failure closes it. The skillshot shares missionTimer with the mission countdown.
void Mission_Start::Enable_Skillshot_Mission() {
  b_Mission_SkillShot = true;
  showLamp(led_SkillShot, true);
  b_Skillshot_OnAir = false;
}

// Setting b_Skillshot_OnAir as well makes Skillshot_Mission return early until the skillshot is
// enabled again.
void Mission_Start::Disable_Skillshot_Mission() {
  b_Mission_SkillShot = false;
  showLamp(led_SkillShot, false);
  b_SkillShot_Timer = false;
  b_Skillshot_OnAir = true;
  if (gameManager) gameManager->Add_Info_To_Timer("");
  missionTimer = 0;
}

// Starts the window once per arming: b_Skillshot_OnAir turns true here, so a second launch cannot
// refill the time.
void Mission_Start::Skillshot_Mission() {
  if (!b_Mission_SkillShot || b_Skillshot_OnAir) return;
  b_SkillShot_Timer = true;
  b_Skillshot_OnAir = true;
  missionTimer = static_cast<float>(SkillshotDuration);
}

void Mission_Start::F_SkillshotTimer(int seconds) {
  b_SkillShot_Timer = true;
  missionTimer = static_cast<float>(seconds);
}

// Reached from finishGroup1Count. Clearing b_Mission_SkillShot keeps a further hit on the same
// device from paying Skillshot_Points again.
void Mission_Start::Skillshot_Mission_Complete() {
  if (sfx_Skillshot && sound_) sound_->playOneShot(sfx_Skillshot);
  b_Mission_SkillShot = false;
  show("Skillshot Complete", 3);
  if (gameManager) gameManager->Add_Score(Skillshot_Points);
  showLamp(led_SkillShot, false);
  b_SkillShot_Timer = false;
  if (gameManager) gameManager->Add_Info_To_Timer("");
  missionTimer = 0;
}

void Mission_Start::Skillshot_Mission_Fail() {
  if (sfx_Skillshot_Fail && sound_) sound_->playOneShot(sfx_Skillshot_Fail);
  b_Mission_SkillShot = false;
  show("Skillshot Fail", 3);
  showLamp(led_SkillShot, false);
  if (gameManager) gameManager->Add_Info_To_Timer("");
}

void Mission_Start::openKickback() {
  for (const auto& door : Kickback_Door)
    if (door) door->Desactivate_Object();
  for (const LampRef& lamp : Kickback_Led) showLamp(lamp, true);
}

void Mission_Start::closeKickback() {
  for (const auto& door : Kickback_Door)
    if (door) door->Activate_Object();
  for (const LampRef& lamp : Kickback_Led) showLamp(lamp, false);
}

// Puts doors and lamps back to the configured starting state, whatever was opened or closed during
// the last ball.
void Mission_Start::Init_KickBack_WhenPlayerLoseBall() {
  if (BeginWithKickBack) openKickback();
  else closeKickback();
}
