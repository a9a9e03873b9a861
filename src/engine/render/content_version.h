// NextContentVersion: versions for textures and meshes, unique in the process. A texture made where
// a freed one lived gets a version the old one never had, so "same address, same version" always
// means "same pixels" to the caches and to the frame's fingerprint.
#pragma once
#include <atomic>
#include <cstdint>

namespace jig {

inline uint64_t NextContentVersion() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace jig
