// WebRequest: one HTTP(S) GET running on a WebRequestPool, read when IsDone().
// Frame routines `co_await` a request (anything with a cheap `bool IsDone() const`); afterwards
// Error() is empty on success or says what went wrong in words ("HTTP 404 Not Found", "aborted",
// "response larger than 20 MB", a timeout or the transport's failure). Only http and https are
// allowed, plus file:// when the options say so (for lists the game itself points at a local file).
// The bytes travel on the pool's WebTransport; the rules above are the request's own, whatever
// carries them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/io/web_request_pool.h"
#include "engine/io/web_transport.h"

namespace jig {

class WebRequest : private WebTransferSink {
 public:
  // In a running game, EngineContext::Request(url) starts one on the pool the frame loop polls.
  static std::shared_ptr<WebRequest> Get(WebRequestPool& pool, std::string url, const WebRequestOptions& options = {});
  // A request that is already done with `error` (nothing to send it on).
  static std::shared_ptr<WebRequest> Failed(std::string url, std::string error);

  ~WebRequest();  // stops a transfer still running
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  bool IsDone() const { return done; }
  const std::string& Error() const { return error; }
  // The final HTTP status (0 before a response, and for file:// addresses).
  int Status() const { return status; }
  size_t BytesReceived() const { return body.size(); }
  const std::string& Text() const { return body; }
  std::span<const uint8_t> Bytes() const { return {reinterpret_cast<const uint8_t*>(body.data()), body.size()}; }
  const std::string& Url() const { return url; }

  // Stops the transfer; the request is then done with the error "aborted", and whatever had
  // arrived stays readable. Does nothing once the request is done.
  void Abort();

 private:
  struct Token {};

 public:
  WebRequest(Token, std::string url, const WebRequestOptions& options);

 private:
  bool OnData(const char* data, size_t size) override;
  void OnEnd(const WebTransferEnd& end) override;
  void Start(const std::shared_ptr<WebRequestPool::Core>& core);
  void Fail(std::string text);
  void Detach();
  void ReadStatus();

  std::string url;
  WebRequestOptions options;
  std::shared_ptr<WebRequestPool::Core> core;
  std::unique_ptr<WebTransfer> transfer;
  bool done = false;
  bool overCap = false;
  int status = 0;
  std::string error;
  std::string body;
};

}  // namespace jig
