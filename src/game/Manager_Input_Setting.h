#pragma once
// The table's input bindings: which key (or, in button mode, which virtual
// button / axis) triggers each player action. Sits on "Manager_Game".

#include <string>

#include "platform/engine/object.h"

class Manager_Input_Setting : public pl::engine::Component {
 public:
  // Scene fields.
  bool _Input_GetButton = false;
  std::string Flipper_Left = "left shift";
  std::string Flipper_Right = "right shift";
  std::string Plunger = "return";
  std::string Pause_Game = "e";
  std::string Change_Camera = "c";
  std::string Shake_Left = "r";
  std::string Shake_Right = "t";
  std::string Shake_Up = "f";
  // Debug shortcuts switch; not a scene field.
  bool PinballDebugMode = false;

  std::string F_flipper_Left() const { return Flipper_Left; }
  std::string F_flipper_Right() const { return Flipper_Right; }
  std::string F_Plunger() const { return Plunger; }
  std::string F_Pause_Game() const { return Pause_Game; }
  std::string F_Change_Camera() const { return Change_Camera; }
  std::string F_Shake_Left() const { return Shake_Left; }
  std::string F_Shake_Right() const { return Shake_Right; }
  std::string F_Shake_Up() const { return Shake_Up; }
  bool F_Debug_Game() const { return PinballDebugMode; }

  /// Switches every consumer of the table to button mode when _Input_GetButton is set.
  void onStart() override;
};
