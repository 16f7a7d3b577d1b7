#pragma once
// Binds this object's interface canvas to the interface camera "Cam_UI".

#include "platform/engine/object.h"

class ConnectCameraToUI : public pl::engine::Component {
 public:
  void onStart() override;
};
