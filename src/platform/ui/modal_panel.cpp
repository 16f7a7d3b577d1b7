/*
 * Opening saves the current selection before moving it into the panel; closing ends the modal
 * state first, then decides whether to restore it.
 */
#include "platform/ui/modal_panel.h"

#include "platform/engine/scene.h"
#include "platform/ui/ui_system.h"

namespace pl::ui {

void ModalPanel::onEnable() {
  UiSystem& ui = uiOf(scene());
  previous_ = ui.selected();
  ui.pushModal(object());
  ui.setSelected(firstSelected.get());
}

void ModalPanel::onDisable() {
  UiSystem& ui = uiOf(scene());
  ui.popModal(object());
  engine::Object* sel = ui.selected();
  // A selection already moved outside the panel is kept.
  if (!sel || sel->isDescendantOf(object())) ui.setSelected(previous_.get());
}

PL_REGISTER_COMPONENT(ModalPanel) { PL_FIELD(firstSelected); }

}  // namespace pl::ui
