#pragma once
// The pause switch of a mission, through which the game manager pauses and
// resumes it: pause mode (another mission's phase 2 runs; lamps dark, hits
// ignored) and the game pause (a toggle with the rest of the table). It
// passes both on to the Mission_Start on the same object.

#include <vector>

#include "platform/engine/object.h"

class ChangeSpriteRenderer;
class Manager_Led_Animation;

class Pause_Mission : public pl::engine::Component {
 public:
  using ObjectRef = pl::engine::Ref<pl::engine::Object>;

  /// Scene, optional: the mission's lamps; when empty it receives the mission's combined lamp list.
  std::vector<ObjectRef> Led;
  std::vector<pl::engine::Ref<ChangeSpriteRenderer>> Led_Renderer;
  pl::engine::Ref<Manager_Led_Animation> manager_Led_Animation;
  /// Pause mode is on: the mission's lamps are redrawn dark after a lamp show.
  bool Pause = false;

  /// The mission's set-up hands over its combined lamp list (kept when Led is set in the scene).
  void Init_Obj_Pause_Mission(const std::vector<ObjectRef>& tmp_obj_Led);
  /// The mission's progress lamps, announced at set-up; nothing is kept of them.
  void Init_led_Mission_In_Progress(const ObjectRef& tmp_obj_Led);
  void Init_led_Part1_In_Progress(const ObjectRef& tmp_obj_Led);
  /// Pause mode on: the mission's Pause_Start.
  void Start_Pause_Mission();
  /// Pause mode off: the mission's Pause_Stop.
  void Stop_Pause_Mission();
  /// Pause.
  bool Return_Pause() const { return Pause; }
  /// Game pause toggle: the lamp group player's pause and the mission's Pause_Game_Mission.
  void Pause_Game();

  void onStart() override;

 private:
  void collectLamps();
};
