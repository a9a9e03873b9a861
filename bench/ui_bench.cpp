// Interface CPU cost (no backend): building the interface's part of the draw list for a menu of 60
// elements (a header, a masked scroll list of 24 level buttons with a label each, a panel of icons),
// rebuilt into the same list every iteration as the frame loop does; a hit test at a button; and one
// whole frame with the pointer moving over the list. Text is rasterised once before timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"

namespace jig {
namespace {

struct MenuScene {
  World world{WorldOptions{.seed = 3}};
  DrawList list;
  int elements = 0;

  MenuScene() {
    auto texture = std::make_shared<Texture>(64, 64, Rgba8{255, 255, 255, 255});
    SpritePtr sprite = Sprite::Create(texture, {0.5f, 0.5f}, 100, "button");
    sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = 12;
    SceneObject* canvas = CreateCanvas(world, "Canvas");

    SceneObject* header = Add("Header", canvas, {0.5f, 1}, {0, -100}, {1080, 200});
    header->AddComponent<Image>(sprite);
    Add("Stars", header, {0.5f, 0.5f}, {0, 0}, {400, 100})->AddComponent<Text>("12/90");

    SceneObject* view = Add("Viewport", canvas, {0.5f, 0.5f}, {0, -100}, {900, 1200});
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    SceneObject* content = CreateUiObject(world, "Levels", view);
    UiRect* c = content->GetComponent<UiRect>();
    c->anchorMin = c->anchorMax = {0.5f, 1};
    c->pivot = {0.5f, 1};
    c->sizeDelta = {900, 2000};
    view->AddComponent<ScrollView>()->content = c;
    for (int i = 0; i < 24; ++i) {
      SceneObject* b =
          Add(std::to_string(i), content, {0.5f, 1}, {-300.0f + 300 * (i % 3), -120.0f - 240 * (i / 3)}, {240, 200});
      Image* image = b->AddComponent<Image>(sprite);
      image->type = ImageType::Sliced;
      b->AddComponent<Button>()->onClick.AddListener([] {});
      Add("Label", b, {0.5f, 0.5f}, {0, 0}, {200, 80})->AddComponent<Text>("LEVEL " + std::to_string(i + 1));
    }
    SceneObject* panel = Add("Icons", canvas, {0.5f, 0}, {0, 150}, {1080, 300});
    for (int i = 0; i < 9; ++i) {
      Add("Icon" + std::to_string(i), panel, {0, 0.5f}, {60.0f + 120 * i, 0}, {100, 100})->AddComponent<Image>(sprite);
    }
    BuildUiDrawList(world, list);  // rasterises the labels
  }

  SceneObject* Add(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject* o = CreateUiObject(world, name, parent);
    o->GetComponent<UiRect>()->SetFixed(anchor, pos, size);
    ++elements;
    return o;
  }
};

void BM_UiDrawList(benchmark::State& state) {
  MenuScene scene;
  size_t quads = 0;
  for (auto _ : state) {
    scene.list.Clear();
    quads = BuildUiDrawList(scene.world, scene.list);
    benchmark::DoNotOptimize(scene.list.commands.data());
  }
  state.counters["elements"] = scene.elements;
  state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest(benchmark::State& state) {
  MenuScene scene;
  UiEventSystem& events = UiEventSystem::Of(scene.world);
  const Vec2 onButton{540, 1920 - (1060 + 600 - 120 - 240)};
  for (auto _ : state) benchmark::DoNotOptimize(events.ButtonAt(onButton));
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

void BM_UiFrameWhileScrolling(benchmark::State& state) {
  MenuScene scene;
  Pointer& pointer = Pointer::Of(scene.world);
  pointer.QueueEvent({PointerEventType::Down, {540, 1200}});
  scene.world.Step(1.0f / 60);
  float y = 1200;
  float dir = -4;
  for (auto _ : state) {
    y += dir;
    if (y < 700 || y > 1300) dir = -dir;
    pointer.QueueEvent({PointerEventType::Move, {540, y}});
    scene.world.Step(1.0f / 60);
    scene.list.Clear();
    BuildUiDrawList(scene.world, scene.list);
  }
}
BENCHMARK(BM_UiFrameWhileScrolling)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace jig
