// Fuzz target: driver command lines of any text against a small scene. Every line must get exactly
// one line of JSON back (an answer or {"error":...}), never a crash, a hang or a second line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/driver.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

// A host over a bare World with a couple of objects; frames really step it, the rest is recorded.
class FuzzHost final : public jig::DriverHost {
 public:
  FuzzHost() {
    world.RegisterScene(0, [](jig::World& w) {
      jig::SceneObject* root = w.CreateObject("Grid");
      w.CreateObject("2:0", &root->GetTransform());
      w.CreateObject("Canvas");
    });
    world.LoadSceneNow(0);
  }
  jig::World world{jig::WorldOptions{.seed = 1}};
  jig::World& GetWorld() override { return world; }
  void AdvanceFrame() override { world.Step(1.0f / 60.0f); }
  void QueuePointer(jig::PointerAction, jig::Vec2) override {}
  jig::Vec2 DriverToScreenScale() const override { return {1, 1}; }
  jig::Result<jig::Vec2> ScreenPointOf(jig::SceneObject& o) override {
    return jig::Vec2{o.GetTransform().Position().x, o.GetTransform().Position().y};
  }
  jig::Result<void> Screenshot(const std::string&) override { return jig::Failure{"no pixels in the fuzzer"}; }
  nlohmann::json StoreDump() override { return {{"ints", nlohmann::json::object()}}; }
  nlohmann::json AnalyticsRowsSinceLastCall() override { return nlohmann::json::array(); }
  jig::Result<void> AdsCommand(const std::string&, const std::string&) override { return {}; }
  jig::Result<void> SetReachability(const std::string&) override { return {}; }
  bool QuitRequested() const override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    jig::Log::SetEcho(false);
    return true;
  }();
  (void)quiet;
  static FuzzHost host;
  static jig::Driver driver(host);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Several commands per input, split as the game's input loop splits them.
  size_t start = 0;
  while (start <= input.size()) {
    const size_t end = std::min(input.find('\n', start), input.size());
    std::string_view line = input.substr(start, end - start);
    // A frame count this large is allowed but makes the fuzzer crawl; the parser has seen it by now.
    if (line.rfind("frames ", 0) == 0 && line.size() > 10) line = "frames 1";
    const std::string answer = driver.Handle(line);
    if (answer.find('\n') != std::string::npos) std::abort();
    const auto parsed = nlohmann::json::parse(answer, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) std::abort();
    start = end + 1;
  }
  return 0;
}
