// NullBackend: the headless drawing backend. It draws nothing but keeps the last frame's draw list,
// so tests and the driver can check what would have been drawn, in which order and with which masks.
// Its screen is the reference 1080 x 1920 portrait surface.
#pragma once
#include "engine/render/render_backend.h"

namespace jig {

class NullBackend final : public RenderBackend {
 public:
  explicit NullBackend(Vec2i size = {1080, 1920}) : size(size) {}
  const char* Name() const override { return "null"; }
  Vec2i ScreenSize() const override { return size; }
  void Execute(const DrawList& list) override {
    last = list;
    ++framesExecuted;
  }
  const DrawList& LastList() const { return last; }
  int FramesExecuted() const { return framesExecuted; }

 private:
  Vec2i size;
  DrawList last;
  int framesExecuted = 0;
};

}  // namespace jig
