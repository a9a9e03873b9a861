/*
 * Takes one request from its address to a settled result. Start checks the scheme and launches a
 * transfer with the request itself as the sink; bytes then collect in the body until the transport
 * reports the end, the caller aborts or the request is destroyed. A running transfer is counted in
 * the core shared with the pool, and Detach drops the transfer and its count together. The status
 * has to be copied out before that, because it is read from the transfer.
 */
#include "engine/io/web_request.h"

#include <algorithm>
#include <memory>

#include "engine/io/web_request_pool_core.h"

namespace jig {
namespace {

// Picks the largest unit that divides the size evenly, so the text is exact: 20971520 gives "20
// MB", 1572864 gives "1536 KB" and 1500 gives "1500 bytes".
std::string SizeText(size_t bytes) {
  constexpr size_t kMb = 1024u * 1024u;
  if (bytes >= kMb && bytes % kMb == 0) return std::to_string(bytes / kMb) + " MB";
  if (bytes >= 1024u && bytes % 1024u == 0) return std::to_string(bytes / 1024u) + " KB";
  return std::to_string(bytes) + " bytes";
}

// Null for a status not listed; OnEnd then prints the number alone, as in "HTTP 499".
const char* ReasonPhrase(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 402:
      return "Payment Required";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 406:
      return "Not Acceptable";
    case 407:
      return "Proxy Authentication Required";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    case 411:
      return "Length Required";
    case 412:
      return "Precondition Failed";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    case 415:
      return "Unsupported Media Type";
    case 416:
      return "Range Not Satisfiable";
    case 417:
      return "Expectation Failed";
    case 418:
      return "I'm a teapot";
    case 421:
      return "Misdirected Request";
    case 422:
      return "Unprocessable Content";
    case 425:
      return "Too Early";
    case 426:
      return "Upgrade Required";
    case 428:
      return "Precondition Required";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 451:
      return "Unavailable For Legal Reasons";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    case 505:
      return "HTTP Version Not Supported";
    case 507:
      return "Insufficient Storage";
    case 511:
      return "Network Authentication Required";
    default:
      return nullptr;
  }
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(WebRequestPool& pool, std::string url, const WebRequestOptions& options) {
  auto request = std::make_shared<WebRequest>(Token{}, std::move(url), options);
  // A refused address or failed start is settled inside this call, so the returned request may
  // already be done.
  request->Start(pool.GetCore());
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Failed(std::string url, std::string text) {
  auto request = std::make_shared<WebRequest>(Token{}, std::move(url), WebRequestOptions{});
  request->Fail(std::move(text));
  return request;
}

WebRequest::WebRequest(Token, std::string u, const WebRequestOptions& o) : url(std::move(u)), options(o) {}

WebRequest::~WebRequest() { Detach(); }

void WebRequest::Start(const std::shared_ptr<WebRequestPool::Core>& poolCore) {
  std::string problem;
  const std::string scheme = poolCore->transport->SchemeOf(url, problem);
  if (scheme.empty()) return Fail("invalid address: " + problem);
  const bool allowed = scheme == "http" || scheme == "https" || (scheme == "file" && options.allowFile);
  if (!allowed) return Fail("scheme \"" + scheme + "\" is not allowed");
  transfer = poolCore->transport->Start(url, options, *this, problem);
  // The core and its count are touched only once a transfer exists, so a failed start leaves
  // Detach nothing to undo.
  if (!transfer) return Fail(problem);
  core = poolCore;
  ++core->active;
}

bool WebRequest::OnData(const char* data, size_t n) {
  // The min keeps the unsigned subtraction from wrapping. With a cap of 10 and 8 bytes held, room
  // is 2: a chunk of 2 is accepted, a chunk of 5 adds its first 2 bytes and stops the transfer.
  const size_t room = options.maxBytes - std::min(options.maxBytes, body.size());
  if (n > room) {
    // Keep what fits so the caller can still see how far it got; refusing the rest stops the transfer.
    body.append(data, room);
    // Remembered so that OnEnd reports the size error whatever kind the transport ends with.
    overCap = true;
    return false;
  }
  body.append(data, n);
  return true;
}

void WebRequest::ReadStatus() {
  if (transfer) status = transfer->Status();
}

void WebRequest::Detach() {
  // Makes repeated calls harmless, so each started transfer is uncounted once; it also covers
  // requests that never got a core.
  if (!transfer) return;
  transfer.reset();
  --core->active;
}

void WebRequest::Fail(std::string text) {
  done = true;
  error = std::move(text);
}

void WebRequest::OnEnd(const WebTransferEnd& end) {
  // The first outcome stands: a late end can't replace an earlier error.
  if (done) return;
  ReadStatus();
  Detach();
  done = true;
  // The cap is judged before the status, so a 404 with an oversized body reads as too large. A
  // completed transfer with a status below 400, including 0 for a file, leaves the error empty.
  if (overCap || end.kind == WebTransferEnd::Kind::kTooLarge) {
    error = "response larger than " + SizeText(options.maxBytes);
  } else if (end.kind == WebTransferEnd::Kind::kTimedOut) {
    error = "timed out: " + end.message;
  } else if (end.kind == WebTransferEnd::Kind::kFailed) {
    error = end.message;
  } else if (status >= 400) {
    const char* reason = ReasonPhrase(status);
    error = "HTTP " + std::to_string(status) + (reason != nullptr ? std::string(" ") + reason : std::string());
  }
}

void WebRequest::Abort() {
  if (done) return;
  ReadStatus();
  Detach();
  done = true;
  error = "aborted";
}

}  // namespace jig
