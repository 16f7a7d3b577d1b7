#pragma once
// The first-start consent step: until the player has accepted the privacy
// policy, every launch shows the alert; "Ok" stores the consent and moves on
// to the start-up scene, the policy button opens the policy page and asks
// again, any other answer quits.

#include <string>

#include "platform/engine/component.h"

class urlmanager : public pl::engine::Component {
 public:
  std::string _MyLocalizedString;   ///< designer-facing; nothing reads it
  std::string _NormalString;        ///< designer-facing; nothing reads it
  std::string _StringWithTermPopup; ///< designer-facing; nothing reads it

  /// The alert's answer: 1 "Ok", 0 the privacy policy, anything else quits.
  void OnAlertCompleteHandler(int buttonIndex);
  /// Loads the start-up scene "LCD_Corvik".
  void continuar();
  /// Opens the privacy policy page.
  void privacypolicy();
  /// Quits the program.
  void salir();

  void onStart() override;

 private:
  void askConsent();
};
