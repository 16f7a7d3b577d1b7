/*
 * Inspects the missions of a loaded scene and turns set-up mistakes into issues, each with a
 * message saying how to mend the data. checkMissionScene() runs a short-lived MissionCheck on
 * every Mission_Start, then applies the rules that need several missions at once: distinct numbers
 * and a single skillshot. Within one mission the two group types are worked out first, because the
 * device, mode, text and skillshot checks depend on them. Findings are appended to one shared list
 * and a finding does not end the run, so a single pass can report many mistakes.
 */
#include "missions/mission_scene_checks.h"

#include <map>
#include <string>
#include <string_view>

#include "game/Manager_Game.h"
#include "lights/ChangeSpriteRenderer.h"
#include "missions/MissionIndex.h"
#include "missions/Mission_Start.h"
#include "missions/mission_model.h"
#include "platform/engine/scene.h"
#include "platform/ui/image.h"

namespace pl::missions {
namespace {

using engine::Component;
using engine::Object;
using ObjectRef = engine::Ref<Object>;

// Finds a component by its registered type name and climbs the base types, so a component derived
// from the named type counts too. This lets the checks ask for types such as "Hole" or "Toys" by
// name alone. The first match in component order is returned, or null when there is none.
const Component* componentOfType(const Object& o, std::string_view typeName) {
  for (const auto& c : o.components())
    for (const engine::TypeInfo* t = &c->type(); t; t = t->base())
      if (t->name() == typeName) return c.get();
  return nullptr;
}

// Counts UTF-8 code points instead of bytes, by skipping continuation bytes, whose top two bits
// are 10. "État" takes five bytes, but its second byte 0x89 gives 0x80 under the mask and is
// skipped, so the result is 4.
std::size_t letterCount(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Holds references to the scene, the mission and the issue list, so it must not outlive them; it
// is meant to be used as a temporary. The mission's path is copied once and heads every issue
// added through add().
class MissionCheck {
 public:
  MissionCheck(const engine::Scene& scene, const Mission_Start& m, std::vector<engine::SceneIssue>& issues)
      : scene_(scene), m_(m), issues_(issues), at_(m.object().path()) {}

  void run() {
    if (!m_.object().compareTag("Missions"))
      add("carries a Mission_Start but is not tagged \"Missions\"; the game manager neither resets nor pauses it, "
          "tag it \"Missions\"");
    // Several set flags are reported here, yet the later checks still go on with the one type that
    // elementType() picks.
    checkTypes();
    const ElementType t1 =
        elementType(m_.Grp_1_Target, m_.Grp_1_Rollover, m_.Grp_1_Bumper, m_.Grp_1_Spinner, m_.Grp_1_Hole);
    const ElementType t2 =
        elementType(m_.Grp_2_Target, m_.Grp_2_Rollover, m_.Grp_2_Bumper, m_.Grp_2_Spinner, m_.Grp_2_Hole);
    checkDevices("obj_Grp_1", m_.obj_Grp_1, t1);
    checkDevices("obj_Grp_2", m_.obj_Grp_2, t2);
    checkLamps("obj_Grp_1_Leds", m_.obj_Grp_1_Leds);
    checkLamps("obj_Grp_2_Leds", m_.obj_Grp_2_Leds);
    checkModes(t1, t2);
    checkTexts(t1);
    checkFeedback();
    checkKickbackAndSkillshot(t1);
  }

 private:
  void add(const std::string& message) { issues_.push_back({at_, message}); }

  void checkTypes() {
    // Joins the names of the set flags and counts them; the post-increment puts a comma before
    // each name except the first. With Target and Bumper set for group 1 the text is
    // "Grp_1_Target, Grp_1_Bumper" and n is 2, which is reported.
    auto several = [&](const char* group, std::initializer_list<std::pair<const char*, bool>> flags) {
      std::string set;
      int n = 0;
      for (const auto& [name, on] : flags)
        if (on) set += (n++ ? ", " : "") + std::string(name);
      if (n > 1)
        add(std::string("Mission_Start has several element types set for ") + group + " (" + set +
            "); only the first of Target, Rollover, Bumper, Spinner, Hole counts, clear the others (Grp_1_Target and "
            "Grp_2_Target are set by default)");
    };
    several("group 1", {{"Grp_1_Target", m_.Grp_1_Target},
                        {"Grp_1_Rollover", m_.Grp_1_Rollover},
                        {"Grp_1_Bumper", m_.Grp_1_Bumper},
                        {"Grp_1_Spinner", m_.Grp_1_Spinner},
                        {"Grp_1_Hole", m_.Grp_1_Hole}});
    several("group 2", {{"Grp_2_Target", m_.Grp_2_Target},
                        {"Grp_2_Rollover", m_.Grp_2_Rollover},
                        {"Grp_2_Bumper", m_.Grp_2_Bumper},
                        {"Grp_2_Spinner", m_.Grp_2_Spinner},
                        {"Grp_2_Hole", m_.Grp_2_Hole}});
  }

  void checkDevices(const char* field, const std::vector<ObjectRef>& devices, ElementType type) {
    const std::string_view component = deviceComponentOf(type);
    for (std::size_t i = 0; i < devices.size(); ++i) {
      const Object* o = devices[i].get();
      const std::string entry = std::string("Mission_Start.") + field + "[" + std::to_string(i) + "]";
      if (!o) {
        add(entry + " names no object; name a device or remove the entry");
        continue;
      }
      // A group without a type has no component to look for, so only its empty entries are
      // reported here; checkModes() deals with the missing type.
      if (component.empty()) continue;
      const Component* c = componentOfType(*o, component);
      if (!c) {
        add(entry + " is '" + o->path() + "', which has no " + std::string(component) +
            " component; the group counts " + std::string(component) + " devices, add one or change the group's type");
        continue;
      }
      // The receiver list is read through the type registry, because the component is known only
      // by name. If the lookup yields no list, the reporting test is skipped; a list that exists
      // but is empty is reported, since this mission is not in it.
      const auto* receivers = c->type().fieldValue<std::vector<ObjectRef>>(*c, "Parent_Manager");
      bool reports = false;
      if (receivers)
        for (const ObjectRef& r : *receivers) reports = reports || r.get() == &m_.object();
      if (receivers && !reports)
        add(entry + " is '" + o->path() + "', whose " + std::string(component) +
            ".Parent_Manager does not list this mission; its hits never reach the mission, add the mission there");
    }
  }

  void checkLamps(const char* field, const std::vector<ObjectRef>& lamps) {
    for (std::size_t i = 0; i < lamps.size(); ++i) {
      const Object* o = lamps[i].get();
      const std::string entry = std::string("Mission_Start.") + field + "[" + std::to_string(i) + "]";
      if (!o) add(entry + " names no object; name a lamp or remove the entry");
      else if (!o->getComponent<ChangeSpriteRenderer>())
        add(entry + " is '" + o->path() + "', which has no ChangeSpriteRenderer; name a lamp");
    }
  }

  // Modes are judged for the winning type of each group only, so leftover mode flags of another
  // type raise no issue. The combinations tested are those in which hits would not count or a
  // position would lack a device or lamp.
  void checkModes(ElementType t1, ElementType t2) {
    const std::size_t d1 = m_.obj_Grp_1.size(), d2 = m_.obj_Grp_2.size();
    const std::size_t l1 = m_.obj_Grp_1_Leds.size();
    if (t1 == ElementType::None)
      add("Mission_Start has no element type for group 1; set one of Grp_1_Target, Grp_1_Rollover, Grp_1_Bumper, "
          "Grp_1_Spinner, Grp_1_Hole");
    if (t1 == ElementType::Target) {
      if (!m_.Target_No_Order_Grp_1 && !m_.Target_Order_Grp_1)
        add("Mission_Start group 1 is a target group with no mode; set Target_No_Order_Grp_1 or Target_Order_Grp_1");
      // The unordered mode takes precedence: with both flags set, the empty target list is not
      // reported.
      if (m_.Target_Order_Grp_1 && !m_.Target_No_Order_Grp_1 && d1 == 0)
        add("Mission_Start group 1 has its targets in order but obj_Grp_1 is empty; add the targets");
    }
    if (t2 == ElementType::Target && (m_.Target_Order_Grp_2 && !m_.Target_Type_Stationary) && d2 == 0)
      add("Mission_Start group 2 has its targets in order but obj_Grp_2 is empty; add the targets or clear "
          "Target_Order_Grp_2");
    if (t1 == ElementType::Rollover) {
      if (!m_.Rollover_No_Order_Grp_1 && !m_.Rollover_Order_Grp_1 && !m_.Rollover_Type3_Grp_1)
        add("Mission_Start group 1 is a rollover group with no mode, so no pass counts; set Rollover_No_Order_Grp_1, "
            "Rollover_Order_Grp_1 or Rollover_Type3_Grp_1");
      // Letter mode draws on the lamps of both groups together. Five rollovers with three lamps in
      // group 1 and two in group 2 pass; with three and one they are reported.
      const std::size_t lamps = l1 + m_.obj_Grp_2_Leds.size();
      if (m_.Rollover_Type3_Grp_1 && lamps < d1)
        add("Mission_Start letter mode has " + std::to_string(d1) + " rollovers but " + std::to_string(lamps) +
            " lamps; give one lamp per rollover (obj_Grp_1_Leds)");
      if (m_.Rollover_Type3_Grp_1 && d1 == 0)
        add("Mission_Start letter mode has no rollovers in obj_Grp_1; add the lanes' rollovers");
    }
    if (t2 == ElementType::Rollover && !m_.Rollover_No_Order_Grp_2 && !m_.Rollover_Order_Grp_2)
      add("Mission_Start group 2 is a rollover group with no mode, so no pass counts; set Rollover_No_Order_Grp_2 or "
          "Rollover_Order_Grp_2");
    if (t2 == ElementType::None && d2 > 0 && m_.HowManyTime_Gpr2 > 0)
      add("Mission_Start has devices in obj_Grp_2 but no element type for group 2, so the mission never completes; "
          "set one of Grp_2_Target, Grp_2_Rollover, Grp_2_Bumper, Grp_2_Spinner, Grp_2_Hole");
    // Target groups and letter-mode rollovers are left out, so a negative count goes unreported
    // for them. Zero is accepted. The group 2 test below excludes targets only, so it also reports
    // a negative count when group 2 has no type.
    if ((t1 == ElementType::Bumper || t1 == ElementType::Spinner || t1 == ElementType::Hole ||
         (t1 == ElementType::Rollover && !m_.Rollover_Type3_Grp_1)) &&
        m_.HowManyTime_Gpr1 < 0)
      add("Mission_Start.HowManyTime_Gpr1 is " + std::to_string(m_.HowManyTime_Gpr1) + "; give 0 or more hits");
    if (m_.HowManyTime_Gpr2 < 0 && t2 != ElementType::Target)
      add("Mission_Start.HowManyTime_Gpr2 is " + std::to_string(m_.HowManyTime_Gpr2) + "; give 0 or more hits");
    if ((m_.b_Mission_Timer || m_.b_Mission_Multi_Timer) && m_.Mission_Time <= 0)
      add("Mission_Start.Mission_Time is " + std::to_string(m_.Mission_Time) +
          " with a time limit set; give the seconds of the limit");
  }

  void checkTexts(ElementType t1) {
    if (m_.Mission_Txt_name.empty())
      add("Mission_Start.Mission_Txt_name is empty, so every mission text starts with an empty line; give the "
          "mission a title");
    const std::size_t n = m_.Mission_Txt.size();
    // The title check stands before this return because an empty text list must not hide an empty
    // title.
    if (n == 0) return;  // the fourteen default texts
    // Every completion text but the multiplier's names a slot past the tenth.
    const bool multiplierText = m_.Multiplier && !m_.Random_Bonus && !m_.ExtraBall && !m_.BallSaver;
    const bool elevenNeeded = !multiplierText;
    if (n < 11 && elevenNeeded)
      add("Mission_Start.Mission_Txt has " + std::to_string(n) +
          " texts; the completion text of this reward needs 11 (slots 0-10), give them or leave the list empty "
          "for the defaults");
    if (t1 == ElementType::Rollover && m_.Rollover_Type3_Grp_1 && m_.SpecificText) {
      const std::size_t d1 = m_.obj_Grp_1.size();
      // A lone rollover is measured by the lamps of group 1, several rollovers by their own
      // number. One rollover with four lamps needs a four-letter word; five rollovers need five
      // letters whatever the lamps.
      const std::size_t letters = d1 == 1 ? m_.obj_Grp_1_Leds.size() : d1;
      // The size test guards the access to slot 11; a shorter list counts as a word of 0 letters.
      const std::size_t have = n > 11 ? letterCount(m_.Mission_Txt[11]) : 0;
      if (have < letters)
        add("Mission_Start.Mission_Txt[11] (the letter word) has " + std::to_string(have) + " letters for " +
            std::to_string(letters) + " lanes; give one letter per lane");
    }
  }

  // Accepts -1 for "none" or a valid position in the list. With four entries, 0 to 3 pass, while 4
  // and -2 are reported. The size is cast to a signed type before 1 is subtracted, so that an
  // empty list does not print a huge wrapped number as the upper bound.
  void checkNumber(const char* field, int value, std::size_t size, const char* list) {
    if (value == -1 || (value >= 0 && static_cast<std::size_t>(value) < size)) return;
    add(std::string("Mission_Start.") + field + " is " + std::to_string(value) + " but " + list + " has " +
        std::to_string(size) + " entries; use -1 for none or a number from 0 to " +
        std::to_string(static_cast<long>(size) - 1));
  }

  void checkFeedback() {
    const std::size_t lcd = m_.obj_Anim_On_Led_Display.size();
    // Without any LCD animations the LCD numbers are not looked at. The lamp shows below differ:
    // once a Manager_Game is found, their numbers are checked even against an empty list, where
    // only -1 passes.
    if (lcd > 0) {
      checkNumber("LCD_AnimNumPart1", m_.LCD_AnimNumPart1, lcd, "obj_Anim_On_Led_Display");
      checkNumber("LCD_AnimNumPart2", m_.LCD_AnimNumPart2, lcd, "obj_Anim_On_Led_Display");
      checkNumber("LCD_AnimNumPart3", m_.LCD_AnimNumPart3, lcd, "obj_Anim_On_Led_Display");
      checkNumber("LCD_AnimNumComplete", m_.LCD_AnimNumComplete, lcd, "obj_Anim_On_Led_Display");
      checkNumber("LCD_AnimNumFail", m_.LCD_AnimNumFail, lcd, "obj_Anim_On_Led_Display");
    }
    if (const Manager_Game* gm = scene_.findComponent<Manager_Game>(true)) {
      const std::size_t shows = gm->leds_Multi.size();
      checkNumber("LED_Anim_Num_Part1", m_.LED_Anim_Num_Part1, shows, "Manager_Game.leds_Multi");
      checkNumber("LED_Anim_Num_Part2", m_.LED_Anim_Num_Part2, shows, "Manager_Game.leds_Multi");
      checkNumber("LED_Anim_Num_Part3", m_.LED_Anim_Num_Part3, shows, "Manager_Game.leds_Multi");
      checkNumber("LED_Anim_Num_Complete", m_.LED_Anim_Num_Complete, shows, "Manager_Game.leds_Multi");
      checkNumber("LED_Anim_Num_Fail", m_.LED_Anim_Num_Fail, shows, "Manager_Game.leds_Multi");
    }
    if (m_.PlayfieldAnimation && !componentOfType(*m_.PlayfieldAnimation, "Toys"))
      add("Mission_Start.PlayfieldAnimation is '" + m_.PlayfieldAnimation->path() +
          "', which has no Toys; name a toy or clear it");
    // Only a shortfall is reported: three toys need at least three numbers, and spare numbers are
    // allowed.
    if (m_.AnimNums.size() < m_.Toys.size())
      add("Mission_Start.AnimNums has " + std::to_string(m_.AnimNums.size()) + " numbers for " +
          std::to_string(m_.Toys.size()) + " Toys; give one animation number per toy");
    if (m_.obj_Gui_Debug && !m_.obj_Gui_Debug->getComponent<ui::Image>())
      add("Mission_Start.obj_Gui_Debug is '" + m_.obj_Gui_Debug->path() + "', which has no Image; name an image");
  }

  void checkKickbackAndSkillshot(ElementType t1) {
    for (std::size_t i = 0; i < m_.obj_Door_Kickback.size(); ++i) {
      const Object* o = m_.obj_Door_Kickback[i].get();
      if (!o || !componentOfType(*o, "Target"))
        add("Mission_Start.obj_Door_Kickback[" + std::to_string(i) + "] " +
            (o ? "is '" + o->path() + "', which has no Target" : std::string("names no object")) +
            "; the kickback doors are targets");
    }
    // The kickback lamps matter only when there are doors, so they are not checked for a mission
    // without any.
    if (!m_.obj_Door_Kickback.empty()) checkLamps("obj_Led_Kickback", m_.obj_Led_Kickback);
    // KickBack ranks below the other rewards: with ExtraBall also set it does not count as the
    // reward, and no doors are asked for unless the mission begins with a kickback.
    const bool kickbackReward = m_.KickBack && !m_.Random_Bonus && !m_.ExtraBall && !m_.BallSaver && !m_.Multiplier;
    if ((kickbackReward || m_.BeginWithKickBack) && m_.obj_Door_Kickback.empty())
      add("Mission_Start opens a kickback but obj_Door_Kickback is empty; name the kickback doors");
    // This return ends the method for missions without a skillshot, so a check that concerns every
    // mission has to go above it.
    if (!m_.b_SkillShot) return;
    bool found = false;
    const std::string_view component = deviceComponentOf(t1);
    for (const ObjectRef& o : m_.obj_Grp_1) {
      // An empty entry or a group without a type gives a null component and therefore no match.
      // The comparison uses the device's own index field, not its position in obj_Grp_1: a
      // Skillshot_Target_num of 7 needs a device whose index is 7, even if the group has only two
      // devices.
      const Component* c = o && !component.empty() ? componentOfType(*o, component) : nullptr;
      const int* index = c ? c->type().fieldValue<int>(*c, "index") : nullptr;
      found = found || (index && *index == m_.Skillshot_Target_num);
    }
    if (!found)
      add("Mission_Start.Skillshot_Target_num is " + std::to_string(m_.Skillshot_Target_num) +
          " but no group-1 device has that index; the skillshot can never be made");
  }

  const engine::Scene& scene_;
  const Mission_Start& m_;
  std::vector<engine::SceneIssue>& issues_;
  std::string at_;
};

}  // namespace

void checkMissionScene(const engine::Scene& scene, std::vector<engine::SceneIssue>& issues) {
  const std::vector<Mission_Start*> missions = scene.findComponents<Mission_Start>(true);
  for (const Mission_Start* m : missions) MissionCheck(scene, *m, issues).run();

  // Mission numbers: unique per table and never -1 ("no mission").
  std::map<int, std::string> seen;
  // The walk goes by tag, not by component, so that a tagged object lacking a Mission_Start can be
  // found. It also means that numbers are compared among tagged objects only; an untagged mission
  // is reported by run() but its number is not.
  for (Object* o : scene.findAllWithTag("Missions")) {
    if (!o->getComponent<Mission_Start>())
      issues.push_back({o->path(), "is tagged \"Missions\" but has no Mission_Start; add one or change the tag"});
    const MissionIndex* index = o->getComponent<MissionIndex>();
    if (!index) continue;
    if (index->mission_Index == -1)
      issues.push_back(
          {o->path(), "MissionIndex.mission_Index is -1, which means \"no mission\"; give another number"});
    // The map keeps the first owner of a number, because emplace does not overwrite. If A, B and C
    // all use 4, B and C are both reported against A. A number of -1 is entered as well, so a
    // second mission with -1 gets both issues.
    auto [it, fresh] = seen.emplace(index->mission_Index, o->path());
    if (!fresh)
      issues.push_back({o->path(), "MissionIndex.mission_Index " + std::to_string(index->mission_Index) +
                                       " is also the number of '" + it->second +
                                       "'; give every mission its own number"});
  }
  int skillshots = 0;
  // Each flag adds 0 or 1. The total is taken across missions and reported once for the table,
  // since run() judges a single mission.
  for (const Mission_Start* m : missions) skillshots += m->b_SkillShot;
  if (skillshots > 1)
    issues.push_back({"", "has " + std::to_string(skillshots) +
                              " missions with b_SkillShot set; a table has one skillshot mission, clear the others"});
}

PL_REGISTER_SCENE_CHECK(missions, &checkMissionScene);

}  // namespace pl::missions
