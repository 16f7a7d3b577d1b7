#pragma once
// The scene's selection and navigation settings. One control is selected per
// scene; the arrows, the d-pad and the stick (the input map's "Horizontal"
// and "Vertical") move it to the nearest control in that direction, and
// "return" / controller A ("Submit") click it. Works without this component
// too, with the defaults below.

#include <string>

#include "platform/engine/object.h"

namespace pl::ui {

/// Scene type "EventSystem".
class EventSystem final : public engine::Component {
 public:
  // Scene fields.
  engine::Ref<engine::Object> firstSelected;  ///< selected at start (and on the first move with nothing selected)
  std::string horizontalAxis = "Horizontal";  ///< input map axis
  std::string verticalAxis = "Vertical";      ///< input map axis
  std::string submitButton = "Submit";        ///< input map button
  float repeatDelay = 0.5f;                   ///< seconds a direction is held before it repeats
  float repeatRate = 0.1f;                    ///< seconds between repeats
  bool sendNavigation = true;                 ///< false: keys and controller leave the selection alone

  /// Selects a control (null clears).
  void setSelectedGameObject(engine::Object* o);
  /// The selected control, null when none.
  engine::Object* currentSelectedGameObject() const;
  /// Clears the selection.
  void clearSelection() { setSelectedGameObject(nullptr); }

  void onCreate() override;
  void onStart() override;
};

}  // namespace pl::ui
