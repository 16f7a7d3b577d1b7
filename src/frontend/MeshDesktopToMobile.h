#pragma once
// A marker that table scenes may carry on meshes; it has no behaviour.

#include "platform/engine/object.h"

class MeshDesktopToMobile : public pl::engine::Component {};
