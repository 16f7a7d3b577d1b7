#pragma once
// The global sound switch: sets the listener volume from the stored choice
// "SoundIs" when the scene starts, and mutes or unmutes everything from a button.

#include "platform/engine/component.h"

class Volume_Global : public pl::engine::Component {
 public:
  float volume_Global = 1;  ///< scene: the volume when sound is on at scene start

  /// Sets the global listener volume; stores nothing.
  void ChangeVolume(float vol);
  /// Mutes, or unmutes at 0.5, and stores the choice.
  void MuteSound();

  void onStart() override;
};
