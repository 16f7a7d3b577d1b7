// What the player is told and shown: the completion text of the configured
// reward, the random bonus with its own text, and the feedback of each
// moment of a mission (LCD animation, global lamp show, playfield
// animation, sound).

#include <string>

#include "devices/Toys.h"
#include "game/Anim_On_LCD.h"
#include "game/Manager_Game.h"
#include "missions/Mission_Start.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"

using pl::engine::Object;
using namespace pl::missions;

namespace {

// Builds the messages and effects that go with a mission's progress and its end. Bonus_text only
// words the configured reward, while F_Random_Bonus draws one, completes the mission and then
// words it; both hand their text to show for the same number of seconds. A missing text slot
// cancels the message, not the reward. The Play_LedAnim_ methods all go through feedback, which
// picks the numbers and the sound of the moment and drives each output that is set up.
constexpr float kBonusSeconds = 3;

}  // namespace

// Grants nothing itself. The first flag set wins, in the order extra ball, ball saver, multiplier,
// kickback; with none set, the points are named.
void Mission_Start::Bonus_text() {
  const bool eleven = Mission_Txt.size() >= 11;
  const std::string head = Mission_Txt_name + "\n<size= 20>";
  auto line = [&](std::initializer_list<int> slots, const std::string& second) {
    // One missing slot drops the whole message, so no half-filled text is shown.
    for (int s : slots)
      if (!hasText(s)) return;
    show(head + text(kTxtComplete) + "\n" + second + "</size>", kBonusSeconds);
  };
  if (ExtraBall) {
    if (eleven) line({kTxtComplete, kTxtExtraBall}, text(kTxtExtraBall));
  } else if (BallSaver) {
    if (eleven) line({kTxtComplete, kTxtBallSaver}, text(kTxtBallSaver));
  } else if (Multiplier) {
    const int m = gameManager ? gameManager->multiplier : 1;
    // Up to 10 the multiplier itself is appended, so 4 gives the slot's text followed by 4; from
    // 11 on the super bonus value takes its place. Without a manager m is 1, so the other branch
    // can use gameManager without a test.
    if (m <= 10) {
      if (hasText(kTxtMultiplier)) line({kTxtComplete}, text(kTxtMultiplier) + std::to_string(m));
    } else if (hasText(kTxtSuperBonus)) {
      line({kTxtComplete}, text(kTxtSuperBonus) + " " + std::to_string(gameManager->Mulitplier_SuperBonus));
    }
  } else if (KickBack) {
    if (eleven) line({kTxtComplete, kTxtKickback}, text(kTxtKickback));
  } else if (eleven && hasText(kTxtPoints)) {
    line({kTxtComplete}, std::to_string(Points) + text(kTxtPoints));
  }
}

// Cases 1 to 3 call the manager for their bonus before Mission_Complete, and the message comes
// last, so the early returns near the end skip only the text.
void Mission_Start::F_Random_Bonus() {
  tmp_random = random().range(1, 5);
  int slot = kTxtExtraBall;
  std::string prize;
  switch (tmp_random) {
    case 1:
      if (gameManager) gameManager->F_Mode_ExtraBall();
      Mission_Complete();
      slot = kTxtExtraBall;
      if (hasText(slot)) prize = text(slot);
      break;
    case 2:
      if (gameManager) gameManager->F_Mode_Ball_Saver_On(BallSaverDuration);
      Mission_Complete();
      slot = kTxtBallSaver;
      if (hasText(slot)) prize = text(slot);
      break;
    case 3: {
      if (gameManager) gameManager->F_Multiplier();
      Mission_Complete();
      // Read after F_Multiplier, so the message tells the value that holds once this bonus has
      // been applied.
      const int m = gameManager ? gameManager->multiplier : 1;
      slot = m <= 10 ? kTxtMultiplier : kTxtSuperBonus;
      if (hasText(slot)) prize = text(slot) + std::to_string(m <= 10 ? m : gameManager->Mulitplier_SuperBonus);
      break;
    }
    default:
      Mission_Complete();
      slot = kTxtPoints;
      if (hasText(slot)) prize = std::to_string(Points) + text(slot);
      break;
  }
  // Extra ball, ball saver and points name slots past the tenth: the array must reach them.
  if (tmp_random != 3 && Mission_Txt.size() < 11) return;
  // prize is still empty when the drawn bonus has no text in its slot.
  if (prize.empty() || !hasText(kTxtComplete) || !hasText(kTxtRandomBonus)) return;
  show(Mission_Txt_name + "\n<size= 20>" + text(kTxtComplete) + "\n" + text(kTxtRandomBonus) + "\n" + prize + "</size>",
       kBonusSeconds);
}

// ---------------------------------------------------------------- feedback

void Mission_Start::Play_LedAnim_ObjAnim_LCDAnim_Part1() { feedback(Moment::Part1); }
void Mission_Start::Play_LedAnim_ObjAnim_LCDAnim_Part2() { feedback(Moment::Part2); }
void Mission_Start::Play_LedAnim_ObjAnim_LCDAnim_Part3() { feedback(Moment::Part3); }
void Mission_Start::Play_LedAnim_ObjAnim_LCDAnim_Complete() { feedback(Moment::Complete); }
void Mission_Start::Play_LedAnim_ObjAnim_LCDAnim_Fail() { feedback(Moment::Fail); }

// A number of -1 means the moment has nothing for that output. The outputs are tested one by one,
// so a mission without lamps or LCD animations still gets its sound.
void Mission_Start::feedback(Moment moment) {
  struct Numbers {
    int lcd, leds, playfield;
    const ClipAsset* sound;
  };
  const Numbers n = [&]() -> Numbers {
    switch (moment) {
      case Moment::Part1:
        return {LCD_AnimNumPart1, LED_Anim_Num_Part1, PF_AnimNumPart1, &sfx_Part1};
      case Moment::Part2:
        return {LCD_AnimNumPart2, LED_Anim_Num_Part2, PF_AnimNumPart2, &sfx_Part2};
      case Moment::Part3:
        return {LCD_AnimNumPart3, LED_Anim_Num_Part3, PF_AnimNumPart3, &sfx_Part3};
      case Moment::Complete:
        return {LCD_AnimNumComplete, LED_Anim_Num_Complete, PF_AnimNumComplete, &sfx_Complete};
      case Moment::Fail:
        break;
    }
    // Fail leaves the switch by its break and ends up here, so every path returns a set of
    // numbers.
    return {LCD_AnimNumFail, LED_Anim_Num_Fail, PF_AnimNumFail, &sfx_Fail};
  }();

  // An index past the list is skipped silently here; from this call the fault in
  // Play_LCD_Screen_Animation is reached only for an empty template entry.
  if (n.lcd != -1 && n.lcd >= 0 && n.lcd < static_cast<int>(obj_Anim_On_Led_Display.size()))
    Play_LCD_Screen_Animation(n.lcd);
  if (n.leds != -1 && gameManager) gameManager->PlayMultiLeds(n.leds);
  if (PlayfieldAnimation && n.playfield != -1 && playfieldAnimation)
    playfieldAnimation->PlayAnimationNumber(n.playfield);
  if (moment == Moment::Complete) {
    // Toys and AnimNums are paired by index. With 3 toys and 2 numbers the fault is reported, toys
    // 0 and 1 still play, and toy 2 is left out.
    if (AnimNums.size() < Toys.size())
      fault("AnimNums", "has " + std::to_string(AnimNums.size()) + " numbers for " + std::to_string(Toys.size()) +
                            " Toys; the toys without a number stay still, give one number per toy");
    for (std::size_t j = 0; j < Toys.size() && j < AnimNums.size(); ++j)
      if (Toys[j]) Toys[j]->PlayAnimationNumber(AnimNums[j]);
  }
  if (*n.sound && sound_) {
    // The source's own clip: a sound still playing on it is cut off.
    sound_->setClip(*n.sound);
    sound_->play();
  }
}

void Mission_Start::Play_LCD_Screen_Animation(int num) {
  // Old animations go before the number is checked: the new copy does not exist yet and cannot be
  // caught by the tag search, and a wrong number still clears the old one.
  for (Object* o : scene().findAllWithTag("Led_animation")) scene().destroy(*o);
  if (num < 0 || num >= static_cast<int>(obj_Anim_On_Led_Display.size()) ||
      !obj_Anim_On_Led_Display[static_cast<std::size_t>(num)]) {
    fault("obj_Anim_On_Led_Display",
          "has no LCD animation " + std::to_string(num) + "; add the template or change the LCD animation number");
    return;
  }
  Object* copy = scene().instantiate(obj_Anim_On_Led_Display[static_cast<std::size_t>(num)]);
  if (!copy) return;
  // The animation knows its mission, so an animation event can fail it ("Mission_Fail").
  copy->forEachInTree([&](Object& o) {
    for (Anim_On_LCD* a : o.getComponents<Anim_On_LCD>()) a->obj_Manager = &object();
  });
}
