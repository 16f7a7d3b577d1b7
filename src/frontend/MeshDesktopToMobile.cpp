/*
 * Registers the marker component without any fields or messages.
 */
#include "frontend/MeshDesktopToMobile.h"

PL_REGISTER_COMPONENT(MeshDesktopToMobile) {}
