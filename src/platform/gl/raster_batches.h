// RasterBatches: hands a frame's mesh triangles to the GL in batches, with at most two flushed batches
// not yet drawn while the next one is binned. A tiling software renderer (Mesa's llvmpipe) bins everything it
// is given until a flush and only then rasterises it; a whole frame of the largest jigsaw held that
// way is tens of megabytes of triangle setup data. A GPU, or a browser, gets no batches.
//   RasterBatches batches;  batches.Configure(IsSoftwareRenderer(), 16384);
//   per frame: batches.BeginFrame();  batches.DrawTriangles(firstIndex, indexCount);  ...
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstddef>
#include <cstdint>
#include <deque>

namespace jig {

// True when the current context's renderer is a CPU rasteriser (llvmpipe, softpipe).
bool IsSoftwareRenderer();

class RasterBatches {
 public:
  RasterBatches() = default;
  RasterBatches(const RasterBatches&) = delete;
  RasterBatches& operator=(const RasterBatches&) = delete;
  ~RasterBatches();

  // `trianglesPerBatch` applies only when `enabled`; 0 leaves the frame in one batch.
  void Configure(bool enabled, uint32_t trianglesPerBatch);
  void BeginFrame();
  // glDrawElements of GL_TRIANGLES over the bound vertex array's 32-bit indices, split at batch ends.
  void DrawTriangles(uint32_t firstIndex, uint32_t indexCount);
  // Batches handed over this frame (each split at a batch end counts one).
  int Handovers() const { return handovers; }
  // Deletes the pending fences; needs the context current.
  void Release();

 private:
  void HandOver();

  static constexpr size_t kBatchesAhead = 2;

  uint32_t indicesPerBatch = 0;  // 0: no batches
  uint32_t indicesInBatch = 0;
  std::deque<GLsync> queued;  // the fences of the batches flushed and perhaps not yet rasterised
  int handovers = 0;
};

}  // namespace jig
