// WebRequestPool::Core: the pool's transport and the count of transfers running on it.
// Internal to the io layer (web_request.cpp and web_request_pool.cpp); the game never sees it.
// Requests hold the core by shared pointer, so the transport outlives every transfer on it.
#pragma once
#include <memory>

#include "engine/io/web_request_pool.h"
#include "engine/io/web_transport.h"

namespace jig {

struct WebRequestPool::Core {
  std::unique_ptr<WebTransport> transport;
  int active = 0;
};

}  // namespace jig
