#pragma once
// The scene's music (a slow fade-in, the music button and its stored choice),
// sound clips and sources played on request, and the four advert-funded
// rewards: an extra ball, extra lives, a higher multiplier and a ball saver,
// stored as pending rewards that the game manager collects at the next
// drained ball.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_source.h"
#include "game/reward_keys.h"
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/services/adverts.h"
#include "platform/ui/image.h"

class ManageAudio : public pl::engine::Component {
 public:
  static constexpr std::string_view EXTRABALL = pl::game::reward::kExtraBall;
  static constexpr std::string_view EXTRALIFE = pl::game::reward::kExtraLife;
  static constexpr std::string_view MULTIPLIER = pl::game::reward::kMultiplier;
  static constexpr std::string_view BALLSAVER = pl::game::reward::kBallSaver;
  static constexpr std::string_view ENABLED = pl::game::reward::kEnabled;

  pl::engine::Ref<pl::audio::AudioSource> _audio;  ///< the music source (this object's)
  float AudioRefVolume = 0;                        ///< the music volume found at start
  std::vector<pl::engine::Asset<pl::audio::Clip>> list_Sounds;         ///< scene: clips for PlayASound
  std::vector<pl::engine::Ref<pl::audio::AudioSource>> list_AudioSource;  ///< scene: sources for PlayASoundFromAudioSource
  bool audioOn = true;                             ///< nothing reads it
  pl::engine::Ref<pl::ui::Image> UIMusic;          ///< "Button_Music"
  pl::engine::Ref<pl::ui::Image> UIExtraLife;      ///< "Button_ExtraLife"
  pl::engine::Ref<pl::ui::Image> UIExtraBall;      ///< "Button_ExtraBall"
  pl::engine::Ref<pl::ui::Image> UIMultiplier;     ///< "Button_Multiplier"
  pl::engine::Ref<pl::ui::Image> UIBallSaver;      ///< "Button_BallSaver"
  int cont = 0;   ///< extra-life requests made by this component
  int contM = 0;  ///< multiplier requests made by this component

  void audioMusic();
  void audioFadeIn();
  void audioFadeOut();
  void PlayASound(int value);
  void PlayASoundFromAudioSource(int value);
  void ShowRewardedAdsExtraball();
  void ShowRewardedAdsExtraLife();
  void ShowRewardedAdsMultiplier();
  void ShowRewardedAdsBallSaver();
  void RewardedAdCompletedHandlerExtraBall(const std::string& network, const std::string& placement);
  void RewardedAdCompletedHandlerExtraLife(const std::string& network, const std::string& placement);
  void RewardedAdCompletedHandlerMultiplier(const std::string& network, const std::string& placement);
  void RewardedAdCompletedHandlerBallSaver(const std::string& network, const std::string& placement);
  /// The game-services leaderboard button.
  void ShowLeaderboard();

  void onStart() override;
  void onDestroy() override;

 private:
  using Handler = void (ManageAudio::*)(const std::string&, const std::string&);
  pl::engine::Routine fadeIn();
  pl::engine::Routine fadeOut();
  /// The button's picture, kept in `field`; null when the button is missing.
  pl::ui::Image* buttonImage(const char* name, pl::engine::Ref<pl::ui::Image>& field);
  /// Asks for a rewarded advert whose completion runs `handler`; one request is pending at a time.
  void request(Handler handler);
  /// Forgets the pending request: its advert was watched, skipped, or a new one replaced it.
  void clearRequest();
  pl::services::Subscription completed_;
  pl::services::Subscription closed_;
};
