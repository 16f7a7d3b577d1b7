#pragma once
// The advert component that lives for the whole run: the first one keeps its
// object across scene changes (later ones remove theirs), shows the banner when
// it starts, and offers a delayed interstitial and two rewarded-advert requests
// that announce their completion through notifications of their own. The live
// component and the notifications are held per engine.

#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/services/adverts.h"

class AdDisplayer1 : public pl::engine::Component {
 public:
  enum class BannerAdPos { Top = 0, Bottom = 1 };

  /// A notification without arguments: listeners stay until they unsubscribe.
  class Notification {
   public:
    pl::services::Subscription subscribe(std::function<void()> listener);
    void unsubscribe(pl::services::Subscription s);
    bool hasListeners() const { return !listeners_.empty(); }
    /// Runs every listener (each one still subscribed when its turn comes).
    void raise();

   private:
    std::vector<std::pair<pl::services::Subscription, std::function<void()>>> listeners_;
    std::uint32_t nextId_ = 1;
  };
  /// What the class shares, one set per engine.
  struct Shared {
    pl::engine::Ref<AdDisplayer1> Instance;
    Notification CompleteRewardedAdToRecoverLostGame;
    Notification CompleteRewardedAdToEarnCoins;
    Notification CompleteRewardedAdExtraBall;
    int gameCount = 0;  ///< nothing reads or writes it
  };

  bool showBannerAd = true;                         ///< show the banner at start
  BannerAdPos bannerAdPosition = BannerAdPos::Bottom;
  bool showInterstitialAd = true;                   ///< nothing reads it
  int gamesPerInterstitial = 3;                     ///< nothing reads it
  float showInterstitialDelay = 2;                  ///< nothing reads it
  bool watchAdToEarnCoins = false;                  ///< nothing reads it
  int rewardedCoins = 50;                           ///< nothing reads it

  /// The class's shared members for `engine`.
  static Shared& shared(pl::engine::Engine& engine);
  /// The live component of the run, or null.
  static AdDisplayer1* Instance(pl::engine::Engine& engine) { return shared(engine).Instance.get(); }
  static void setInstance(pl::engine::Engine& engine, AdDisplayer1* c) { shared(engine).Instance = c; }

  /// Waits `delay` seconds of game time (when above 0), then shows an interstitial. The caller starts it.
  pl::engine::Routine ShowInterstitial(float delay);
  bool CanShowRewardedAd();
  void ShowRewardedAdToRecoverLostGame();
  void ShowRewardedAdToEarnCoins();
  void OnCompleteRewardedAdToRecoverLostGame(const std::string& network, const std::string& placement);
  void OnCompleteRewardedAdToEarnCoins(const std::string& network, const std::string& placement);
  void OnCompleteRewardedAdExtraBall(const std::string& network, const std::string& placement);

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  using Handler = void (AdDisplayer1::*)(const std::string&, const std::string&);
  void request(Handler handler);
  void clearRequest();
  pl::services::Subscription completed_;
  pl::services::Subscription closed_;
};
