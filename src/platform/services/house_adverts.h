#pragma once
// The game's own adverts: a full-screen panel for a few seconds that the
// player may skip (a skipped rewarded advert grants nothing), and a slim
// banner strip. Both are drawn in the running scene; the scene's time stands
// still while an advert covers it, as a game does when a real one plays.

#include <string>

#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/services/adverts.h"

namespace pl::ui {
class Text;
}

namespace pl::services {

class Localization;

class HouseAdverts final : public Adverts {
 public:
  /// `seconds`: how long an advert runs before it counts as watched.
  HouseAdverts(engine::Engine& engine, float seconds) : engine_(engine), seconds_(seconds) {}
  std::string_view provider() const override { return "house"; }
  /// Texts of the panel come from this table (borrowed; it must outlive the provider); none: English.
  void setLocalization(const Localization* l) { localization_ = l; }

  bool isInterstitialReady() const override { return isInitialized() && !showing(); }
  void showInterstitial() override;
  bool isRewardedReady() const override { return isInitialized() && !showing(); }
  void showRewarded() override;
  bool showing() const override { return panel_.get() != nullptr; }
  void showBanner(BannerPosition position) override;
  void hideBanner() override;
  void destroyBanner() override;

  /// Ends the advert on the screen as if its skip button was pressed.
  void skip();
  void frame(engine::Engine& engine) override;
  void sceneUnloading(engine::Engine& engine) override;

 private:
  bool open(bool rewarded);
  void close(bool watched);
  void syncBanner(engine::Engine& engine);
  std::string tr(std::string_view term, std::string_view english) const;

  engine::Engine& engine_;
  float seconds_;
  const Localization* localization_ = nullptr;
  engine::Ref<engine::Object> panel_;
  engine::Ref<engine::Object> previousSelection_;
  engine::Ref<ui::Text> countdown_;
  engine::Ref<engine::Object> banner_;
  bool rewardedShowing_ = false;
  float left_ = 0;
  float savedTimeScale_ = 1;
};

}  // namespace pl::services
