#pragma once
// The main menu's table catalogue on "ScrollMenu_Manager": names, scene names,
// lock flags, thumbnails, backdrops and default high-score entries of every
// table, and the menu state kept in the preferences (the table last browsed
// to, the unlocked tables, the seeded high-score lists).

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class MainMenu : public pl::engine::Component {
 public:
  /// Default high-score entries of one table, seeded on the first run: Names[j] with Score[j].
  struct _LeadName {
    std::vector<std::string> Names;
    std::vector<int> Score;
  };
  using Sprite = pl::engine::Asset<pl::ui::Texture>;

  // ---- scene: one entry per table, indexed by the table index ----
  std::vector<std::string> TableName;           ///< display name
  std::vector<std::string> SceneName;           ///< scene name; prefix of the table's preference keys
  std::vector<bool> UnlockOrLock;               ///< true: unlocked from the outset
  std::vector<Sprite> TableSpriteList;          ///< carousel thumbnail
  std::vector<Sprite> TableBackgroundSpriteList;  ///< backdrop
  std::vector<pl::Vec2> TableVector2SpriteList;   ///< backdrop x and y scale
  std::vector<_LeadName> LeadName;              ///< default high-score entries
  std::vector<bool> ShowLeaderboard;            ///< designer option; nothing reads it
  bool ShowParts = false;                       ///< designer option; nothing reads it
  int CurrentScene = 0;                         ///< the table shown now
  pl::engine::Ref<pl::engine::Object> ButtonLock;    ///< lock overlay over a locked table
  pl::engine::Ref<pl::ui::Image> S_LastScene;        ///< thumbnail of the previous table
  pl::engine::Ref<pl::ui::Image> S_CurrentScene;     ///< thumbnail of the current table
  pl::engine::Ref<pl::ui::Image> S_NextScene;        ///< thumbnail of the next table
  pl::engine::Ref<pl::ui::Image> S_CurrentBackground;  ///< backdrop of the current table
  pl::engine::Ref<pl::ui::Text> TextTableName;       ///< the current table's name
  int CheckModification = 0;                    ///< designer value; nothing reads it

  /// The preference key of a table's lock ("<scene>_Lock") and list ("<scene>_Lead").
  static std::string lockKey(const std::string& scene) { return scene + "_Lock"; }
  static std::string leadKey(const std::string& scene) { return scene + "_Lead"; }
  /// True when the preferences mark table `index` "Unlocked" (false past the list).
  bool tableUnlocked(int index) const;
  /// The table count (length of SceneName).
  int tableCount() const { return static_cast<int>(SceneName.size()); }
  /// Shows the thumbnail of table `k` (wrapped into the list) on `image`; null or a missing thumbnail: no change.
  void showThumbnail(pl::ui::Image* image, int k) const;

  void onCreate() override;
};

PL_DESCRIBE_STRUCT(MainMenu::_LeadName) {
  PL_FIELD(Names);
  PL_FIELD(Score);
}

namespace pl::game {
/// Entry `index` of a per-table list, or null when the list is too short (the step is skipped).
template <class T>
const T* tableEntry(const std::vector<T>& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}
/// `k` wrapped into 0..n-1 (n > 0), also for negative k.
inline int wrapIndex(int k, int n) { return ((k % n) + n) % n; }
/// A high-score name with the list's separators taken out (a name never holds "," or "<").
std::string cleanScoreName(std::string_view name);
}  // namespace pl::game
