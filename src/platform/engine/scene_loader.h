#pragma once
// Scene files → scenes. Every fault is reported with the file, the JSON path
// and what was expected; a scene with any fault loads nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pl::engine {

class Engine;
class Object;
class Scene;

/// One fault of a scene file.
struct SceneFault {
  std::string file;      ///< path under assets/ (or the name given for text)
  std::string jsonPath;  ///< e.g. "/objects/2/components/0/Force"
  std::string message;   ///< what was found and what was expected
  /// "file: /json/path: message"
  std::string text() const;
};

/// The outcome of a load: a scene, or the faults that stopped it.
struct SceneLoadResult {
  std::unique_ptr<Scene> scene;
  std::vector<SceneFault> faults;
  bool ok() const { return scene != nullptr; }
};

/// Parses and builds a scene from JSON text. `file` names it in faults;
/// `sceneName` is the scene's name. Creation and first-enable callbacks run
/// only when the whole scene was built without a fault.
SceneLoadResult loadSceneFromText(Engine& engine, std::string_view text, std::string file, std::string sceneName);
/// Loads assets/scenes/<name>.json.
SceneLoadResult loadSceneByName(Engine& engine, std::string_view name);
/// Loads a scene file from any path (the --scene-file option and tools).
SceneLoadResult loadSceneFromFile(Engine& engine, const std::string& path);

/// One copy of each template of `scene`'s file, built into the empty
/// `scratch` scene without a single callback, for scene checks that look
/// into templates (the ball). Pairs of template name and copy, by name.
std::vector<std::pair<std::string, Object*>> buildTemplateCopies(const Scene& scene, Scene& scratch);

/// Calls `visit(object, where)` for every object of `scene`, inactive ones
/// too, and of a copy of each of its templates (built as buildTemplateCopies
/// does); `where` is the object's path, prefixed `template "NAME": ` inside a
/// template. For scene checks of components that templates also carry.
void forEachSceneAndTemplateObject(const Scene& scene,
                                   const std::function<void(const Object&, const std::string& where)>& visit);

}  // namespace pl::engine
