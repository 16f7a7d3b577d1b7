/*
 * Ramps the music volume with per-frame routines and turns watched rewarded adverts into stored
 * values. A reward button's Show method checks that an advert is ready and the stored value still
 * has room, then request() subscribes one completion handler and starts the advert. The handler
 * drops both subscriptions before it writes its reward. For extra lives and the multiplier, the
 * Show method also raises a counter, from which the handler derives the stored number and the next
 * picture.
 */
#include "services/ManageAudio.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/scene.h"
#include "platform/prefs/prefs_service.h"
#include "platform/services/services.h"
#include "services/sprites.h"

namespace {
pl::services::Adverts& adverts(pl::engine::Engine& e) { return pl::services::servicesOf(e).adverts(); }
}  // namespace

void ManageAudio::onStart() {
  pl::prefs::Store& store = pl::prefs::storeOf(engine());
  store.deleteKey(EXTRABALL);  // an extra ball left from before is dropped
  if (!store.hasKey(EXTRALIFE) && !adverts(engine()).isInitialized()) adverts(engine()).initialize();
  _audio = getComponent<pl::audio::AudioSource>();
  if (pl::engine::Object* o = scene().find("Button_Music")) UIMusic = o->getComponent<pl::ui::Image>();
  // Read before a fade runs, because fadeIn() uses this as the level to come back to after
  // fadeOut() has left the source at 0.
  if (_audio) AudioRefVolume = _audio->volume;
  if (store.getString("SoundIs") != "Muted") {
    pl::game::showSprite(engine(), UIMusic.get(), "Sprites/Music_On");
    if (_audio) _audio->play();
    audioFadeIn();
  } else {
    pl::game::showSprite(engine(), UIMusic.get(), "Sprites/Music_Off");
    if (_audio) _audio->stop();
  }
}

void ManageAudio::onDestroy() { clearRequest(); }

void ManageAudio::audioMusic() {
  pl::prefs::Store& store = pl::prefs::storeOf(engine());
  if (store.getString("SoundIs") == ENABLED) {
    if (_audio) _audio->stop();
    store.setString("SoundIs", "Muted");
    pl::game::showSprite(engine(), UIMusic.get(), "Sprites/Music_Off");
  } else {
    store.setString("SoundIs", ENABLED);
    if (_audio) _audio->play();
    pl::game::showSprite(engine(), UIMusic.get(), "Sprites/Music_On");
  }
}

void ManageAudio::audioFadeIn() {
  // Both fades write the same volume on each frame, so the earlier one has to end before another
  // starts.
  stopAllRoutines();
  startRoutine(fadeIn());
}

void ManageAudio::audioFadeOut() {
  stopAllRoutines();
  startRoutine(fadeOut());
}

pl::engine::Routine ManageAudio::fadeIn() {
  if (!_audio) co_return;
  // fadeOut() ends by stopping the source, so without this the volume would rise with nothing
  // playing.
  if (!_audio->isPlaying()) _audio->play();
  // The volume heads for 1 but never past it, and the end test uses the reachable
  // level, so a reference volume above 1 cannot keep the fade running for ever.
  const float target = std::clamp(AudioRefVolume, 0.0f, 1.0f);
  float t = 0;
  // Each frame covers the fraction t of the distance left to 1, and t grows by a tenth of the
  // elapsed seconds, so the rise starts gently. From volume 0 with frames of 0.02 s, t is 0.002
  // then 0.004, and the volume 0.002 then about 0.006. _audio is tested again after each wait
  // because other code runs between frames.
  while (_audio && _audio->volume < target - 0.05f) {
    t += time().deltaTime * 0.1f;
    const float v = _audio->volume;
    _audio->setVolume(std::clamp(v + (1 - v) * t, 0.0f, 1.0f));
    co_await pl::engine::nextFrame();
  }
  if (_audio) _audio->setVolume(target);
}

pl::engine::Routine ManageAudio::fadeOut() {
  if (!_audio) co_return;
  float t = 0;
  // Each step multiplies the volume by 1 - t, which for small t never reaches 0, so the loop ends
  // at 0.05 and the lines below set silence. With t at 0.1, a volume of 0.5 becomes 0.45.
  while (_audio && _audio->volume > 0.05f) {
    t += time().deltaTime * 0.01f;
    const float v = _audio->volume;
    _audio->setVolume(std::clamp(v + (0 - v) * t, 0.0f, 1.0f));
    co_await pl::engine::nextFrame();
  }
  if (!_audio) co_return;
  _audio->setVolume(0);
  _audio->stop();
}

void ManageAudio::PlayASound(int value) {
  // The index is checked at both ends before list_Sounds is read: with three clips, 0 to 2 pass,
  // while -1 and 3 return silently, as do an empty slot and a missing source.
  if (value < 0 || static_cast<std::size_t>(value) >= list_Sounds.size() || !list_Sounds[value] || !_audio) return;
  _audio->playOneShot(list_Sounds[static_cast<std::size_t>(value)]);
}

void ManageAudio::PlayASoundFromAudioSource(int value) {
  if (value < 0 || static_cast<std::size_t>(value) >= list_AudioSource.size()) return;
  if (pl::audio::AudioSource* s = list_AudioSource[static_cast<std::size_t>(value)].get()) s->play();
}

// A failed lookup leaves `field` as it was, and the reference it already held is what comes back.
pl::ui::Image* ManageAudio::buttonImage(const char* name, pl::engine::Ref<pl::ui::Image>& field) {
  if (pl::engine::Object* o = scene().find(name)) field = o->getComponent<pl::ui::Image>();
  return field.get();
}

void ManageAudio::request(Handler handler) {
  pl::services::Adverts& ads = adverts(engine());
  // Without this, the handler of an earlier request could also run when the new advert completes.
  clearRequest();
  pl::engine::Ref<ManageAudio> self(this);
  completed_ = ads.subscribeCompleted([self, handler](const std::string& network, const std::string& placement) {
    if (ManageAudio* m = self.get()) (m->*handler)(network, placement);
  });
  // A skipped advert grants nothing, and its handler must not wait for the next one.
  closed_ = ads.subscribeClosed([self] {
    // Closing drops the completion subscription too, so a completion has to arrive before the
    // close to grant its reward.
    if (ManageAudio* m = self.get()) m->clearRequest();
  });
  // Started last, so a result that comes back at once already finds both subscriptions.
  ads.showRewarded();
}

void ManageAudio::clearRequest() {
  if (!completed_ && !closed_) return;
  pl::services::Adverts& ads = adverts(engine());
  ads.unsubscribe(completed_);
  ads.unsubscribe(closed_);
  completed_ = closed_ = {};
}

void ManageAudio::ShowRewardedAdsExtraball() {
  pl::ui::Image* image = buttonImage("Button_ExtraBall", UIExtraBall);
  if (adverts(engine()).isRewardedReady() && pl::prefs::storeOf(engine()).getString(EXTRABALL) != ENABLED)
    request(&ManageAudio::RewardedAdCompletedHandlerExtraBall);
  else
    pl::game::showSprite(engine(), image, "Sprites/OUT");
}

void ManageAudio::ShowRewardedAdsExtraLife() {
  // Also fills UIExtraLife, through which the completion handler later shows the next picture.
  pl::ui::Image* image = buttonImage("Button_ExtraLife", UIExtraLife);
  if (adverts(engine()).isRewardedReady() && pl::prefs::storeOf(engine()).getInt(EXTRALIFE) != 5) {
    cont += 1;
    request(&ManageAudio::RewardedAdCompletedHandlerExtraLife);
  } else {
    pl::game::showSprite(engine(), image, "Sprites/OUT");
  }
}

void ManageAudio::ShowRewardedAdsMultiplier() {
  pl::ui::Image* image = buttonImage("Button_Multiplier", UIMultiplier);
  if (adverts(engine()).isRewardedReady() && pl::prefs::storeOf(engine()).getInt(MULTIPLIER) != 10) {
    contM += 1;
    request(&ManageAudio::RewardedAdCompletedHandlerMultiplier);
  } else {
    pl::game::showSprite(engine(), image, "Sprites/OUT");
  }
}

void ManageAudio::ShowRewardedAdsBallSaver() {
  pl::ui::Image* image = buttonImage("Button_BallSaver", UIBallSaver);
  if (adverts(engine()).isRewardedReady() && pl::prefs::storeOf(engine()).getString(BALLSAVER) != ENABLED)
    request(&ManageAudio::RewardedAdCompletedHandlerBallSaver);
  else
    pl::game::showSprite(engine(), image, "Sprites/OUT");
}

void ManageAudio::RewardedAdCompletedHandlerExtraBall(const std::string&, const std::string&) {
  clearRequest();
  pl::prefs::storeOf(engine()).setString(EXTRABALL, ENABLED);
}

void ManageAudio::RewardedAdCompletedHandlerBallSaver(const std::string&, const std::string&) {
  clearRequest();
  pl::prefs::storeOf(engine()).setString(BALLSAVER, ENABLED);
}

void ManageAudio::RewardedAdCompletedHandlerExtraLife(const std::string&, const std::string&) {
  clearRequest();
  static constexpr const char* next[] = {"Sprites/EXTRALIFEX2", "Sprites/EXTRALIFEX3", "Sprites/EXTRALIFEX4",
                                         "Sprites/EXTRALIFEX5", "Sprites/OUT"};
  if (cont < 1 || cont > 5) {
    cont = 0;
    return;
  }
  // The stored count follows this component's own counter, replacing what was pending.
  pl::prefs::storeOf(engine()).setInt(EXTRALIFE, cont);
  // The picture offers the following reward, not the one just stored: cont 2 stores 2 and shows
  // next[1], EXTRALIFEX3, and cont 5 shows OUT.
  pl::game::showSprite(engine(), UIExtraLife.get(), next[cont - 1]);
}

void ManageAudio::RewardedAdCompletedHandlerMultiplier(const std::string&, const std::string&) {
  clearRequest();
  static constexpr const char* next[] = {"Sprites/MULTIPLIERX4", "Sprites/MULTIPLIERX6", "Sprites/MULTIPLIERX8",
                                         "Sprites/MULTIPLIERX10", "Sprites/OUT"};
  if (contM < 1 || contM > 5) {
    contM = 0;
    return;
  }
  // contM 3 stores 6 and shows next[2], MULTIPLIERX8, the same picture ManageUI picks for a stored
  // 6.
  pl::prefs::storeOf(engine()).setInt(MULTIPLIER, contM * 2);
  pl::game::showSprite(engine(), UIMultiplier.get(), next[contM - 1]);
}

void ManageAudio::ShowLeaderboard() {
  pl::services::LocalLeaderboard& board = pl::services::servicesOf(engine()).leaderboard();
  if (!board.isInitialized()) {
    board.initialize();  // signs in; the screen comes with the next press
    return;
  }
  board.showLeaderboard();
}

PL_REGISTER_COMPONENT(ManageAudio) {
  PL_FIELD(_audio);
  PL_FIELD(AudioRefVolume);
  PL_FIELD(list_Sounds);
  PL_FIELD(list_AudioSource);
  PL_FIELD(audioOn);
  PL_FIELD(UIMusic);
  PL_FIELD(UIExtraLife);
  PL_FIELD(UIExtraBall);
  PL_FIELD(UIMultiplier);
  PL_FIELD(UIBallSaver);
  PL_FIELD(cont);
  PL_FIELD(contM);
  PL_MESSAGE(audioMusic);
  PL_MESSAGE(audioFadeIn);
  PL_MESSAGE(audioFadeOut);
  PL_MESSAGE(PlayASound);
  PL_MESSAGE(PlayASoundFromAudioSource);
  PL_MESSAGE(ShowRewardedAdsExtraball);
  PL_MESSAGE(ShowRewardedAdsExtraLife);
  PL_MESSAGE(ShowRewardedAdsMultiplier);
  PL_MESSAGE(ShowRewardedAdsBallSaver);
  PL_MESSAGE(ShowLeaderboard);
}
