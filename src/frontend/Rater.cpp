/*
 * At each start hides the rating panel, counts the launch in the preferences and shows the panel
 * if the prompt is due and a network is available. FirstTimeRater marks that counting has begun,
 * and CounterRater holds the remaining launches as text. The button handlers set a new count and
 * hide the panel.
 */
#include "frontend/Rater.h"

#include <charconv>

#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/prefs/prefs_service.h"
#include "platform/services/services.h"

void Rater::onStart() { showAPIRaterFinalX(); }

void Rater::showAPIRaterFinalX() {
  raterObj = scene().findIncludingInactive("Canvas/Rater");
  if (raterObj) raterObj->setActive(false);
  showAPIRateFinal();
}

void Rater::showAPIRateFinal() {
  // canShowRateIt must stay on the left: it stores the new count, so launches without a network
  // are counted too.
  if (canShowRateIt() && checkNetworkAvailability()) rateAppShow();
}

bool Rater::canShowRateIt() {
  pl::prefs::Store& store = pl::prefs::storeOf(engine());
  auto restart = [&] {
    store.setString("FirstTimeRater", "no");
    store.setString("CounterRater", std::to_string(initialLaunchCount));
    return false;
  };
  if (store.getString("FirstTimeRater") != "no") return restart();
  const std::string text = store.getString("CounterRater");
  int left = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), left);
  // from_chars stops at the first non-digit without an error, so "12x" is caught only by the end
  // comparison.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    // A count that is not a decimal number starts over as on the first launch.
    pl::log::warn("Rater: the stored CounterRater \"", text, "\" is not a number; the launch count starts again");
    return restart();
  }
  // Widened before subtracting, as the smallest int minus 1 would overflow.
  const long long next = static_cast<long long>(left) - 1;
  // With an initial count of 6, the first launch stores 6, the next five store 5 down to 1, and
  // the seventh is due. Nothing is stored then, so the count stays at 1.
  if (next < 1) return true;  // due at every launch until a button is pressed
  store.setString("CounterRater", std::to_string(next));
  return false;
}

void Rater::rateAppShow() {
  if (raterObj) raterObj->setActive(true);
}

void Rater::btnRatingRateIt() {
  // Done only once the store page really opened; otherwise it asks again next time.
  if (pl::services::servicesOf(engine()).openUrl(getRateURL(), "Rater rate-now button"))
    pl::prefs::storeOf(engine()).setString("CounterRater", "100000");
  if (raterObj) raterObj->setActive(false);
}

void Rater::btnRatingRemindMeLater() {
  pl::prefs::storeOf(engine()).setString("CounterRater", std::to_string(remindLaterLaunchCount));
  if (raterObj) raterObj->setActive(false);
}

std::string Rater::getRateURL() const {
  const pl::services::ServiceSettings& s = pl::services::servicesOf(engine()).settings();
  return s.link("storePagePrefix") + s.link("storeId");
}

bool Rater::checkNetworkAvailability() const { return pl::services::servicesOf(engine()).networkAvailable(); }

PL_REGISTER_COMPONENT(Rater) {
  PL_FIELD(initialLaunchCount);
  PL_FIELD(remindLaterLaunchCount);
  PL_FIELD(raterObj);
  PL_MESSAGE(showAPIRaterFinalX);
  PL_MESSAGE(showAPIRateFinal);
  PL_MESSAGE(canShowRateIt);
  PL_MESSAGE(rateAppShow);
  PL_MESSAGE(btnRatingRateIt);
  PL_MESSAGE(btnRatingRemindMeLater);
}
