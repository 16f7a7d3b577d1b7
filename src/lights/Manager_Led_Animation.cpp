/*
 * Plays rows of lamp states on a clock and restores the lamps afterwards. Init_Obj_Led_Animation
 * must fill Led_Renderer first, because every lamp access goes through it. Play_New_Pattern resets
 * Timer, target and count and draws row 0; onFrame then moves Timer to target, draws the row at
 * count and sets the next target. When the last row has had its time, endPattern reports to the
 * game manager and redraws the lamps by the group's mode flags. generation_ tells endPattern
 * whether that report started another pattern.
 */
#include "lights/Manager_Led_Animation.h"

#include "game/Manager_Game.h"
#include "lights/ChangeSpriteRenderer.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"

PL_REGISTER_COMPONENT(Manager_Led_Animation) {
  PL_FIELD(obj_Game_Manager);
  PL_FIELD(obj_Led);
  PL_FIELD(list_Led_Pattern);
  PL_FIELD(timeBetweenTwoLight);
  PL_FIELD(b_Mission);
  PL_FIELD(b_Leds_Grp);
  PL_FIELD(b_Mission_Leds_Grp);
  PL_FIELD(b_Mission_Leds_Mission_Part);
  PL_FIELD(b_extraBall_or_BallSaver);
  PL_FIELD(b_Multiplier);
  PL_MESSAGE(Play_New_Pattern);
  PL_MESSAGE(Animation_Leds);
  PL_MESSAGE(init_Multiplier_Leds);
  PL_MESSAGE(Pause_Anim);
  PL_MESSAGE(Start_Pause_Anim);
  PL_MESSAGE(Stop_Pause_Anim);
  PL_MESSAGE(HowManyAnimation);
}

void Manager_Led_Animation::onStart() {
  if (!obj_Game_Manager) obj_Game_Manager = scene().find("Manager_Game");
  if (obj_Game_Manager) gameManager = obj_Game_Manager->getComponent<Manager_Game>();
  // The scale is read once here, so a later change of the time scale does not alter the row
  // spacing.
  TimeScale = time().timeScale;
  target = target + TimeScale * timeBetweenTwoLight;
}

void Manager_Led_Animation::Init_Obj_Led_Animation(const std::vector<ObjectRef>& tmp_obj_Led) {
  if (obj_Led.empty()) obj_Led = tmp_obj_Led;
  Led_Renderer.clear();
  for (const ObjectRef& o : obj_Led)
    if (o) Led_Renderer.emplace_back(o->getComponent<ChangeSpriteRenderer>());
  if (list_Led_Pattern.empty()) list_Led_Pattern.emplace_back();
  std::vector<std::string>& first = list_Led_Pattern[0].pattern;
  if (!first.empty()) return;
  // The default chase: each lamp alone in turn, twice round, then all dark.
  const std::size_t n = Led_Renderer.size();
  // With three lamps the rows are 100, 010, 001, 100, 010, 001 and 000. With none the loop adds
  // nothing and one empty row remains.
  for (std::size_t r = 0; r < 2 * n; ++r) {
    std::string row(n, '0');
    row[r % n] = '1';
    first.push_back(std::move(row));
  }
  first.emplace_back(n, '0');
}

void Manager_Led_Animation::Play_New_Pattern(int num) {
  if (b_Pause) return;
  if (num < 0 || static_cast<std::size_t>(num) >= list_Led_Pattern.size()) {
    // One warning per component: later bad numbers are dropped silently, even different ones, so a
    // repeating show cannot flood the log.
    if (loggedMissingPattern_) return;
    loggedMissingPattern_ = true;
    pl::log::warn("Manager_Led_Animation on '", object().path(), "': pattern ", num, " does not exist (",
                  list_Led_Pattern.size(), " patterns); the request is ignored (add the pattern or fix the number "
                  "in the lamp show)");
    return;
  }
  ++generation_;
  // Blinking is switched off while the pattern owns the lamps; endPattern switches it on again.
  for (const auto& lamp : Led_Renderer)
    if (lamp) lamp->F_Off_Blink_Switch();
  Timer = 0;
  target = 0;
  count = 0;
  Led_Anim_isPlaying = false;
  Animation_Leds(num);
}

// Draws the row at count without advancing it; onFrame does that after the call.
void Manager_Led_Animation::Animation_Leds(int num) {
  if (num < 0 || static_cast<std::size_t>(num) >= list_Led_Pattern.size()) return;
  isPlaying_Pattern = num;
  Led_Anim_isPlaying = false;
  const std::vector<std::string>& rows = list_Led_Pattern[static_cast<std::size_t>(num)].pattern;
  // An empty pattern shows nothing and ends on the next frame; a row shorter
  // than the group leaves the lamps it does not reach dark.
  if (count >= 0 && static_cast<std::size_t>(count) < rows.size()) {
    const std::string& row = rows[static_cast<std::size_t>(count)];
    for (std::size_t k = 0; k < Led_Renderer.size(); ++k) setLamp(k, k < row.size() && row[k] == '1');
  }
  Led_Anim_isPlaying = true;
}

void Manager_Led_Animation::onFrame(float dt) {
  if (!Led_Anim_isPlaying || b_Pause) return;
  // Timer stops at target, so a long frame advances one row at most.
  Timer = pl::moveTowards(Timer, target, dt);
  const int rows = isPlaying_Pattern >= 0 && static_cast<std::size_t>(isPlaying_Pattern) < list_Led_Pattern.size()
                       ? static_cast<int>(list_Led_Pattern[static_cast<std::size_t>(isPlaying_Pattern)].pattern.size())
                       : 0;
  // With three rows 0.1 s apart, rows 0, 1 and 2 are drawn at 0, 0.1 and 0.2, and the pattern ends
  // at 0.3. The last row thus gets its full time.
  if (Timer == target && count < rows) {
    Animation_Leds(isPlaying_Pattern);
    count += 1;
    target += timeBetweenTwoLight * TimeScale;
  }
  if (count == rows && Timer == target) count = rows + 1;
  if (count == rows + 1) endPattern();
}

void Manager_Led_Animation::endPattern() {
  // The report may restart this group (a looping show starts again on its
  // last-but-one report): then the new pattern owns the lamps and this end
  // stops there, instead of stopping the pattern that just started.
  const unsigned generation = generation_;
  if (obj_Game_Manager && gameManager) gameManager->checkGlobalAnimationEnded();
  if (generation != generation_) return;
  Timer = 0;
  target = 0;
  count = 0;
  Led_Anim_isPlaying = false;
  // The first flag set wins. b_Mission is true by default, so another mode takes effect only when
  // it is cleared.
  if (b_Mission) {
    object().send("Init_Leds_State");
  } else if (b_extraBall_or_BallSaver) {
    if (gameManager) {
      setLamp(0, gameManager->b_ExtraBall);
      setLamp(1, gameManager->b_Ball_Saver);
    }
  } else if (b_Multiplier) {
    init_Multiplier_Leds();
  } else if (b_Leds_Grp) {
    // The last row stays.
  } else if (b_Mission_Leds_Grp) {
    for (std::size_t k = 0; k < Led_Renderer.size(); ++k)
      if (Led_Renderer[k]) setLamp(k, Led_Renderer[k]->b_Led_Mission);
  } else if (b_Mission_Leds_Mission_Part) {
    for (std::size_t k = 0; k < Led_Renderer.size(); ++k)
      if (Led_Renderer[k]) setLamp(k, Led_Renderer[k]->b_Led_Part_InProgress == 1);
  }
  for (const auto& lamp : Led_Renderer)
    if (lamp) lamp->F_On_Blink_Switch();
}

void Manager_Led_Animation::init_Multiplier_Leds() {
  if (!gameManager) return;
  const int m = gameManager->multiplier;
  // One lamp per step (x2 = lamp 0); the super-bonus value 12 would ask for a
  // sixth lamp, so the count stops at the lamps there are.
  const std::size_t lit = m < 2 ? 0 : static_cast<std::size_t>(m / 2);
  for (std::size_t k = 0; k < Led_Renderer.size(); ++k) setLamp(k, k < lit);
}

void Manager_Led_Animation::setLamp(std::size_t k, bool lit) {
  if (k >= Led_Renderer.size() || !Led_Renderer[k]) return;
  if (lit) Led_Renderer[k]->F_ChangeSprite_On();
  else Led_Renderer[k]->F_ChangeSprite_Off();
}

// A pause freezes Timer and count, so the pattern resumes on the same row. Two calls of the toggle
// cancel out; the other two can be repeated freely.
void Manager_Led_Animation::Pause_Anim() { b_Pause = !b_Pause; }
void Manager_Led_Animation::Start_Pause_Anim() { b_Pause = true; }
void Manager_Led_Animation::Stop_Pause_Anim() { b_Pause = false; }

int Manager_Led_Animation::HowManyAnimation() { return static_cast<int>(list_Led_Pattern.size()); }
