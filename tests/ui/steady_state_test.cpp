// A steady interface (labels with markup, buttons, an LCD) allocates nothing
// per frame once its glyphs are cached: its update and its render passes.

#include <gtest/gtest.h>

#include <cstdint>

#include "support/alloc_counter.h"
#include "ui_fixture.h"

namespace pl::ui {
namespace {

class UiSteadyState : public test::UiFixture {};

TEST_F(UiSteadyState, FramesAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer puts its own allocator in place, so the count is only taken without it.
  GTEST_SKIP() << "allocation counting needs the plain allocator";
#endif
  load(R"({"objects": [
    {"name": "LCD", "components": [{"type": "Canvas", "renderMode": "dotMatrix"}, {"type": "RectTransform"}],
     "children": [{"name": "txt_Score", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Text", "text": "SCORE 1,234,567 AND A LONGER LINE",
        "fontSize": 7}]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Title", "components": [{"type": "RectTransform", "sizeDelta": [900, 200]},
        {"type": "Text", "text": "<color=#FFCC00>a long coloured title</color>\n<size=40>and a bigger second line</size>"}]},
      {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image", "texture": "ui/panel.png",
        "border": [12, 12, 12, 12]}, {"type": "Button"}, {"type": "PanelGroup", "alpha": 0.5}]}
    ]}
  ]})");
  // The first frames may allocate while glyphs are cached and buffers grow, so they run before the
  // count starts.
  frames(3);
  auto& service = *engine_.service<render::RenderService>();
  UiSystem& system = ui();
  // The service and the interface system are looked up before this point, which keeps the lookups
  // out of the count.
  const std::uint64_t before = test::allocationCount();
  for (int i = 0; i < 50; ++i) {
    // Calling the two steps directly, instead of frames(), limits the count to the interface's
    // update and the rendering.
    system.animate(kFrame);
    service.render(engine_, scene());
  }
  EXPECT_EQ(test::allocationCount() - before, 0u);
  // Drawing nothing would also allocate nothing, so this makes sure that the measured frames had
  // content.
  EXPECT_GT(service.lastList().overlay.size(), 9u);
}

}  // namespace
}  // namespace pl::ui
