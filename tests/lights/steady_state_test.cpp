// A looping lamp show, a timed flash and the blink clock allocate nothing
// per frame: a table's attract state runs for hours.

#include <gtest/gtest.h>

#include <cstdint>

#include "lights/ChangeSpriteRenderer.h"
#include "lights/Manager_Led_Animation.h"
#include "support/alloc_counter.h"
#include "support/scene_fixture.h"

namespace {

class LampSteadyState : public pl::test::SceneFixture {};

TEST_F(LampSteadyState, ALoopingShowAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "allocation counting needs the plain allocator";
#endif
  // Two groups with patterns of different length keep the show busy: Row has no pattern list and
  // plays the default chase, while Pair plays five rows, the last of them shorter than its two
  // lamps. Lamp A blinks and lamp E has the flash companion, so all three mechanisms run together.
  load(R"({"objects": [
    {"name": "Manager_Game", "components": [{"type": "Manager_Game",
      "leds_Multi": [{"obj": ["Row", "Pair"], "num_pattern": [0, 1]}]}, {"type": "Blink"}]},
    {"name": "Row", "tag": "Leds_Groups", "components": [
      {"type": "Manager_Led_Animation", "b_Mission": false, "b_Leds_Grp": true, "timeBetweenTwoLight": 0.05},
      {"type": "Manager_Grp_Leds", "obj_Led": ["A", "B", "C"]}]},
    {"name": "Pair", "tag": "Leds_Groups", "components": [
      {"type": "Manager_Led_Animation", "b_Mission": false, "b_Leds_Grp": true, "timeBetweenTwoLight": 0.05,
       "list_Led_Pattern": [{"pattern": []}, {"pattern": ["10", "01", "11", "00", "1"]}]},
      {"type": "Manager_Grp_Leds", "obj_Led": ["D", "E"]}]},
    {"name": "A", "components": [{"type": "MeshRenderer"}, {"type": "ChangeSpriteRenderer", "b_Blinking": true}]},
    {"name": "B", "components": [{"type": "MeshRenderer"}, {"type": "ChangeSpriteRenderer"}]},
    {"name": "C", "components": [{"type": "MeshRenderer"}, {"type": "ChangeSpriteRenderer"}]},
    {"name": "D", "components": [{"type": "MeshRenderer"}, {"type": "ChangeSpriteRenderer"}]},
    {"name": "E", "components": [{"type": "MeshRenderer"}, {"type": "ChangeSpriteRenderer"}, {"type": "LedSwitchOff"}]}
  ]})");
  // At 0.05 s per row, one second takes both groups through their rows before counting starts, so
  // start-up allocations stay out. The flash gets no such warm-up: its first use falls inside the
  // measured loop.
  stepSeconds(1);
  // Both lookups are done before the counter is read, so the loop measures only frames and
  // flashes.
  auto& row = *object("Row").getComponent<Manager_Led_Animation>();
  auto& flash = *object("E").getComponent<ChangeSpriteRenderer>();
  const std::uint64_t before = pl::test::allocationCount();
  int restarts = 0;
  for (int i = 0; i < 600; ++i) {
    // The row counter falls only when the pattern starts over, so a lower value after the frame
    // counts as one restart.
    const int count = row.count;
    if (i % 40 == 0) flash.Led_On_With_Timer(0.2f);
    frames(1);
    if (row.count < count) ++restarts;
  }
  EXPECT_EQ(pl::test::allocationCount() - before, 0u);
  // A show that had stopped would allocate nothing either. This makes sure that the 600 frames, 10
  // s of play, really covered restarts.
  EXPECT_GT(restarts, 5) << "the show looped meanwhile";
}

}  // namespace
