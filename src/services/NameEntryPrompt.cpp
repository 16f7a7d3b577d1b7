#include "services/NameEntryPrompt.h"

#include "game/Manager_Game.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "services/LeaderboardSystem.h"

void NameEntryPrompt::onStart() {
  if (!manager)
    if (pl::engine::Object* o = scene().find("Manager_Game")) manager = o->getComponent<Manager_Game>();
  if (!entry)
    if (pl::engine::Object* o = scene().find("LeaderboardSystem")) entry = o->getComponent<LeaderboardSystem>();
  if (!manager) pl::log::warn("NameEntryPrompt on '", object().path(), "': no Manager_Game; the name entry never opens");
  if (panel) panel->setActive(false);
}

void NameEntryPrompt::onFrame(float) {
  const Manager_Game* m = manager.get();
  if (!m) return;
  // The game ends with its last ball (lives spent); leaving from the pause
  // menu also ends it, but sets the manager waiting for a new start.
  if (wasPlaying_ && !m->b_Game && m->tmp_Life <= 0 && !m->LCD_Wait_Start_Game) open();
  wasPlaying_ = m->b_Game;
}

void NameEntryPrompt::open() {
  if (saveScore) manager->Save_Best_Score();
  if (LeaderboardSystem* e = entry.get())
    for (int i = 0; i < e->MaxLetter + 1; ++i) e->SupprLetter();  // a new name starts empty
  if (scoreText) scoreText->setText(std::to_string(manager->player_Score));
  if (panel) panel->setActive(true);
}

void NameEntryPrompt::Close() {
  if (panel) panel->setActive(false);
}

PL_REGISTER_COMPONENT(NameEntryPrompt) {
  PL_FIELD(manager);
  PL_FIELD(entry);
  PL_FIELD(panel);
  PL_FIELD(scoreText);
  PL_FIELD(saveScore);
  PL_MESSAGE(Close);
}
