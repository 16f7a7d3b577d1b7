/*
 * Runs a timed full-screen panel and a banner strip, both built from overlay pieces in the running
 * scene. open() puts up the panel, stops the scene's time and starts the countdown; frame() counts
 * down and calls close(true), while skip() and a scene unload call close(false). For a rewarded
 * advert close() queues the one outcome, completed or closed. The banner is driven by state
 * instead: the show and hide calls set what is wanted, and syncBanner() makes the scene match on
 * each frame.
 */
#include "platform/services/house_adverts.h"

#include <cmath>

#include "platform/engine/log.h"
#include "platform/services/localization.h"
#include "platform/services/overlay.h"
#include "platform/ui/image.h"

namespace pl::services {

std::string HouseAdverts::tr(std::string_view term, std::string_view english) const {
  return localization_ ? localization_->textOr(term, english) : std::string(english);
}

void HouseAdverts::showInterstitial() {
  if (!isInterstitialReady()) return;
  if (open(false)) ++interstitials_;
}

void HouseAdverts::showRewarded() {
  // A rewarded request that cannot start still queues a closed event, so the caller gets an
  // outcome either way.
  if (!isRewardedReady() || !open(true)) {
    queueClosed();
    return;
  }
  ++rewarded_;
}

bool HouseAdverts::open(bool rewarded) {
  engine::Scene* scene = engine_.scene();
  if (!scene) return false;
  // At 30010 the advert lies above the banner (30000) and the leaderboard screen (30005), but
  // below an alert (30020).
  engine::Object& root = makeOverlay(*scene, "HouseAdvert", kOverlaySortingOrder + 10, true);
  framed(makeBox(root, "Card", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 420}}, Color{0.07f, 0.09f, 0.16f, 1}));
  makeLabel(root, "Title", "PINLIGHT", 72, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {700, 90}}, ui::TextAlignment::MiddleCenter,
            Color{1.0f, 0.78f, 0.3f, 1});
  makeLabel(root, "Message", tr("HouseAdvertText", "More tables are on the way.\nThanks for playing!"), 30,
            {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {700, 100}});
  countdown_ = &makeLabel(root, "Countdown", "", 24, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {700, 40}},
                          ui::TextAlignment::MiddleCenter, Color{0.7f, 0.75f, 0.85f, 1});
  ui::Button& skipButton = makeButton(root, "Button_Skip", rewarded ? tr("HouseAdvertClose", "Close (no reward)")
                                                                    : tr("HouseAdvertSkip", "Skip"),
                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -140}, {320, 64}}, [this] { skip(); });
  panel_ = &root;
  previousSelection_ = beginModal(root, &skipButton.object());
  rewardedShowing_ = rewarded;
  left_ = seconds_;
  // The old scale is kept rather than assumed to be 1: a game already paused at 0 is still paused
  // after the advert.
  savedTimeScale_ = scene->time().timeScale;
  scene->time().timeScale = 0;
  return true;
}

void HouseAdverts::close(bool watched) {
  engine::Object* root = panel_.get();
  if (!root) return;
  // The modal state and the time scale are both reached through root, so they are restored before
  // it is destroyed.
  endModal(*root, previousSelection_);
  root->scene().time().timeScale = savedTimeScale_;
  root->scene().destroy(*root);
  panel_.reset();
  countdown_.reset();
  // An interstitial queues nothing here, whether it was watched or skipped.
  if (rewardedShowing_) {
    if (watched) queueCompleted("house", "rewardedVideo");
    else queueClosed();
  }
  rewardedShowing_ = false;
}

void HouseAdverts::skip() { close(false); }

void HouseAdverts::frame(engine::Engine& engine) {
  Adverts::frame(engine);
  if (panel_) {
    // Unscaled time is needed because open() set the scene's time scale to 0.
    left_ -= engine.time().unscaledDeltaTime;
    if (left_ <= 0) {
      close(true);
    } else if (ui::Text* t = countdown_.get()) {
      // Rounding up shows 4.2 seconds left as 5 and 0.3 as 1; zero is not shown, since the panel
      // closes first.
      const int s = static_cast<int>(std::ceil(left_));
      t->setText((rewardedShowing_ ? tr("HouseAdvertRewardIn", "Reward in ") : tr("HouseAdvertEndsIn", "Ends in ")) +
                 std::to_string(s) + " s");
    }
  }
  syncBanner(engine);
}

void HouseAdverts::sceneUnloading(engine::Engine&) {
  // The panel goes with its scene: a rewarded advert left unfinished grants nothing.
  if (panel_) close(false);
  // Only the reference is dropped. While bannerState_ stays Shown, syncBanner() builds a new strip
  // in the next scene.
  banner_.reset();
}

void HouseAdverts::showBanner(BannerPosition position) {
  // A strip at the other edge has to be destroyed, because syncBanner() only reactivates an
  // existing one and does not move it.
  if (bannerState_ == BannerState::Shown && bannerPosition_ != position && banner_) {
    banner_->scene().destroy(*banner_);
    banner_.reset();
  }
  Adverts::showBanner(position);
}

void HouseAdverts::hideBanner() {
  Adverts::hideBanner();
  if (banner_) banner_->setActive(false);
}

void HouseAdverts::destroyBanner() {
  Adverts::destroyBanner();
  if (banner_) banner_->scene().destroy(*banner_);
  banner_.reset();
}

void HouseAdverts::syncBanner(engine::Engine& engine) {
  if (bannerState_ != BannerState::Shown) return;
  if (banner_) {
    banner_->setActive(true);
    return;
  }
  engine::Scene* scene = engine.scene();
  if (!scene) return;
  // A strip across the top or bottom edge; it takes no presses, so the game under it keeps working.
  engine::Object& root = makeOverlay(*scene, "HouseBanner", kOverlaySortingOrder, false);
  const bool top = bannerPosition_ == BannerPosition::Top;
  const Vec2 edge{0, top ? 1.0f : 0.0f};
  // Anchors and pivot share edge.y, so the 34-unit strip grows inwards: down from the top edge at
  // 1, up from the bottom edge at 0.
  engine::Object& strip = makeBox(root, "Strip", {{0, edge.y}, {1, edge.y}, {0, 0}, {0, 34}, {0.5f, edge.y}},
                                  Color{0.05f, 0.06f, 0.12f, 0.85f});
  strip.getComponent<ui::Image>()->raycastTarget = false;
  makeLabel(strip, "Text", tr("HouseBannerText", "PINLIGHT"), 18,
            {{0, 0}, {1, 1}, {0, 0}, {0, 0}}, ui::TextAlignment::MiddleCenter, Color{1.0f, 0.8f, 0.4f, 1});
  banner_ = &root;
}

}  // namespace pl::services
