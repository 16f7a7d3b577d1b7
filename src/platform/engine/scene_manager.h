#pragma once
// Scene switching: by name or build index, at the end of the frame, or in
// the background with a progress value and an activation switch.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pl::engine {

class Engine;
class Scene;

/// Where the build list lives, under assets/.
inline constexpr const char* kBuildListPath = "scenes/build.json";
/// Reads a build list document ({"scenes": ["Name", ...]}) into `names`;
/// false with `error` naming the JSON path and the fix when it is not one.
bool parseBuildList(std::string_view text, std::vector<std::string>& names, std::string& error);

/// A background load; progress runs 0 → 0.9 and stays there until
/// allowActivation is set, then the scene takes over at the end of a frame.
class AsyncSceneLoad {
 public:
  /// 0..1; 0.9 while held by allowActivation = false, 1 once active.
  float progress() const { return progress_; }
  /// True once the new scene is running (or the load failed).
  bool isDone() const { return done_; }
  /// True when the load failed (the old scene keeps running).
  bool failed() const { return failed_; }
  /// Lets the loaded scene replace the current one (default true).
  bool allowActivation = true;
  /// Name of the scene being loaded.
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  std::string file_;
  std::string text_;
  std::unique_ptr<Scene> scene_;
  int stage_ = 0;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

/// How much of each frame a background load may take.
enum class LoadPriority {
  Low,          ///< one stage per frame, so the running scene stays smooth
  BelowNormal,  ///< the same (menus use it)
  Normal,       ///< the same
  High,         ///< every stage in the frame it starts (the scene is ready at once)
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}
  ~SceneManager();

  /// Scene names by build index (assets/scenes/build.json at start-up).
  void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  /// Reads assets/scenes/build.json ({"scenes": [names]}); false with a log line when absent or broken.
  bool readBuildList();

  /// Replaces the running scene at the end of this frame.
  void load(std::string_view name);
  /// The same by build index (an index outside the list is logged and ignored).
  void load(int buildIndex);
  /// Loads from a file path instead of by name (tools, --scene-file).
  void loadFile(std::string path);
  /// Starts a background load; the manager owns the handle until the next loadAsync.
  /// Starting one while another is still loading abandons the first (it reports failed).
  AsyncSceneLoad& loadAsync(std::string_view name);
  /// The background load in progress, null when none is.
  const AsyncSceneLoad* asyncLoad() const { return async_ && !async_->isDone() ? async_.get() : nullptr; }
  /// The priority of background loads (default Normal).
  void setBackgroundLoadingPriority(LoadPriority p) { priority_ = p; }
  LoadPriority backgroundLoadingPriority() const { return priority_; }
  /// The running scene's name ("" when none).
  const std::string& activeName() const;
  /// Build index of the running scene, -1 when it is not in the list.
  int activeBuildIndex() const;
  /// Loads the scene now, replacing the running one; false (and the faults
  /// logged) when it has faults. Used at start-up and by tests.
  bool loadNow(std::string_view name);

  /// Called by the frame loop at the end of each frame.
  void endOfFrame();
  /// Advances a background load by one stage (once per frame).
  void advanceAsync();

 private:
  void advanceStage();
  Engine& engine_;
  std::vector<std::string> buildList_;
  std::string pendingName_;
  std::string pendingFile_;
  bool pending_ = false;
  std::unique_ptr<AsyncSceneLoad> async_;
  // Abandoned loads stay readable until the next scene takes over (their routines may still poll them).
  std::vector<std::unique_ptr<AsyncSceneLoad>> abandoned_;
  LoadPriority priority_ = LoadPriority::Normal;
  std::string noName_;
};

}  // namespace pl::engine
