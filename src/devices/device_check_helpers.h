#pragma once
// Checks shared by the device scene checks: colliders on the device's own
// object, an audio source for its sounds, its hit-report receivers and the
// components of the objects its fields name.

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_checks.h"
#include "platform/physics/collider.h"

namespace pl::devices {

/// True when the object itself has a collider that is (trigger) or is not (solid) a trigger volume.
inline bool hasCollider(const engine::Object& o, bool trigger) {
  for (const physics::Collider* c : o.getComponents<physics::Collider>())
    if (c->isTrigger == trigger) return true;
  return false;
}

/// An issue when the object has no trigger (trigger) or solid collider for its `type`.
inline void needCollider(const engine::Object& o, const char* type, bool trigger,
                         std::vector<engine::SceneIssue>& issues) {
  if (hasCollider(o, trigger)) return;
  issues.push_back({o.path(), std::string("has a ") + type + " but no " + (trigger ? "trigger" : "solid") +
                                  " collider on the object; add one (" +
                                  (trigger ? "the ball passes through it" : "the ball hits it") + ")"});
}

/// An issue when `type` has a sound to play but the object no AudioSource.
inline void needSource(const engine::Object& o, const char* type, bool hasSound,
                       std::vector<engine::SceneIssue>& issues) {
  if (hasSound && !o.getComponent<audio::AudioSource>())
    issues.push_back({o.path(), std::string(type) + " has a sound but the object has no AudioSource; add one"});
}

/// Issues for empty receiver entries and an empty report message of a scoring device.
inline void checkReport(const engine::Object& o, const char* type,
                        const std::vector<engine::Ref<engine::Object>>& receivers, const std::string& message,
                        std::vector<engine::SceneIssue>& issues) {
  const std::string at = o.path();
  for (std::size_t i = 0; i < receivers.size(); ++i)
    if (!receivers[i])
      issues.push_back({at, std::string(type) + ".Parent_Manager[" + std::to_string(i) +
                                "] names no object; name a mission or remove the entry"});
  if (message.empty())
    issues.push_back({at, std::string(type) + ".functionToCall is empty; the hit report needs a message name "
                                              "(\"Counter\")"});
}

/// An issue when `field` names an object without a T (`needs` is T's name).
template <class T>
void checkRef(const engine::Object& o, const std::string& field, const engine::Ref<engine::Object>& ref,
              const char* needs, std::vector<engine::SceneIssue>& issues) {
  if (ref && !ref->getComponent<T>())
    issues.push_back({o.path(), field + " names '" + ref->path() + "', which has no " + needs + "; add one or clear " +
                                    "the field"});
}

}  // namespace pl::devices
