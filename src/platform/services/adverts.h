#pragma once
// The advert service: a banner (top or bottom, hide, destroy), interstitials
// (is ready, show) and rewarded adverts (is ready, show, and notifications
// when one was watched to its end or closed before it). Notifications come on
// the main thread, on a frame after the one the advert ended in.
//
// Providers: "house" (the game's own full-screen panel, HouseAdverts),
// "instant" (always ready, completes on the next frame, draws nothing: tests)
// and "none" (never ready).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace pl::services {

enum class BannerPosition { Top, Bottom };
/// What the banner is doing.
enum class BannerState { None, Shown, Hidden, Destroyed };

/// Identifies a subscribed handler; 0 is none.
struct Subscription {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const Subscription&) const = default;
};

/// Calls every handler of `handlers` (pairs of Subscription and handler) with
/// `args`, from a copy, so a handler may subscribe or unsubscribe others; a
/// handler unsubscribed by an earlier one is skipped.
template <class Handler, class... Args>
void raiseSubscribed(const std::vector<std::pair<Subscription, Handler>>& handlers, const Args&... args) {
  const auto copy = handlers;
  for (const auto& entry : copy) {
    const Subscription sub = entry.first;
    if (std::any_of(handlers.begin(), handlers.end(), [sub](const auto& h) { return h.first == sub; }))
      entry.second(args...);
  }
}

/// Runs when a rewarded advert was watched to its end (advert network, placement).
using RewardedCompleted = std::function<void(const std::string& network, const std::string& placement)>;
/// Runs when a rewarded advert closed before its end (skipped, failed, scene left).
using RewardedClosed = std::function<void()>;

class Adverts {
 public:
  virtual ~Adverts() = default;
  /// "house", "instant" or "none".
  virtual std::string_view provider() const = 0;

  bool isInitialized() const { return initialized_; }
  /// Starts the service (idempotent).
  void initialize() { initialized_ = true; }

  /// Shows the banner at a position (again after a hide; a destroyed banner is made anew).
  virtual void showBanner(BannerPosition position);
  virtual void hideBanner();
  virtual void destroyBanner();
  BannerState bannerState() const { return bannerState_; }
  BannerPosition bannerPosition() const { return bannerPosition_; }

  /// An interstitial can be shown now.
  virtual bool isInterstitialReady() const = 0;
  /// Shows one; does nothing when none is ready.
  virtual void showInterstitial() = 0;
  /// A rewarded advert can be shown now.
  virtual bool isRewardedReady() const = 0;
  /// Shows one; when none is ready the closed notification follows (nothing is watched).
  virtual void showRewarded() = 0;
  /// True while an advert covers the screen.
  virtual bool showing() const { return false; }

  /// Adds a handler of "watched to its end"; it stays until unsubscribed.
  Subscription subscribeCompleted(RewardedCompleted handler);
  /// Adds a handler of "closed before its end"; it stays until unsubscribed.
  Subscription subscribeClosed(RewardedClosed handler);
  /// Removes a handler of either kind (an unknown or empty one is ignored).
  void unsubscribe(Subscription s);
  /// Handlers subscribed now (tests).
  std::size_t subscriberCount() const { return completed_.size() + closed_.size(); }

  /// Counts since start (a test's recorder).
  int interstitialsShown() const { return interstitials_; }
  int rewardedShown() const { return rewarded_; }

  /// Once per frame, before the scene's per-frame work: runs the notifications due and the advert's clock.
  virtual void frame(engine::Engine& engine);
  /// The running scene is about to go: an advert drawn in it closes.
  virtual void sceneUnloading(engine::Engine&) {}

 protected:
  /// Queues "watched to its end" / "closed" for the next frame.
  void queueCompleted(std::string network, std::string placement);
  void queueClosed();
  int interstitials_ = 0;
  int rewarded_ = 0;
  BannerState bannerState_ = BannerState::None;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;

 private:
  struct Pending {
    bool completed;
    std::string network, placement;
    std::uint64_t frame;
  };
  bool initialized_ = false;
  std::uint32_t nextId_ = 1;
  std::vector<std::pair<Subscription, RewardedCompleted>> completed_;
  std::vector<std::pair<Subscription, RewardedClosed>> closed_;
  std::vector<Pending> pending_;
  std::uint64_t frameCount_ = 0;
};

/// Never has an advert.
class NoAdverts final : public Adverts {
 public:
  std::string_view provider() const override { return "none"; }
  bool isInterstitialReady() const override { return false; }
  void showInterstitial() override {}
  bool isRewardedReady() const override { return false; }
  void showRewarded() override;
};

/// Always ready once initialised; a rewarded advert counts as watched on the next frame,
/// unless a test asks for the next ones to be skipped.
class InstantAdverts final : public Adverts {
 public:
  std::string_view provider() const override { return "instant"; }
  bool isInterstitialReady() const override { return isInitialized(); }
  void showInterstitial() override;
  bool isRewardedReady() const override { return isInitialized(); }
  void showRewarded() override;
  /// The next `n` rewarded adverts close before their end.
  void skipNext(int n) { skips_ = n; }

 private:
  int skips_ = 0;
};

/// The provider named in the settings.
std::unique_ptr<Adverts> makeAdverts(engine::Engine& engine, const std::string& provider, float seconds);

}  // namespace pl::services
