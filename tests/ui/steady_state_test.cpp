// A steady interface (labels with markup, buttons, an LCD) allocates nothing
// per frame once its glyphs are cached: its update and its render passes.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "ui_fixture.h"

namespace {
std::atomic<long> allocations{0};
}

// AddressSanitizer owns the allocator in sanitizer builds; counting runs in the normal build.
#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace pl::ui {
namespace {

class UiSteadyState : public test::UiFixture {};

TEST_F(UiSteadyState, FramesAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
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
  frames(3);
  auto& service = *engine_.service<render::RenderService>();
  UiSystem& system = ui();
  const long before = allocations.load();
  for (int i = 0; i < 50; ++i) {
    system.animate(kFrame);
    service.render(engine_, scene());
  }
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_GT(service.lastList().overlay.size(), 9u);
}

}  // namespace
}  // namespace pl::ui
