/*
 * Runs a preferences service inside a live engine, over an in-memory file system, and checks that
 * a value set from a component's frame callback is saved by the end of that same frame.
 */
#include <gtest/gtest.h>

#include "memory_file_system.h"
#include "platform/prefs/prefs_service.h"
#include "support/scene_fixture.h"

using namespace pl;

namespace {

class PrefsFrames : public pl::test::SceneFixture {};

TEST_F(PrefsFrames, ChangesAreWrittenAtTheEndOfTheFrameThatMadeThem) {
  prefs::testing::MemoryFileSystem fs;
  auto& svc = engine_.emplaceService<prefs::PrefsService>(std::make_unique<prefs::Store>("/data/prefs.json", &fs));
  emptyScene();
  struct Writer : engine::Component {
    int frame = 0;
    void onFrame(float) override {
      if (++frame == 2) prefs::storeOf(engine()).setInt("BestScore", 1200);
    }
  };
  scene().createObject("W").addComponent<Writer>();
  // The writer has counted one frame and stored nothing, so no file exists yet.
  frames(1);
  EXPECT_FALSE(fs.exists("/data/prefs.json"));
  frames(1);
  EXPECT_FALSE(svc.store().dirty());
  prefs::Store reread("/data/prefs.json", &fs);
  EXPECT_EQ(reread.getInt("BestScore"), 1200);
  EXPECT_EQ(&prefs::storeOf(engine_), &svc.store());
}

}  // namespace
