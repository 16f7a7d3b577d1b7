#pragma once
// The vocabulary every mission shares: the element type of a group (one of
// five flags, the first set one in a fixed order wins) and the fourteen
// default text slots.

#include <array>
#include <string_view>

namespace pl::missions {

/// What a mission group counts. `None` when no flag of the group is set.
enum class ElementType { None, Target, Rollover, Bumper, Spinner, Hole };

/// The group's type from its five flags; when several are set the first in
/// the order Target, Rollover, Bumper, Spinner, Hole wins.
constexpr ElementType elementType(bool target, bool rollover, bool bumper, bool spinner, bool hole) {
  if (target) return ElementType::Target;
  if (rollover) return ElementType::Rollover;
  if (bumper) return ElementType::Bumper;
  if (spinner) return ElementType::Spinner;
  if (hole) return ElementType::Hole;
  return ElementType::None;
}

/// The device component a group of that type collects ("" for None).
constexpr std::string_view deviceComponentOf(ElementType t) {
  switch (t) {
    case ElementType::Target: return "Target";
    case ElementType::Rollover: return "Rollovers";
    case ElementType::Bumper: return "Bumper_js";
    case ElementType::Spinner: return "Spinner_LapCounter";
    case ElementType::Hole: return "Hole";
    case ElementType::None: break;
  }
  return "";
}

/// Text slots of `Mission_Txt` by role.
enum TextSlot : int {
  kTxtComplete = 0,
  kTxtFailed = 1,
  kTxtMultiplier = 2,
  kTxtSuperBonus = 3,
  kTxtMorePart1 = 4,
  kTxtMorePart2 = 5,
  kTxtRandomBonus = 6,
  kTxtExtraBall = 7,
  kTxtBallSaver = 8,
  kTxtPoints = 9,
  kTxtKickback = 10,
  kTxtWord = 11,
  kTxtJackpot = 12,
  kTxtStart = 13,
};

/// The texts a mission shows when its scene gives none, by slot.
inline constexpr std::array<std::string_view, 14> kDefaultMissionTexts = {
    "Mission Complete", "Mission Failed", "Multiplier x", "Super Bonus", "More x ", "More x ",  "Random Bonus",
    "Extra Ball",       "Ball Saver",     " Points",      "Kickback open", "Word", "Jackpot", "Mission Start",
};

}  // namespace pl::missions
