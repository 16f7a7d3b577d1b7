/*
 * Registers the component that tests put on scene objects to record which messages the devices
 * send there.
 */
#include "devices/device_fixture.h"

namespace pl::test {

PL_REGISTER_COMPONENT(MessageLog) {
  PL_MESSAGE(Counter);
  PL_MESSAGE(Skillshot_Mission);
  PL_MESSAGE(PlayIdle);
  PL_MESSAGE(PlayPlunger);
  PL_MESSAGE(F_ChangeSprite_Off);
  PL_MESSAGE(ChangeSmoothTimeInit);
  PL_MESSAGE(Activate_Object);
  PL_MESSAGE(Desactivate_Object);
}

}  // namespace pl::test
