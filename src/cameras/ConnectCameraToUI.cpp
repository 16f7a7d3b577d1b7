/*
 * Looks up "Cam_UI" by name at start and makes that object the worldCamera of the Canvas on this
 * object. A missing "Cam_UI" ends the attempt silently; a missing Canvas or Camera logs a warning
 * and assigns nothing.
 */
#include "cameras/ConnectCameraToUI.h"

#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/render/camera_component.h"
#include "platform/ui/canvas.h"

void ConnectCameraToUI::onStart() {
  pl::engine::Object* camUi = scene().find("Cam_UI");
  if (!camUi) return;
  auto* canvas = getComponent<pl::ui::Canvas>();
  if (!canvas) {
    pl::log::warn("ConnectCameraToUI on '", object().path(), "': no Canvas on the object; add one or remove this");
    return;
  }
  if (!camUi->getComponent<pl::render::Camera>()) {
    pl::log::warn("ConnectCameraToUI on '", object().path(), "': \"Cam_UI\" has no Camera; add one");
    return;
  }
  canvas->worldCamera = camUi;
}

PL_REGISTER_COMPONENT(ConnectCameraToUI) {}
