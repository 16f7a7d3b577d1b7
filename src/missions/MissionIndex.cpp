/*
 * Exposes mission_Index to scenes and F_index to message senders.
 */
#include "missions/MissionIndex.h"

PL_REGISTER_COMPONENT(MissionIndex) {
  PL_FIELD(mission_Index);
  PL_MESSAGE(F_index);
}
