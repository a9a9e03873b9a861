#include "engine/run/engine_context.h"

#include "engine/io/web_request_pool.h"

namespace jig {

void EngineContext::EarlyUpdate() {
  // Requests make progress once per frame, before routines waiting on them are resumed.
  if (web) web->Poll();
}

std::shared_ptr<WebRequest> EngineContext::Request(std::string url, const WebRequestOptions& options) const {
  if (!web) return WebRequest::Failed(std::move(url), "web requests are unavailable in this run");
  return WebRequest::Get(*web, std::move(url), options);
}

}  // namespace jig
