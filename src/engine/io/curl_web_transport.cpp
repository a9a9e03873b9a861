/*
 * Runs web transfers over one curl multi handle that moves only when Poll is called. Start
 * configures an easy handle and attaches it; Poll then advances the attached transfers without
 * waiting, hands body bytes to their sinks, and passes each finished message to its transfer's
 * End. The way back from curl's message to the transfer is the private pointer stored on the easy
 * handle. Sinks are called from inside Poll, on the thread that calls it.
 */
#include "engine/io/curl_web_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/log.h"

namespace jig {
namespace {

struct UrlFree {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

class CurlTransfer final : public WebTransfer {
 public:
  CurlTransfer(CURLM* multi, WebTransferSink& sink) : multi(multi), sink(sink) {}
  // The easy handle has to leave the multi handle before it is freed. A transfer whose setup
  // failed was never attached and only frees its handle.
  ~CurlTransfer() override {
    if (attached) curl_multi_remove_handle(multi, easy);
    if (easy != nullptr) curl_easy_cleanup(easy);
  }
  // curl keeps this object's address for the write callback and the private pointer, and the
  // address of its error buffer, so the object must stay where it was built.
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // On failure problem says why, and the destructor releases whatever had been created by then.
  bool Start(const std::string& url, const WebRequestOptions& options, std::string& problem) {
    easy = curl_easy_init();
    if (easy == nullptr) {
      problem = "web requests are unavailable";
      return false;
    }
    // Redirects never lead to file://, even where the first address may be a file.
    const char* protocols = options.allowFile ? "http,https,file" : "http,https";
    // The chain stops at the first option curl rejects, so a request never runs without, say, its
    // certificate checks or time limits.
    const bool configured =
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnData) == CURLE_OK &&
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
    if (!configured) {
      problem = "the request could not be set up";
      return false;
    }
    // Attaching only registers the transfer; its data moves in later calls to Poll.
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
      problem = "the request could not be started";
      return false;
    }
    attached = true;
    return true;
  }

  int Status() const override {
    long code = 0;
    if (easy != nullptr && curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK) {
      return static_cast<int>(code);
    }
    return 0;
  }

  // From the multi handle's finished message; the sink may destroy this transfer.
  void End(CURLcode code) {
    WebTransferEnd end;
    // Tested first because curl reports a refused write as a write error, which would otherwise
    // end up as kFailed.
    if (refused || code == CURLE_FILESIZE_EXCEEDED) {
      end.kind = WebTransferEnd::Kind::kTooLarge;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      end.kind = WebTransferEnd::Kind::kTimedOut;
      // curl does not fill the buffer for every error, so an empty one falls back to the general
      // text for the code.
      end.message = curlError[0] != '\0' ? curlError : curl_easy_strerror(code);
    } else if (code != CURLE_OK) {
      end.kind = WebTransferEnd::Kind::kFailed;
      end.message = curlError[0] != '\0' ? curlError : curl_easy_strerror(code);
    }
    // Must stay the last statement, as no member may be touched once the sink has destroyed this
    // object. An HTTP error such as 404 still arrives as CURLE_OK and keeps the default kind;
    // Status() tells it apart.
    sink.OnEnd(end);
  }

 private:
  // curl calls this from within curl_multi_perform. The data is not null-terminated, so the length
  // has to travel with it.
  static size_t OnData(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    const size_t n = size * count;
    if (transfer->sink.OnData(data, n)) return n;
    transfer->refused = true;
    return 0;  // a short count stops curl
  }

  CURLM* multi;
  WebTransferSink& sink;
  CURL* easy = nullptr;
  bool attached = false;
  bool refused = false;
  char curlError[CURL_ERROR_SIZE] = {};
};

class CurlWebTransport final : public WebTransport {
 public:
  CurlWebTransport() {
    static std::once_flag once;
    // curl's global setup is per process, so several transports share one initialisation.
    std::call_once(once, [] {
      const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
      if (rc != CURLE_OK) Log::Error(std::string("Web requests could not start: ") + curl_easy_strerror(rc));
    });
    multi = curl_multi_init();
    if (multi == nullptr) Log::Error("Web requests could not start: no transfer pool");
  }
  // Transfers keep a copy of this pointer and use it in their destructors, so they must be
  // destroyed before the transport.
  ~CurlWebTransport() override {
    if (multi != nullptr) curl_multi_cleanup(multi);
  }
  CurlWebTransport(const CurlWebTransport&) = delete;
  CurlWebTransport& operator=(const CurlWebTransport&) = delete;

  // The scheme as curl itself reads the address.
  std::string SchemeOf(const std::string& url, std::string& problem) const override {
    std::unique_ptr<CURLU, UrlFree> parsed(curl_url());
    if (!parsed) {
      problem = "out of memory";
      return {};
    }
    // The flag lets schemes curl cannot transfer parse too, so the caller learns the name instead
    // of getting an error. An address without a scheme fails here.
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
    // The text belongs to curl and must go back through curl_free, so it is copied first.
    std::string out(scheme);
    curl_free(scheme);
    // Lower case lets callers compare directly: "HTTPS" comes out as "https".
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
  }

  // The sink is kept by reference and must outlive the transfer. Destroying the returned object
  // cancels a transfer still under way.
  std::unique_ptr<WebTransfer> Start(const std::string& url, const WebRequestOptions& options,
                                     WebTransferSink& sink, std::string& problem) override {
    if (multi == nullptr) {
      problem = "web requests are unavailable";
      return nullptr;
    }
    auto transfer = std::make_unique<CurlTransfer>(multi, sink);
    if (!transfer->Start(url, options, problem)) return nullptr;
    return transfer;
  }

  void Poll() override {
    if (multi == nullptr) return;
    int running = 0;
    const CURLMcode rc = curl_multi_perform(multi, &running);
    // An error is only logged: transfers that have already finished are still reported below.
    if (rc != CURLM_OK) Log::Error(std::string("Web requests: ") + curl_multi_strerror(rc));
    int queued = 0;
    // Several transfers can finish in one call, so the queue is read until it is empty.
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Copy what we need first: removing the handle (when the transfer goes) invalidates the message.
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      char* owner = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
      // curl hands the private pointer back as char*; it is the CurlTransfer that Start stored.
      if (owner != nullptr) reinterpret_cast<CurlTransfer*>(owner)->End(result);
    }
  }

 private:
  // Null when curl could not create it; Start then fails with a message and Poll does nothing.
  CURLM* multi = nullptr;
};

}  // namespace

std::unique_ptr<WebTransport> MakeCurlWebTransport() { return std::make_unique<CurlWebTransport>(); }

}  // namespace jig
