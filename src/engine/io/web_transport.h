// WebTransport: what carries the game's web requests under WebRequest and WebRequestPool: libcurl's
// multi interface on the desktop (curl_web_transport.h), the browser's fetch on the web. The request
// keeps the rules every transport shares (allowed schemes, the size cap, the error texts); a
// transport only moves bytes.
//
// Threads: everything here runs on the thread that polls the pool (the frame loop). A transport
// calls a sink only from inside Poll(), never from a callback of its own, so a request never
// changes under a frame routine that reads it.
#pragma once
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace jig {

struct WebRequestOptions {
  bool allowFile = false;
  size_t maxBytes = 20u * 1024u * 1024u;
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{60'000};
  int maxRedirects = 5;
};

// How a transfer ended, as the transport saw it.
struct WebTransferEnd {
  enum class Kind {
    kCompleted,  // a response arrived in full (any HTTP status: the request judges it)
    kTooLarge,   // the response was longer than options.maxBytes
    kTimedOut,   // the connect or the total time limit passed
    kFailed,     // anything else: no connection, a bad certificate, a refused redirect...
  };
  Kind kind = Kind::kCompleted;
  std::string message;  // the transport's words for a time-out or a failure
};

// The receiving end of one transfer: the request that started it.
class WebTransferSink {
 public:
  // Body bytes in order, as they arrive. Returning false stops the transfer (the request holds all
  // it may); the transport then ends it with kTooLarge.
  virtual bool OnData(const char* data, size_t size) = 0;
  // Once per transfer, last. The transfer may be destroyed from inside this call.
  virtual void OnEnd(const WebTransferEnd& end) = 0;

 protected:
  ~WebTransferSink() = default;
};

// One transfer in flight. Destroying it stops the transfer; its sink hears nothing more after that.
class WebTransfer {
 public:
  virtual ~WebTransfer() = default;
  // The final HTTP status so far (0 before a response, and for file:// addresses).
  virtual int Status() const = 0;
};

class WebTransport {
 public:
  virtual ~WebTransport() = default;
  // The scheme of `url` lower-cased, as this transport reads addresses; empty with `problem` set
  // when the address does not parse.
  virtual std::string SchemeOf(const std::string& url, std::string& problem) const = 0;
  // Starts fetching `url` (its scheme already allowed by the request) into `sink`, within
  // `options`' limits; redirects may only lead to http or https. Null with `problem` set when it
  // cannot start.
  virtual std::unique_ptr<WebTransfer> Start(const std::string& url, const WebRequestOptions& options,
                                             WebTransferSink& sink, std::string& problem) = 0;
  // Moves every transfer on as far as it can without blocking and delivers to the sinks.
  virtual void Poll() = 0;
};

}  // namespace jig
