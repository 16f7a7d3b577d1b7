/*
 * Polls the stored rewards and the advert service on each frame and derives the four reward
 * pictures from them, so a value changed elsewhere shows up without a signal between components.
 * While no rewarded advert is ready, the four buttons show OUT whatever is stored. The music
 * toggle runs only when called and takes no part in this.
 */
#include "services/ManageUI.h"

#include "platform/engine/scene.h"
#include "platform/prefs/prefs_service.h"
#include "platform/services/services.h"
#include "services/sprites.h"

void ManageUI::onStart() {
  pl::services::Adverts& ads = pl::services::servicesOf(engine()).adverts();
  ads.hideBanner();
  ads.destroyBanner();
}

void ManageUI::onFrame(float) {
  const pl::prefs::Store& store = pl::prefs::storeOf(engine());
  const bool ready = pl::services::servicesOf(engine()).adverts().isRewardedReady();
  auto image = [&](const char* name, pl::engine::Ref<pl::ui::Image>& field) {
    pl::engine::Object* o = scene().find(name);
    // A button that is not found sets the field to null, which showSprite() ignores, so a scene
    // may leave out some of the buttons.
    field = o ? o->getComponent<pl::ui::Image>() : nullptr;
    return field.get();
  };
  pl::engine::Engine& e = engine();

  pl::game::showSprite(e, image("Button_ExtraBall", UIExtraBall),
                       ready && store.getString(EXTRABALL) != ENABLED ? "Sprites/EXTRABALL1" : "Sprites/OUT");

  contUI = store.getInt(EXTRALIFE);
  const char* life = "Sprites/OUT";
  if (ready) {
    // The picture offers one more than is stored: 3 shows EXTRALIFEX4, and 5, the last step, shows
    // OUT. A value outside 1 to 5, such as 0, starts at EXTRALIFEX1.
    switch (contUI) {
      case 1: life = "Sprites/EXTRALIFEX2"; break;
      case 2: life = "Sprites/EXTRALIFEX3"; break;
      case 3: life = "Sprites/EXTRALIFEX4"; break;
      case 4: life = "Sprites/EXTRALIFEX5"; break;
      case 5: life = "Sprites/OUT"; break;
      default: life = "Sprites/EXTRALIFEX1"; break;
    }
  }
  pl::game::showSprite(e, image("Button_ExtraLife", UIExtraLife), life);

  contMUI = store.getInt(MULTIPLIER);
  const char* mult = "Sprites/OUT";
  if (ready) {
    // The multiplier moves in steps of two, so a stored 4 offers MULTIPLIERX6; 0 or an odd value
    // falls to MULTIPLIERX2.
    switch (contMUI) {
      case 2: mult = "Sprites/MULTIPLIERX4"; break;
      case 4: mult = "Sprites/MULTIPLIERX6"; break;
      case 6: mult = "Sprites/MULTIPLIERX8"; break;
      case 8: mult = "Sprites/MULTIPLIERX10"; break;
      case 10: mult = "Sprites/OUT"; break;
      default: mult = "Sprites/MULTIPLIERX2"; break;
    }
  }
  pl::game::showSprite(e, image("Button_Multiplier", UIMultiplier), mult);

  pl::game::showSprite(e, image("Button_BallSaver", UIBallSaver),
                       ready && store.getString(BALLSAVER) != ENABLED ? "Sprites/BALLSAVER1" : "Sprites/OUT");
}

void ManageUI::audioMusicUI() {
  pl::prefs::Store& store = pl::prefs::storeOf(engine());
  if (store.getString("SoundIs") == ENABLED) {
    store.setString("SoundIs", "Muted");
    pl::game::showSprite(engine(), UIMusic.get(), "Sprites/Music_Off");
  } else {
    store.setString("SoundIs", ENABLED);
    pl::game::showSprite(engine(), UIMusic.get(), "Sprites/Music_On");
  }
}

PL_REGISTER_COMPONENT(ManageUI) {
  PL_FIELD(UIMusic);
  PL_FIELD(UIExtraLife);
  PL_FIELD(UIExtraBall);
  PL_FIELD(UIMultiplier);
  PL_FIELD(UIBallSaver);
  PL_FIELD(contUI);
  PL_FIELD(contMUI);
  PL_MESSAGE(audioMusicUI);
}
