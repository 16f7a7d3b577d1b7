#pragma once
// A panel that holds the keys, the controller and the pointers while it is
// shown (a dialog, a loading screen, a name entry): the controls outside it
// take nothing, its first control is selected when it opens, and the control
// selected before gets the selection back when it closes.

#include "platform/engine/object.h"

namespace pl::ui {

/// Scene type "ModalPanel".
class ModalPanel final : public engine::Component {
 public:
  // Scene fields.
  engine::Ref<engine::Object> firstSelected;  ///< selected when the panel opens (none: the selection is cleared)

  void onEnable() override;
  void onDisable() override;

 private:
  engine::Ref<engine::Object> previous_;
};

}  // namespace pl::ui
