// Fixtures for the world drawing tests: a world with an orthographic main camera at z = -10, sprite
// makers, and a flattening of a draw list into what each renderer draws with which stencil test and
// which masks in the pass it tests against.
//   auto drawn = Flatten(Build());  EXPECT_EQ(drawn[0].masks, Ids({maskA}));
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_draw_list.h"

namespace jig::test {

constexpr float kRenderFrame = 1.0f / 60.0f;

// One drawn quad or mesh, with the stencil pass it tests against (mask object ids, creation order).
struct Drawn {
  uint64_t source = 0;
  StencilTest stencil = StencilTest::None;
  std::vector<uint64_t> masks;  // empty when stencil is None
  int sortingOrder = 0;
  bool isMesh = false;
};

inline std::vector<Drawn> Flatten(const DrawList& list) {
  std::vector<Drawn> out;
  std::vector<uint64_t> pass;
  for (const DrawCommand& c : list.commands) {
    if (const auto* p = std::get_if<StencilPassCmd>(&c)) {
      pass.clear();
      for (const MaskQuad& m : p->masks) pass.push_back(m.sourceId);
    } else if (std::holds_alternative<ViewCmd>(c)) {
      pass.clear();
    } else if (const auto* q = std::get_if<QuadCmd>(&c)) {
      out.push_back({q->sourceId, q->stencil, q->stencil == StencilTest::None ? std::vector<uint64_t>{} : pass,
                     q->sortingOrder, false});
    } else if (const auto* m = std::get_if<MeshCmd>(&c)) {
      out.push_back({m->sourceId, m->stencil, m->stencil == StencilTest::None ? std::vector<uint64_t>{} : pass,
                     m->sortingOrder, true});
    }
  }
  return out;
}

inline std::vector<uint64_t> Sources(const std::vector<Drawn>& drawn) {
  std::vector<uint64_t> out;
  for (const Drawn& d : drawn) out.push_back(d.source);
  return out;
}

inline std::vector<uint64_t> Ids(std::initializer_list<const SceneObject*> objects) {
  std::vector<uint64_t> out;
  for (const SceneObject* o : objects) out.push_back(o->InstanceId());
  return out;
}

// A texture of w x h pixels, opaque white unless told, as a sprite at `ppu` pixels per unit.
inline SpritePtr MakeSprite(int w, int h, float ppu = 100, std::string name = "sprite",
                            Rgba8 fill = {255, 255, 255, 255}) {
  auto texture = std::make_shared<Texture>(w, h, fill);
  texture->name = name;
  return Sprite::Create(texture, {0.5f, 0.5f}, ppu, name);
}

class RenderWorld : public ::testing::Test {
 protected:
  RenderWorld() : world(WorldOptions{.seed = 11}) {
    cameraObject = world.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 5;
  }

  SpriteRenderer* AddSprite(const std::string& name, int order, Vec3 position = {},
                            SpriteMaskInteraction interaction = SpriteMaskInteraction::None,
                            Transform* parent = nullptr) {
    SceneObject* o = world.CreateObject(name, parent);
    o->GetTransform().SetPosition(position);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = square;
    r->sortingOrder = order;
    r->maskInteraction = interaction;
    return r;
  }
  // A mask with a custom range (front, back).
  SpriteMask* AddMask(const std::string& name, int front, int back, Vec3 position = {}, Transform* parent = nullptr) {
    SceneObject* o = world.CreateObject(name, parent);
    o->GetTransform().SetPosition(position);
    auto* m = o->AddComponent<SpriteMask>();
    m->sprite = square;
    m->SetRange(front, back);
    return m;
  }
  const DrawList& Build() {
    BuildWorldDrawList(world, list);
    return list;
  }

  World world;
  SceneObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  SpritePtr square = MakeSprite(4, 4, 4, "square");  // 1 x 1 world unit
  DrawList list;
};

}  // namespace jig::test
