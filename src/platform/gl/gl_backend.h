// GlBackend: draws the engine's DrawList with OpenGL ES 3.0 into a Screen (a window, its off-screen pbuffer or a canvas).
// Create it after the window with GlBackend::Create(window), destroy it before the window. Quads are batched
// into one vertex buffer per frame, sprite masks use the stencil, ReadPixels() gives the last frame.
// Textures and meshes upload on first use and on Version() changes; their gpu slots hold registry handles
// (not GL names), and GL copies of textures no longer drawn are freed after evictAfterFrames.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_backend.h"

namespace jig {

class Screen;

// Where frames are drawn.
enum class FrameTarget {
  Auto,         // Framebuffer in a window (so ReadPixels works after Present), Window off screen
  Window,       // straight into the window's framebuffer (needs 8 stencil bits)
  Framebuffer,  // into a framebuffer object of our own, copied to the window by Present()
};

struct GlBackendOptions {
  FrameTarget target = FrameTarget::Auto;
  // GL textures that no frame has drawn for this many frames are freed; the texture is uploaded again
  // if it is ever drawn again. This is what reclaims the GPU copies of textures the game has dropped.
  int evictAfterFrames = 1800;
  // With Framebuffer off screen, false skips Present's copy into the window surface nobody sees
  // (a recording reads the framebuffer object itself).
  bool copyToOffscreenWindow = true;
  // While the GL copies of all textures take more than this, those not drawn in the latest frame
  // are freed, least recently drawn first: pictures of levels long gone do not pile up on the GPU.
  // 0: no budget.
  size_t textureBudgetBytes = size_t{256} << 20;
  // On a software renderer mesh triangles go to the rasteriser this many at a time (see
  // RasterBatches): the frame's setup data in flight stays at three batches, not the whole frame.
  // Smaller batches hold less but cost frame time (each is a flush and a wait). 0: one per frame.
  uint32_t softwareRasterBatchTriangles = 16384;
};

class GlBackend;

struct GlBackendResult {
  std::unique_ptr<GlBackend> backend;
  std::string error;
  bool Ok() const { return backend != nullptr; }
};

class GlBackend final : public RenderBackend {
  struct Token {
    explicit Token() = default;
  };

 public:
  // Needs the window's context to be current (it is after the screen is made).
  static GlBackendResult Create(Screen& window, GlBackendOptions options = {});
  GlBackend(Token, Screen& window, GlBackendOptions options);
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  const char* Name() const override { return "gl"; }
  Vec2i ScreenSize() const override;
  void Execute(const DrawList& list) override;
  void Present() override;
  // The last executed frame, row 0 at the top; valid after Present() too.
  Texture ReadPixels() override;
  bool CanReadPixels() const override { return true; }
  bool ReadPixelsBottomUp(std::vector<Rgba8>& bottomUp, Vec2i& size) override;

  // What the last Execute did, for benchmarks and tests.
  struct FrameStats {
    int drawCalls = 0;
    int quads = 0;
    int opaqueQuads = 0;  // drawn without blending
    int stencilPasses = 0;
    int textureUploads = 0;
    int meshUploads = 0;    // meshes read anew (first use or a changed version)
    int meshDrawCalls = 0;  // draw calls of mesh runs (consecutive meshes sharing texture and state)
    int meshTriangles = 0;  // triangles of the meshes drawn, at the levels of detail chosen
    int meshBatches = 0;    // full batches of mesh triangles handed to a software rasteriser early
  };
  const FrameStats& LastFrameStats() const;
  size_t ResidentTextureCount() const;
  bool DrawsToFramebufferObject() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace jig
