/*
 * Applies the stored sound choice to the listener volume at scene start and lets a button toggle
 * it.
 */
#include "frontend/Volume_Global.h"

#include "platform/audio/audio_service.h"
#include "platform/prefs/prefs_service.h"

void Volume_Global::onStart() {
  const pl::prefs::Store& store = pl::prefs::storeOf(engine());
  // A missing key counts as on, so a first start uses volume_Global; a stored value other than
  // "Enabled" gives 0.
  const bool on = !store.hasKey("SoundIs") || store.getString("SoundIs") == "Enabled";
  ChangeVolume(on ? volume_Global : 0.0f);
}

void Volume_Global::ChangeVolume(float vol) { pl::audio::audioOf(engine()).setListenerVolume(vol); }

void Volume_Global::MuteSound() {
  pl::prefs::Store& store = pl::prefs::storeOf(engine());
  // The live volume decides, not the stored choice.
  if (pl::audio::audioOf(engine()).listenerVolume() != 0) {
    ChangeVolume(0);
    store.setString("SoundIs", "Muted");
  } else {
    // Unmuting always comes back at half volume.
    ChangeVolume(0.5f);
    store.setString("SoundIs", "Enabled");
  }
}

PL_REGISTER_COMPONENT(Volume_Global) {
  PL_FIELD(volume_Global);
  PL_MESSAGE(ChangeVolume);
  PL_MESSAGE(MuteSound);
}
