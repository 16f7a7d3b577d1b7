// Rollover groups. A rollover cannot be lowered, so its modes show only on
// lamps: any order, in order (cyclic when more passes are asked than there
// are rollovers), and the letter mode of group 1, where each rollover counts
// once and the flipper controls turn the lit lamps under the lanes. In a
// multiball mission the group-2 rollovers pay jackpots until the multiball
// ends.

#include <string>
#include <string_view>
#include <vector>

#include "game/Manager_Game.h"
#include "missions/Mission_Start.h"
#include "missions/mission_groups.h"

namespace {

// The characters of a UTF-8 text, one code point each (a malformed byte
// stands for itself).
std::vector<std::string_view> codePoints(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + len > s.size()) len = 1;
    for (std::size_t j = 1; j < len; ++j)
      if ((static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) len = 1;
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}

constexpr std::string_view kLitLetter = "<color=#FF6400FF>";
constexpr std::string_view kDimLetter = "<color=#FF640078>";

}  // namespace

void Mission_Start::Part_1_Type_Rollover_Gpr1(int num) {
  const int h1 = HowManyTime_Gpr1;
  if (Step >= h1) return;
  const int d1 = static_cast<int>(Rollover_Grp_1.size());
  auto count = [&] {
    Step += 1;
    showProgressPart1Rollover();
    finishGroup1Count(num);
  };
  // Per position the tests run in this order; the first that succeeds decides.
  for (int i = 0; i < d1; ++i) {
    const bool matches = deviceHasIndex(Rollover_Grp_1, i, num, "obj_Grp_1");
    if (d1 == 1 && lampsOfGroup1() > 0 && Rollover_No_Order_Grp_1 && matches) {
      // One rollover passed again and again lights one more lamp per pass.
      if (isLampPosition(Step)) setLamp(Step, 1, "obj_Grp_1_Leds");
      return count();
    }
    if (Rollover_No_Order_Grp_1 && matches) return count();
    if (Rollover_Order_Grp_1) {
      const int expected = Step % d1;
      if (deviceHasIndex(Rollover_Grp_1, expected, num, "obj_Grp_1")) {
        if (isLampPosition(expected)) setLamp(expected, 0, "obj_Grp_1_Leds");
        Step += 1;
        showProgressPart1Rollover();
        if (Step < h1) {
          const int next = Step % d1;
          if (next < lampsOfGroup1()) setLamp(next, 1, "obj_Grp_1_Leds");
        }
        finishGroup1Count(num);
        return;
      }
    }
    // A lane without a lamp reads as lit: it could never be marked as passed.
    if (Rollover_Type3_Grp_1 && matches && lampState(i, "obj_Grp_1_Leds", 1) == 0) {
      setLamp(i, 1, "obj_Grp_1_Leds");
      return count();
    }
  }
}

void Mission_Start::showProgressPart1Rollover() {
  if (SpecificText) Txt_Rollover_type_3();
  else showPhase1Count();
}

void Mission_Start::Part_2_Type_Rollover_Gpr2(int) {
  if (Step == HowManyTime_Gpr1) startPhase2(ElementType::Rollover);
}

void Mission_Start::Part_3_Type_Rollover_Gpr2(int num) {
  const int h1 = HowManyTime_Gpr1;
  const int h2 = HowManyTime_Gpr2;
  const int d2 = static_cast<int>(Rollover_Grp_2.size());
  const int l1 = lampsOfGroup1();
  const int l2 = lampsOfGroup2();
  for (int k = 0; k < d2; ++k) {
    if (!(h1 < Step && Step <= h1 + h2)) return;
    const bool matches = deviceHasIndex(Rollover_Grp_2, k, num, "obj_Grp_2");
    if (multiBall) {
      // Jackpots: the step does not move until the multiball ends.
      if (Rollover_No_Order_Grp_2 && matches) {
        restartCountdown();
        showJackpot();
        if (gameManager) gameManager->Add_Score(JackpotPoints);
        finishGroup2Count();
        return;
      }
      if (Rollover_Order_Grp_2) {
        const int expected = (Step_MultiBall - h1 - 1) % d2;
        if (deviceHasIndex(Rollover_Grp_2, expected, num, "obj_Grp_2")) {
          restartCountdown();
          if (expected < l2) setLamp(l1 + expected, 0, "obj_Grp_2_Leds");
          Step_MultiBall += 1;
          showJackpot();
          if (gameManager) gameManager->Add_Score(JackpotPoints);
          const int next = (Step_MultiBall - h1 - 1) % d2;
          if (next < l2) setLamp(l1 + next, 1, "obj_Grp_2_Leds");
          finishGroup2Count();
          return;
        }
      }
      continue;
    }
    if (d2 == 1 && Rollover_No_Order_Grp_2 && deviceHasIndex(Rollover_Grp_2, (Step - h1 - 1) % d2, num, "obj_Grp_2")) {
      restartCountdown();
      const int j = Step - h1 - 1;
      if (j < l2) setLamp(l1 + j, 1, "obj_Grp_2_Leds");
      Step += 1;
      showPhase2Count();
    } else if (Rollover_No_Order_Grp_2 && matches) {
      restartCountdown();
      Step += 1;
      showPhase2Count();
    } else if (Rollover_Order_Grp_2) {
      const int expected = (Step - h1 - 1) % d2;
      if (!deviceHasIndex(Rollover_Grp_2, expected, num, "obj_Grp_2")) continue;
      restartCountdown();
      if (expected < l2) setLamp(l1 + expected, 0, "obj_Grp_2_Leds");
      Step += 1;
      showPhase2Count();
      const int next = (Step - h1 - 1) % d2;
      if (next < l2) setLamp(l1 + next, 1, "obj_Grp_2_Leds");
    } else {
      continue;
    }
    finishGroup2Count();
    return;
  }
}

void Mission_Start::Txt_Rollover_type_3() {
  const int d1 = devicesOfGroup1();
  int letters = 0;
  if (Mission_Txt.size() > 11 && d1 > 1 && hasText(pl::missions::kTxtWord)) letters = d1;
  else if (Mission_Txt.size() >= 12 && d1 == 1) letters = lampsOfGroup1();
  else return;

  const std::vector<std::string_view> word = codePoints(text(pl::missions::kTxtWord));
  if (static_cast<int>(word.size()) < letters)
    fault("Mission_Txt", "slot 11 (the letter word) has " + std::to_string(word.size()) + " letters for " +
                             std::to_string(letters) +
                             " lanes; the missing letters show nothing, give one letter per lane");
  std::string built;
  for (int k = 0; k < letters && k < static_cast<int>(word.size()); ++k) {
    built += lampState(k, "obj_Grp_1_Leds") != 0 ? kLitLetter : kDimLetter;
    built += word[static_cast<std::size_t>(k)];
    built += "</color>";
  }
  if (!built.empty()) show(built, 3);
}
