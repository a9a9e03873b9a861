// WebRequestPool::Core: the curl multi handle and the count of transfers attached to it.
// Internal to the io layer (web_request.cpp and web_request_pool.cpp); the game never sees it.
// Requests hold the core by shared pointer, so the multi handle outlives every easy handle on it.
#pragma once
#include "engine/io/web_request_pool.h"

typedef void CURLM;

namespace jig {

struct WebRequestPool::Core {
  Core();
  ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  CURLM* multi = nullptr;
  int active = 0;
};

}  // namespace jig
