#pragma once
// Link buttons (the privacy page, the game's store page, the publisher's social
// page, another game's store page) and two scene hops. The addresses are in
// assets/services.json; only http(s) addresses are opened.

#include "platform/engine/component.h"

class urlbutton : public pl::engine::Component {
 public:
  void OpenURL();
  void RateURL();
  void FaceURL();
  void QuenmarkURL();
  /// Loads the main menu "VarnokFullUI".
  void menuprincipal();
  /// Loads the link target "Game".
  void continuar();

 private:
  void openLink(const char* link);
};
