/*
 * Runs the high-score name entry and the score list. The wheel position cmpt picks letters from
 * the alphabet, AddLetter and SupprLetter edit name_, and Validate appends the name and score to a
 * comma-separated string in the preferences. UpdateLeaderboard later reads such a string back,
 * sorts its entries and fills the text columns. Writer and reader share one layout of four fields
 * per entry, so a change to either must be made in both. The writer takes its key from the active
 * scene's name and the reader from the menu's scene entry, so these names must agree.
 */
#include "services/LeaderboardSystem.h"

#include <algorithm>
#include <charconv>

#include "frontend/MainMenu.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_checks.h"
#include "platform/prefs/prefs_service.h"
#include "services/PlayerScoreCompare.h"

namespace {

// The pieces of a stored list, split at every comma.
std::vector<std::string> splitAtCommas(const std::string& text) {
  // Starting with one piece means empty text gives a single empty piece, and text ending in a
  // comma gives an empty last piece: "A,10,,10," splits into five.
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == ',') pieces.emplace_back();
    else pieces.back() += c;
  }
  return pieces;
}

// Characters, not bytes: an alphabet may hold letters such as "Ñ".
int utf8Length(const std::string& s) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. "Ñ" is the bytes C3 91:
  // C3 counts, 91 does not, so the length is 1.
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The text without its last character.
std::string dropLastCharacter(const std::string& s) {
  // Steps back over continuation bytes until end is just past a lead byte, then cuts that byte
  // too. For "AÑ" (3 bytes) end goes from 3 to 2 and the first byte, "A", is kept. Empty text
  // stays empty.
  std::size_t end = s.size();
  while (end > 0 && (static_cast<unsigned char>(s[end - 1]) & 0xC0) == 0x80) --end;
  return s.substr(0, end > 0 ? end - 1 : 0);
}

// Accepts only text that is a number from start to end: "12a", " 12", an empty piece and a value
// too large for int all fail. On failure out may already have been written, so use it only when
// this returns true.
bool parseTotal(const std::string& text, int& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void LeaderboardSystem::onStart() {
  if (pl::engine::Object* o = scene().find("EventSystem")) {
    eventSystem = o->getComponent<pl::ui::EventSystem>();
    standaloneInputModule = eventSystem;
  } else {
    pl::log::info("LeaderboardSystem on '", object().path(),
                  "': add an object \"EventSystem\" with an EventSystem for keys and the controller");
  }
  const int n = static_cast<int>(arrChara.size());
  // A negative StartChara starts on the last letter. With an empty alphabet this gives -1, which
  // is harmless because letterAt returns null before using an index.
  cmpt = StartChara < 0 ? n - 1 : StartChara;
  Display_Letter();
  setName("-");
}

// Callers pass a window offset plus cmpt, which may run past the end: with 27 letters and cmpt 25,
// label 4 asks for 29 and gets entry 2. The pointer refers into arrChara, so it holds only while
// that list is unchanged.
const std::string* LeaderboardSystem::letterAt(int k) const {
  const int n = static_cast<int>(arrChara.size());
  if (n == 0) return nullptr;
  return &arrChara[static_cast<std::size_t>(pl::game::wrapIndex(k, n))];
}

// Labels that are unset are skipped, and with an empty alphabet the labels keep the text they
// have.
void LeaderboardSystem::Display_Letter() {
  for (std::size_t i = 0; i < txt_Center.size(); ++i)
    if (pl::ui::Text* t = txt_Center[i].get())
      if (const std::string* letter = letterAt(static_cast<int>(i) + cmpt)) t->setText(*letter);
}

void LeaderboardSystem::Display_Next_Letter() {
  const int n = static_cast<int>(arrChara.size());
  if (n == 0) return;  // an empty wheel does not turn
  cmpt = pl::game::wrapIndex(cmpt + 1, n);
  Display_Letter();
}

void LeaderboardSystem::Display_Last_Letter() {
  const int n = static_cast<int>(arrChara.size());
  if (n == 0) return;
  cmpt -= 1;
  if (cmpt < 0) cmpt = n - 1;
  Display_Letter();
}

// Name changes go through here so that name_ and its label stay in step.
void LeaderboardSystem::setName(std::string name) {
  name_ = std::move(name);
  if (txt_PlayerName) txt_PlayerName->setText(name_);
}

void LeaderboardSystem::AddLetter() {
  // The limit counts characters, not bytes. With MaxLetter 5, a letter is added to a
  // four-character name and refused for a five-character one.
  if (utf8Length(name_) >= MaxLetter) return;
  // The same sum as in Display_Letter, so the letter added is the one that label OffsetLetter
  // shows.
  const std::string* letter = letterAt(OffsetLetter + cmpt);
  if (!letter) return;
  // The "-" stands for an empty name, so the first letter replaces it instead of following it.
  std::string name = name_ == "-" ? std::string() : name_;
  // The list separates its fields with commas and the display reads markup: neither goes into a name.
  const std::string clean = pl::game::cleanScoreName(*letter);
  // An entry with nothing left after cleaning, such as "", is added as a space.
  name += clean.empty() ? std::string(" ") : clean;
  setName(std::move(name));
}

void LeaderboardSystem::SupprLetter() {
  // Deleting the only character brings back "-", so the name never becomes empty.
  if (utf8Length(name_) < 2) setName("-");
  else setName(dropLastCharacter(name_));
}

std::string LeaderboardSystem::PlayerName() const { return name_; }

int LeaderboardSystem::PlayerScore() const { return pl::prefs::storeOf(engine()).getInt("CurrentScore"); }

void LeaderboardSystem::Validate() {
  pl::prefs::Store& store = pl::prefs::storeOf(engine());
  const std::string key = MainMenu::leadKey(scene().name());
  std::string name = pl::game::cleanScoreName(name_);
  if (name.empty()) name = "-";
  const std::string score = std::to_string(PlayerScore());
  // Writes name, score, an empty third field and the score again as the total used for sorting:
  // "ANA" with 1200 adds "ANA,1200,,1200,". The closing comma lets the next entry follow directly.
  // Each call appends, so calling twice for one game stores two entries.
  store.setString(key, store.getString(key) + name + "," + score + ",," + score + ",");
}

void LeaderboardSystem::UpdateLeaderboard() {
  pl::engine::Object* menuObject = scene().find("ScrollMenu_Manager");
  const MainMenu* menu = menuObject ? menuObject->getComponent<MainMenu>() : nullptr;
  if (!menu) {
    pl::log::warn("LeaderboardSystem on '", object().path(), "': no \"ScrollMenu_Manager\" with a MainMenu in the "
                  "scene; the high-score list shows the current table of the main menu");
    return;
  }
  const std::string* sceneName = pl::game::tableEntry(menu->SceneName, menu->CurrentScene);
  // Without a scene name for the current table the list is treated as empty, and the columns are
  // cleared further down.
  const std::vector<std::string> pieces =
      splitAtCommas(sceneName ? pl::prefs::storeOf(engine()).getString(MainMenu::leadKey(*sceneName)) : "");
  std::vector<PlayerScoreCompare> entries;
  // Four pieces per entry; an entry is made only when all four are there and the total is a number.
  for (std::size_t i = 0; i + 1 < pieces.size(); i += 4) {
    int total = 0;
    // A bad entry is skipped while the index still moves by four, so the entries after it stay
    // aligned.
    if (i + 3 >= pieces.size() || !parseTotal(pieces[i + 3], total)) continue;
    entries.emplace_back(pieces[i], pieces[i + 1], pieces[i + 2], total);
  }
  // The stable sort keeps equal entries in stored order and the reverse then flips them, so among
  // ties the one saved last is listed first.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const PlayerScoreCompare& a, const PlayerScoreCompare& b) { return a.CompareTo(&b) < 0; });
  std::reverse(entries.begin(), entries.end());

  if (txt_OnLeaderboard_LCD_Name)
    if (const std::string* name = pl::game::tableEntry(menu->TableName, menu->CurrentScene))
      txt_OnLeaderboard_LCD_Name->setText(*name);
  std::string names, scores, positions, loops;
  // The four columns are separate texts, so each entry adds exactly one line to every column to
  // keep the rows level. The cast to int makes a zero or negative MaxScoreDisplay show no lines.
  for (std::size_t i = 0; i < entries.size() && static_cast<int>(i) < MaxScoreDisplay; ++i) {
    auto line = [](const std::string& v) { return "<color=#FFFFFFFF>" + v + "\n</color>"; };
    positions += line(std::to_string(i + 1));
    names += line(entries[i].name);
    scores += line(entries[i].score);
    loops += line(entries[i]._loop);
  }
  if (txt_OnLeaderboard_Name) txt_OnLeaderboard_Name->setText(names);
  if (txt_OnLeaderboard_Score) txt_OnLeaderboard_Score->setText(scores);
  if (txt_OnLeaderboard_Position) txt_OnLeaderboard_Position->setText(positions);
  if (txt_OnLeaderboard_Loop) txt_OnLeaderboard_Loop->setText(loops);
}

PL_REGISTER_COMPONENT(LeaderboardSystem) {
  PL_FIELD(eventSystem);
  PL_FIELD(standaloneInputModule);
  PL_FIELD(MaxLetter);
  PL_FIELD(arrChara);
  PL_FIELD(txt_Center);
  PL_FIELD(txt_PlayerName);
  PL_FIELD(OffsetLetter);
  PL_FIELD(cmpt);
  PL_FIELD(StartChara);
  PL_FIELD(txt_Leaderboard_Score);
  PL_FIELD(obj_PauseButton);
  PL_FIELD(obj_PanelLeaderboard);
  PL_FIELD(txt_OnLeaderboard_LCD_Name);
  PL_FIELD(txt_OnLeaderboard_Name);
  PL_FIELD(txt_OnLeaderboard_Position);
  PL_FIELD(txt_OnLeaderboard_Score);
  PL_FIELD(txt_OnLeaderboard_Loop);
  PL_FIELD(MaxScoreDisplay);
  PL_MESSAGE(Display_Next_Letter);
  PL_MESSAGE(Display_Last_Letter);
  PL_MESSAGE(Display_Letter);
  PL_MESSAGE(AddLetter);
  PL_MESSAGE(SupprLetter);
  PL_MESSAGE(Validate);
  PL_MESSAGE(UpdateLeaderboard);
}

namespace pl::game {
namespace {

// An alphabet entry with a comma or a "<" would break the stored list or the display.
void checkLeaderboardScene(const engine::Scene& scene, std::vector<engine::SceneIssue>& issues) {
  for (const LeaderboardSystem* l : scene.findComponents<LeaderboardSystem>(true)) {
    for (std::size_t i = 0; i < l->arrChara.size(); ++i)
      if (l->arrChara[i].find_first_of(",<") != std::string::npos)
        issues.push_back({l->object().path(), "LeaderboardSystem.arrChara[" + std::to_string(i) + "] is \"" +
                                                  l->arrChara[i] +
                                                  "\"; a name never holds \",\" or \"<\" (they are left out), use "
                                                  "other letters"});
    // An empty alphabet is reported only when there are wheel labels to fill; a component without
    // them, such as one used just for the list, passes.
    if (l->arrChara.empty() && !l->txt_Center.empty())
      issues.push_back({l->object().path(), "LeaderboardSystem.arrChara is empty; the letter wheel needs an alphabet"});
  }
}

}  // namespace
}  // namespace pl::game

PL_REGISTER_SCENE_CHECK(leaderboard_system, pl::game::checkLeaderboardScene);
