#pragma once
// Keeps the pictures of the four reward buttons in step with what the next
// advert would bring (or that the reward is not available now), hides the
// advert banner, and has a second music toggle that flips only the stored
// choice and the button picture.

#include <string_view>

#include "game/reward_keys.h"
#include "platform/engine/component.h"
#include "platform/ui/image.h"

class ManageUI : public pl::engine::Component {
 public:
  static constexpr std::string_view EXTRABALL = pl::game::reward::kExtraBall;
  static constexpr std::string_view EXTRALIFE = pl::game::reward::kExtraLife;
  static constexpr std::string_view MULTIPLIER = pl::game::reward::kMultiplier;
  static constexpr std::string_view BALLSAVER = pl::game::reward::kBallSaver;
  static constexpr std::string_view ENABLED = pl::game::reward::kEnabled;

  pl::engine::Ref<pl::ui::Image> UIMusic;       ///< scene: the music button's picture
  pl::engine::Ref<pl::ui::Image> UIExtraLife;   ///< "Button_ExtraLife", every frame
  pl::engine::Ref<pl::ui::Image> UIExtraBall;   ///< "Button_ExtraBall", every frame
  pl::engine::Ref<pl::ui::Image> UIMultiplier;  ///< "Button_Multiplier", every frame
  pl::engine::Ref<pl::ui::Image> UIBallSaver;   ///< "Button_BallSaver", every frame
  int contUI = 0;   ///< pending extra lives read last frame
  int contMUI = 0;  ///< pending multiplier read last frame

  void audioMusicUI();

  void onStart() override;
  void onFrame(float dt) override;
};
