#include "engine/io/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/io/web_request_pool_core.h"

namespace jig {
namespace {

std::string SizeText(size_t bytes) {
  constexpr size_t kMb = 1024u * 1024u;
  if (bytes >= kMb && bytes % kMb == 0) return std::to_string(bytes / kMb) + " MB";
  if (bytes >= 1024u && bytes % 1024u == 0) return std::to_string(bytes / 1024u) + " KB";
  return std::to_string(bytes) + " bytes";
}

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

struct UrlFree {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// The scheme as curl itself reads the address, lower-cased; empty with `problem` set when the
// address does not parse.
std::string SchemeOf(const std::string& url, std::string& problem) {
  std::unique_ptr<CURLU, UrlFree> parsed(curl_url());
  if (!parsed) {
    problem = "out of memory";
    return {};
  }
  const CURLUcode rc = curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (rc != CURLUE_OK) {
    problem = curl_url_strerror(rc);
    return {};
  }
  char* scheme = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || scheme == nullptr) {
    problem = "no scheme";
    return {};
  }
  std::string out(scheme);
  curl_free(scheme);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(WebRequestPool& pool, std::string url, const WebRequestOptions& options) {
  auto request = std::make_shared<WebRequest>(Token{}, std::move(url), options);
  request->Start(pool.GetCore());
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Failed(std::string url, std::string text) {
  auto request = std::make_shared<WebRequest>(Token{}, std::move(url), WebRequestOptions{});
  request->Fail(std::move(text));
  return request;
}

WebRequest::WebRequest(Token, std::string u, const WebRequestOptions& o) : url(std::move(u)), options(o) {}

WebRequest::~WebRequest() {
  Detach();
  if (easy != nullptr) curl_easy_cleanup(easy);
}

void WebRequest::Start(const std::shared_ptr<WebRequestPool::Core>& poolCore) {
  std::string problem;
  const std::string scheme = SchemeOf(url, problem);
  if (scheme.empty()) return Fail("invalid address: " + problem);
  const bool allowed = scheme == "http" || scheme == "https" || (scheme == "file" && options.allowFile);
  if (!allowed) return Fail("scheme \"" + scheme + "\" is not allowed");
  if (poolCore->multi == nullptr) return Fail("web requests are unavailable");

  easy = curl_easy_init();
  if (easy == nullptr) return Fail("web requests are unavailable");
  // Redirects never lead to file://, even where the first address may be a file.
  const char* protocols = options.allowFile ? "http,https,file" : "http,https";
  const bool configured =
      curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_PRIVATE, this) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnData) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects)) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count())) ==
          CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count())) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes)) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_USERAGENT, "Jigswap") == CURLE_OK;
  if (!configured) return Fail("the request could not be set up");
  if (curl_multi_add_handle(poolCore->multi, easy) != CURLM_OK) return Fail("the request could not be started");
  core = poolCore;
  attached = true;
  ++core->active;
}

size_t WebRequest::OnData(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<WebRequest*>(self);
  const size_t n = size * count;
  const size_t room = request->options.maxBytes - std::min(request->options.maxBytes, request->body.size());
  if (n > room) {
    // Keep what fits so the caller can still see how far it got; a short count stops curl.
    request->body.append(data, room);
    request->overCap = true;
    return 0;
  }
  request->body.append(data, n);
  return n;
}

void WebRequest::ReadStatus() {
  long code = 0;
  if (easy != nullptr && curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK) {
    status = static_cast<int>(code);
  }
}

void WebRequest::Detach() {
  if (!attached) return;
  curl_multi_remove_handle(core->multi, easy);
  attached = false;
  --core->active;
}

void WebRequest::Fail(std::string text) {
  done = true;
  error = std::move(text);
}

void WebRequest::Finish(int curlCode) {
  if (done) return;
  ReadStatus();
  Detach();
  done = true;
  const auto code = static_cast<CURLcode>(curlCode);
  if (overCap || code == CURLE_FILESIZE_EXCEEDED) {
    error = "response larger than " + SizeText(options.maxBytes);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    error = std::string("timed out: ") + (curlError[0] != '\0' ? curlError : curl_easy_strerror(code));
  } else if (code != CURLE_OK) {
    error = curlError[0] != '\0' ? curlError : curl_easy_strerror(code);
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
