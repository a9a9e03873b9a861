/*
 * Keeps the transport in a core shared with the requests, so that polling here advances them and
 * their own bookkeeping supplies the count.
 */
#include "engine/io/web_request_pool.h"

#include "engine/io/web_request_pool_core.h"
#include "engine/io/web_transport.h"
#ifndef __EMSCRIPTEN__
#include "engine/io/curl_web_transport.h"
#endif

namespace jig {

#ifndef __EMSCRIPTEN__
WebRequestPool::WebRequestPool() : WebRequestPool(MakeCurlWebTransport()) {}
#endif

WebRequestPool::WebRequestPool(std::unique_ptr<WebTransport> transport) : core(std::make_shared<Core>()) {
  core->transport = std::move(transport);
}

WebRequestPool::~WebRequestPool() = default;

int WebRequestPool::Poll() {
  core->transport->Poll();
  // Read after the transport's poll, so requests that ended during it are already off the count.
  return core->active;
}

int WebRequestPool::ActiveCount() const { return core->active; }

}  // namespace jig
