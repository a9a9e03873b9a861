#include "platform/gl/raster_batches.h"

#include <algorithm>
#include <cstring>

namespace jig {

bool IsSoftwareRenderer() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
}

RasterBatches::~RasterBatches() = default;  // the fences go with their context (Release while current)

void RasterBatches::Configure(bool enabled, uint32_t trianglesPerBatch) {
#ifdef __EMSCRIPTEN__
  enabled = false;  // WebGL cannot wait on a fence, and the browser queues the commands itself
#endif
  indicesPerBatch = enabled ? trianglesPerBatch * 3 : 0;
}

void RasterBatches::BeginFrame() {
  indicesInBatch = 0;
  handovers = 0;
}

void RasterBatches::DrawTriangles(uint32_t firstIndex, uint32_t indexCount) {
  while (indexCount > 0) {
    const uint32_t count = indicesPerBatch ? std::min(indexCount, indicesPerBatch - indicesInBatch) : indexCount;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t)));
    firstIndex += count;
    indexCount -= count;
    indicesInBatch += count;
    if (indicesPerBatch && indicesInBatch >= indicesPerBatch) HandOver();
  }
}

// Waits until fewer than kBatchesAhead earlier batches are still undrawn, then flushes this one: the
// renderer bins the next batch while it rasterises the earlier ones. Waiting on the batch just before
// would leave the binning thread idle whenever the rasteriser's threads are slow to finish one.
void RasterBatches::HandOver() {
  if (queued.size() == kBatchesAhead) {
    glClientWaitSync(queued.front(), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    glDeleteSync(queued.front());
    queued.pop_front();
  }
  queued.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  glFlush();
  indicesInBatch = 0;
  ++handovers;
}

void RasterBatches::Release() {
  for (GLsync fence : queued) glDeleteSync(fence);
  queued.clear();
}

}  // namespace jig
