#pragma once
// One fading panel of a table's interface: fades its object's panel group in
// and out as routines that advance once per frame, or shows and hides it at
// once. The buttons of the scene call these operations.

#include "platform/engine/object.h"
#include "platform/ui/panel_group.h"

class UI : public pl::engine::Component {
 public:
  bool FadeIn = false;                           ///< scene: designer-facing flag, read by nothing
  bool FadeOut = false;                          ///< scene: designer-facing flag, read by nothing
  pl::engine::Ref<pl::ui::PanelGroup> canvasGroup;  ///< the object's own panel group, taken at start
  float speed = 2;                               ///< scene: the fade parameter grows by frame time / speed
  float t = 0;                                   ///< fade parameter of the running fade
  pl::engine::RoutineHandle co;                  ///< the fade-out last started
  pl::engine::RoutineHandle co1;                 ///< the fade-in last started

  /// Shows the panel, stops a running fade-out and fades in.
  void F_Fade_In();
  /// Stops a running fade-in and fades out; the panel is hidden at the end.
  void F_Fade_Out();
  void Activate_Obj();
  void Deactivate_Obj();
  /// Alpha 1, blocks input, shown.
  void F_Activate();
  /// Alpha 0, lets input through, hidden.
  void F_Deactivate();
  void F_EnableInteractable();
  void F_DisableInteractable();
  bool F_Interactable();

  void onStart() override;

 private:
  pl::engine::Routine fadeIn();
  pl::engine::Routine fadeOut();
  pl::ui::PanelGroup* group();
  /// The fade parameter's growth this frame; a speed of 0 or less fades at once.
  float step() const;

  bool warnedNoGroup_ = false;
};
