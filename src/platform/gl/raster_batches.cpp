#include "platform/gl/raster_batches.h"

#include <algorithm>
#include <cstring>

namespace jig {

bool IsSoftwareRenderer() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
}

RasterBatches::~RasterBatches() = default;  // the fence goes with its context (Release while current)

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

// Waits for the batch before this one, then flushes this one: the renderer bins the next batch while
// it rasterises this one, and never holds more than the two.
void RasterBatches::HandOver() {
  if (previousBatch) {
    glClientWaitSync(previousBatch, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    glDeleteSync(previousBatch);
  }
  previousBatch = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  indicesInBatch = 0;
  ++handovers;
}

void RasterBatches::Release() {
  if (previousBatch) glDeleteSync(previousBatch);
  previousBatch = nullptr;
}

}  // namespace jig
