#include "platform/render/render_passes.h"

#include <algorithm>
#include <vector>

namespace pl::render {

namespace {
std::vector<RenderPassEntry>& passes() {
  static std::vector<RenderPassEntry> list;
  return list;
}
}  // namespace

void RenderPasses::add(int order, RenderPass pass) {
  auto& list = passes();
  // Stable insert: passes of equal order keep their registration order.
  auto at = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const RenderPassEntry& e) { return o < e.order; });
  list.insert(at, RenderPassEntry{order, pass});
}

std::span<const RenderPassEntry> RenderPasses::all() { return passes(); }

}  // namespace pl::render
