/*
 * Looks an operation up in the component type's message table and runs it; a failed lookup only
 * logs, so the caller is not told.
 */
#include "game/named_call.h"

#include <set>
#include <string>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace pl::game {

void callOperation(engine::Component& c, std::string_view operation, const engine::MessageArg& arg) {
  if (engine::MessageFn fn = c.type().findMessage(operation)) {
    fn(c, arg);
    return;
  }
  static std::set<std::pair<std::string, std::string>, std::less<>> logged;
  const std::string typeName(c.type().name());
  // emplace yields false for a stored pair, so a call repeated every frame logs once.
  if (!logged.emplace(typeName, std::string(operation)).second) return;
  log::error(typeName, " on '", c.object().path(), "' has no operation \"", operation,
             "\"; the call does nothing (register it with PL_MESSAGE under exactly this name)");
}

}  // namespace pl::game
