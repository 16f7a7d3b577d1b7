#pragma once
// Calls into table components by operation name, through their type's
// message table (the registered PL_MESSAGE names). A component whose type
// has no operation of that name is a programming or naming fault: it is
// logged (once per type and operation) instead of passing silently.

#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/message.h"

namespace pl::game {

/// Runs `operation` on `c` with `arg`; logs an error naming the type, the
/// object and the operation when the type (and its bases) has none.
void callOperation(engine::Component& c, std::string_view operation, const engine::MessageArg& arg = {});

}  // namespace pl::game
