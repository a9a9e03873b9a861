// FetchWebTransport: the game's web requests over the browser's fetch. The page's promises fill a
// buffer per transfer; Poll() hands what arrived to the sinks on the frame loop, so a request only
// changes between frames. The limits are the desktop's: the size cap (refused from Content-Length
// up front, else as the body passes it), the connect time (until the response's headers) and the
// total time. Only http and https: the browser follows redirects to those alone.
#pragma once
#include <memory>
#include <vector>

#include "engine/io/web_transport.h"

namespace jig {

class FetchWebTransport final : public WebTransport {
 public:
  FetchWebTransport() = default;
  ~FetchWebTransport() override;

  std::string SchemeOf(const std::string& url, std::string& problem) const override;
  std::unique_ptr<WebTransfer> Start(const std::string& url, const WebRequestOptions& options,
                                     WebTransferSink& sink, std::string& problem) override;
  void Poll() override;

  class Transfer;

 private:
  friend class Transfer;
  std::vector<Transfer*> running;
};

}  // namespace jig
