// Feeds arbitrary bytes to the scene loader: it must report faults, never crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"

namespace {

// Holds scalar, string, list, vector, colour, reference and template fields, so an input that
// names this component can reach the loader's handling of each of these kinds.
class Probe : public pl::engine::Component {
 public:
  int Count = 0;
  float Speed = 0;
  std::string Name;
  std::vector<int> Numbers;
  pl::Vec3 Offset;
  pl::Color Tint;
  pl::engine::Ref<pl::engine::Object> Target;
  pl::engine::Ref<Probe> Partner;
  pl::engine::TemplateRef Spawn;
  void onStart() override {
    // An input may leave Spawn unset, hence the test before instantiating.
    if (Spawn) scene().instantiate(Spawn);
  }
};
PL_REGISTER_COMPONENT(Probe) {
  PL_FIELD(Count);
  PL_FIELD(Speed);
  PL_FIELD(Name);
  PL_FIELD(Numbers);
  PL_FIELD(Offset);
  PL_FIELD(Tint);
  PL_FIELD(Target);
  PL_FIELD(Partner);
  PL_FIELD(Spawn);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pl::engine::EngineConfig config;
  config.assetsRoot = "/nonexistent-assets";
  // A fixed step keeps frames independent of the wall clock, so the same input replays the same
  // way.
  config.fixedFrameTime = 1.0f / 60.0f;
  pl::engine::Engine engine(config);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto r = pl::engine::loadSceneFromText(engine, text, "fuzz.json", "Fuzz");
  // Rejected text is a normal outcome; only an accepted scene goes on to run frames.
  if (r.ok()) {
    engine.setScene(std::move(r.scene));
    engine.runFrame();
    engine.runFrame();
  }
  return 0;
}
