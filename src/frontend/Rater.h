#pragma once
// Now and then asks the player to rate the game: counts the launches of its
// scene and, once the count runs out and the device has a network connection,
// shows the rating panel "Canvas/Rater" with a rate-now and a later button.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class Rater : public pl::engine::Component {
 public:
  int initialLaunchCount = 6;       ///< launches counted before the first prompt
  int remindLaterLaunchCount = 40;  ///< launches counted again after the later button
  pl::engine::Ref<pl::engine::Object> raterObj;  ///< the rating panel ("Canvas/Rater")

  void showAPIRaterFinalX();
  void showAPIRateFinal();
  /// Counts one launch; true when the prompt is due.
  bool canShowRateIt();
  void rateAppShow();
  void btnRatingRateIt();
  void btnRatingRemindMeLater();
  /// The game's store page: the store's page prefix and the game's identifier.
  std::string getRateURL() const;
  bool checkNetworkAvailability() const;

  void onStart() override;
};
