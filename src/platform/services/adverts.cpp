/*
 * Keeps the banner's state, the reward handlers and a queue of notifications stamped with the
 * frame count at which they were queued. In the providers here, showing a rewarded advert only
 * queues its outcome; handlers hear of it when frame() runs later. Both kinds of handler draw ids
 * from one counter, so a single unsubscribe serves both lists.
 */
#include "platform/services/adverts.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/services/house_adverts.h"

namespace pl::services {

void Adverts::showBanner(BannerPosition position) {
  bannerPosition_ = position;
  bannerState_ = BannerState::Shown;
}

void Adverts::hideBanner() {
  // A banner never shown, or already destroyed, keeps its state.
  if (bannerState_ == BannerState::Shown) bannerState_ = BannerState::Hidden;
}

void Adverts::destroyBanner() {
  if (bannerState_ != BannerState::None) bannerState_ = BannerState::Destroyed;
}

Subscription Adverts::subscribeCompleted(RewardedCompleted handler) {
  Subscription s{nextId_++};
  completed_.emplace_back(s, std::move(handler));
  return s;
}

Subscription Adverts::subscribeClosed(RewardedClosed handler) {
  Subscription s{nextId_++};
  closed_.emplace_back(s, std::move(handler));
  return s;
}

void Adverts::unsubscribe(Subscription s) {
  if (!s) return;
  std::erase_if(completed_, [&](const auto& e) { return e.first == s; });
  std::erase_if(closed_, [&](const auto& e) { return e.first == s; });
}

void Adverts::queueCompleted(std::string network, std::string placement) {
  pending_.push_back({true, std::move(network), std::move(placement), frameCount_});
}

void Adverts::queueClosed() { pending_.push_back({false, {}, {}, frameCount_}); }

void Adverts::frame(engine::Engine&) {
  ++frameCount_;
  // Only what ended on an earlier frame; handlers may subscribe, unsubscribe or
  // show another advert, so each runs from a copy and only while still subscribed.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // An entry queued while frameCount_ is 5 goes out once frame() has raised the count to 6; one
    // queued by a handler during that call carries 6 and waits for 7.
    if (it->frame < frameCount_) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Pending& p : due) {
    if (p.completed) raiseSubscribed(completed_, p.network, p.placement);
    else raiseSubscribed(closed_);
  }
}

void NoAdverts::showRewarded() { queueClosed(); }

void InstantAdverts::showInterstitial() {
  if (isInterstitialReady()) ++interstitials_;
}

void InstantAdverts::showRewarded() {
  if (!isRewardedReady()) {
    queueClosed();
    return;
  }
  ++rewarded_;
  // After skipNext(2) the next two ready adverts close early and the third completes; calls made
  // before initialisation use up no skip.
  if (skips_ > 0) {
    --skips_;
    queueClosed();
  } else {
    queueCompleted("instant", "rewardedVideo");
  }
}

std::unique_ptr<Adverts> makeAdverts(engine::Engine& engine, const std::string& provider, float seconds) {
  if (provider == "instant") return std::make_unique<InstantAdverts>();
  if (provider == "none") return std::make_unique<NoAdverts>();
  if (provider != "house") log::warn("adverts: unknown provider \"", provider, "\"; using \"house\"");
  return std::make_unique<HouseAdverts>(engine, seconds);
}

}  // namespace pl::services
