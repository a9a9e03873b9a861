#include "engine/run/engine_context.h"

#include "engine/io/web_request_pool.h"

namespace jig {

void EngineContext::EarlyUpdate() {
  // Requests make progress once per frame, before routines waiting on them are resumed.
  if (web) web->Poll();
}

}  // namespace jig
