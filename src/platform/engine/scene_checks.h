#pragma once
// Checks a loaded scene against what the game expects of it (required
// objects, list lengths...). The game registers them; the validator and the
// game's own load both run them.

#include <functional>
#include <string>
#include <vector>

namespace pl::engine {

class Scene;

/// How bad an unmet expectation is.
enum class IssueLevel {
  Fault,    ///< the table cannot work as written (the validator exits 1)
  Warning,  ///< something is ignored or unusual; the table still plays
};

/// One unmet expectation: the object it concerns and how to fix it.
struct SceneIssue {
  std::string object;                 ///< object path, or "" for the scene as a whole
  std::string message;                ///< what is wrong and the fix
  IssueLevel level = IssueLevel::Fault;  ///< fault or warning
};

class SceneChecks {
 public:
  using Check = std::function<void(const Scene&, std::vector<SceneIssue>&)>;
  static SceneChecks& global();
  /// Adds a check (at static initialisation or start-up).
  void add(Check check) { checks_.push_back(std::move(check)); }
  /// Runs every check on a scene that loaded without faults.
  std::vector<SceneIssue> run(const Scene& scene) const;

 private:
  std::vector<Check> checks_;
};

}  // namespace pl::engine

/// Registers a scene check function `void fn(const Scene&, std::vector<SceneIssue>&)`.
#define PL_REGISTER_SCENE_CHECK(id, fn)                     \
  [[maybe_unused]] static const bool plSceneCheck_##id = [] { \
    ::pl::engine::SceneChecks::global().add(fn);            \
    return true;                                            \
  }()
