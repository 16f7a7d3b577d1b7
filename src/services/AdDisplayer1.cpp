/*
 * Keeps one advert component alive per engine and passes rewarded-advert results on to the game. A
 * rewarded call checks readiness, then request() subscribes to the advert service and shows the
 * advert. On completion the chosen handler ends the request and raises the matching notification
 * in the shared set. A close or the destruction of the component ends the request without raising
 * anything. The two subscription members hold the request state, and both are empty when nothing
 * is pending.
 */
#include "services/AdDisplayer1.h"

#include <algorithm>

#include "platform/engine/scene.h"
#include "platform/services/services.h"

namespace {

// The class's shared members, owned by the engine so that every engine (a test, a
// second run) has its own.
class AdDisplayerShared final : public pl::engine::EngineService {
 public:
  AdDisplayer1::Shared shared;
};

pl::services::Adverts& adverts(pl::engine::Engine& e) { return pl::services::servicesOf(e).adverts(); }

}  // namespace

// The first call for an engine creates the holder and later calls find the same one, so callers
// need no setup step.
AdDisplayer1::Shared& AdDisplayer1::shared(pl::engine::Engine& engine) {
  if (auto* s = engine.service<AdDisplayerShared>()) return s->shared;
  return engine.emplaceService<AdDisplayerShared>().shared;
}

// Ids count up from 1 and are not handed out again after an unsubscribe: if listener 1 leaves, the
// next one after 2 still gets 3.
pl::services::Subscription AdDisplayer1::Notification::subscribe(std::function<void()> listener) {
  pl::services::Subscription s{nextId_++};
  listeners_.emplace_back(s, std::move(listener));
  return s;
}

void AdDisplayer1::Notification::unsubscribe(pl::services::Subscription s) {
  std::erase_if(listeners_, [&](const auto& l) { return l.first == s; });
}

void AdDisplayer1::Notification::raise() { pl::services::raiseSubscribed(listeners_); }

// A second component, for example from reloading the scene that holds one, removes its whole
// object and returns before it can replace the live instance.
void AdDisplayer1::onCreate() {
  pl::engine::Engine& e = engine();
  if (AdDisplayer1* live = Instance(e); live && live != this) {
    scene().destroy(object());  // the run has its advert component already
    return;
  }
  setInstance(e, this);
  e.keepAcrossScenes(object());
}

void AdDisplayer1::onStart() {
  if (showBannerAd)
    adverts(engine()).showBanner(bannerAdPosition == BannerAdPos::Top ? pl::services::BannerPosition::Top
                                                                      : pl::services::BannerPosition::Bottom);
}

void AdDisplayer1::onDestroy() { clearRequest(); }

pl::engine::Routine AdDisplayer1::ShowInterstitial(float delay) {
  if (delay > 0) co_await pl::engine::waitSeconds(delay);
  adverts(engine()).showInterstitial();
}

bool AdDisplayer1::CanShowRewardedAd() { return adverts(engine()).isRewardedReady(); }

// Any earlier request is dropped first, so two handlers are never subscribed at once.
void AdDisplayer1::request(Handler handler) {
  pl::services::Adverts& ads = adverts(engine());
  clearRequest();
  // The callbacks hold a Ref instead of a bare pointer, so one that runs after the component is
  // gone does nothing.
  pl::engine::Ref<AdDisplayer1> self(this);
  completed_ = ads.subscribeCompleted([self, handler](const std::string& network, const std::string& placement) {
    if (AdDisplayer1* a = self.get()) (a->*handler)(network, placement);
  });
  // One pending request at a time: a skipped advert must not grant on the next one.
  closed_ = ads.subscribeClosed([self] {
    if (AdDisplayer1* a = self.get()) a->clearRequest();
  });
  // Shown last, so both subscriptions are in place before the service can report an outcome.
  ads.showRewarded();
}

void AdDisplayer1::clearRequest() {
  // With nothing pending the advert service is not touched, which also covers a duplicate
  // component destroyed from onCreate.
  if (!completed_ && !closed_) return;
  pl::services::Adverts& ads = adverts(engine());
  ads.unsubscribe(completed_);
  ads.unsubscribe(closed_);
  completed_ = closed_ = {};
}

void AdDisplayer1::ShowRewardedAdToRecoverLostGame() {
  if (CanShowRewardedAd()) request(&AdDisplayer1::OnCompleteRewardedAdToRecoverLostGame);
}

void AdDisplayer1::ShowRewardedAdToEarnCoins() {
  if (CanShowRewardedAd()) request(&AdDisplayer1::OnCompleteRewardedAdToEarnCoins);
}

void AdDisplayer1::OnCompleteRewardedAdToRecoverLostGame(const std::string&, const std::string&) {
  // The request ends before listeners run, so a listener may ask for another advert without its
  // new subscriptions being cleared here afterwards.
  clearRequest();
  Notification& n = shared(engine()).CompleteRewardedAdToRecoverLostGame;
  if (n.hasListeners()) n.raise();
}

void AdDisplayer1::OnCompleteRewardedAdToEarnCoins(const std::string&, const std::string&) {
  clearRequest();
  Notification& n = shared(engine()).CompleteRewardedAdToEarnCoins;
  if (n.hasListeners()) n.raise();
}

void AdDisplayer1::OnCompleteRewardedAdExtraBall(const std::string&, const std::string&) {
  clearRequest();
  Notification& n = shared(engine()).CompleteRewardedAdExtraBall;
  if (n.hasListeners()) n.raise();
}

PL_REGISTER_COMPONENT(AdDisplayer1) {
  PL_FIELD(showBannerAd);
  PL_FIELD(bannerAdPosition);
  PL_FIELD(showInterstitialAd);
  PL_FIELD(gamesPerInterstitial);
  PL_FIELD(showInterstitialDelay);
  PL_FIELD(watchAdToEarnCoins);
  PL_FIELD(rewardedCoins);
  PL_MESSAGE(CanShowRewardedAd);
  PL_MESSAGE(ShowRewardedAdToRecoverLostGame);
  PL_MESSAGE(ShowRewardedAdToEarnCoins);
}
