#pragma once
// The authoring record of a mission: the designer's choices in a compact
// form, from which the mission object's other components are configured
// while the table is built. Nothing reads it while the game runs and it has
// no behaviour of its own.
//
// Selectors: `mechanicsPart1Type` / `mechanicsPart2Type` index the names in
// `mechanicsPart1Text` / `mechanicsPart2Text` (0 Target, 1 Rollover,
// 2 Bumper, 3 Spinner, 4 Hole by convention); `targetType` / `targetType2`
// 0 no order, 1 in order (2 stationary, group 2 only); `rolloverPart1` /
// `rolloverPart2` 0 no order, 1 in order (2 letter mode, group 1 only);
// `bumperType` / `bumperType2` 0 the first bumper object, 1 the second;
// `selectedBonus` 0 points only, 1 extra ball, 2 ball saver, 3 multiplier,
// 4 kickback, 5 random bonus.

#include <string>
#include <vector>

#include "platform/engine/object.h"

class MissionCreator : public pl::engine::Component {
 public:
  using ObjectRef = pl::engine::Ref<pl::engine::Object>;

  bool SeeInspector = false;
  std::string missionName = "M_";
  int uniqueMissionID = 0;
  ObjectRef p_MissionInit;
  ObjectRef dropTarget;
  ObjectRef stationaryTarget;
  ObjectRef objLed;
  bool InitMissionWhenBallLost = true;
  bool b_PauseMissionMode = true;
  int mechanicsPart1Type = 0;
  int mechanicsPart2Type = 0;
  std::string speText = "Word";
  std::vector<std::string> mechanicsPart1Text;
  std::vector<std::string> mechanicsPart2Text;
  std::string mechTextPart1;
  std::string mechTextPart2;
  int targetPart1 = 0;
  int targetType = 0;
  int targetPart2 = 0;
  int targetType2 = 0;
  int HowManyRollover = 1;
  ObjectRef objRollover;
  int rolloverPart1 = 0;
  int HowManyRollover2 = 1;
  int rolloverPart2 = 0;
  bool SpecificText = false;
  std::string rolloverSpeTextFalse = " Bumper hits";
  int bumperType = 0;
  int HowManyBumper = 3;
  int bumperType2 = 0;
  int HowManyBumper2 = 3;
  ObjectRef objBumper_01;
  ObjectRef objBumper_02;
  ObjectRef objSpinner;
  ObjectRef objHole;
  int HowManyTimeGrp_1 = 2;
  bool addLedsWithPart1 = true;
  int HowManyTimeGrp_2 = 2;
  bool addLedsWithPart2 = true;
  bool displayOtherOptions = false;
  bool KeepLedGrp1OnDuringMission = false;
  bool Led_Part1_In_Progress = false;
  bool Led_Mission_In_Progress = false;
  bool Led_Mission_Complete = false;
  ObjectRef Led_Progress;
  bool b_DisplayText = false;
  std::string mission_Txt_Name = "-> Mission <-";
  std::vector<std::string> missionTextInfo;
  std::vector<std::string> missionText;
  bool b_Mission_Timer = false;
  bool b_Mission_Multi_Timer = false;
  int Mission_Time = 10;
  bool multiball = false;
  int numberOfBall = 3;
  int jackpotPoints = 20000;
  int points = 20000;
  bool enablekickback = false;
  int howManyKickback = 2;
  int selectedBonus = 0;
  int BallSaverDuration = 10;
  bool beginWithKickback = false;
  ObjectRef kickbackGrp;
};
