// WebRequestPool: the one transport (web_transport.h) that all web requests of a game run on.
// The frame loop calls Poll() once per frame; it moves every transfer on as far as it can without
// blocking and completes the requests that finished. Requests keep the pool's transport alive, so
// a request may outlive the pool object (it simply stops moving). The app owns the game's pool and
// hands it to the world's EngineContext, which polls it; there is no pool of the engine's own.
#pragma once
#include <memory>

namespace jig {

class WebRequest;
class WebTransport;

class WebRequestPool {
 public:
#ifndef __EMSCRIPTEN__
  // On libcurl (the desktop's transport). The web build has no default: its platform gives one.
  WebRequestPool();
#endif
  explicit WebRequestPool(std::unique_ptr<WebTransport> transport);
  ~WebRequestPool();
  WebRequestPool(const WebRequestPool&) = delete;
  WebRequestPool& operator=(const WebRequestPool&) = delete;

  // Non-blocking; returns the number of transfers still running.
  int Poll();
  int ActiveCount() const;

  // Shared with the requests created on this pool (internal).
  struct Core;
  const std::shared_ptr<Core>& GetCore() const { return core; }

 private:
  std::shared_ptr<Core> core;
};

}  // namespace jig
