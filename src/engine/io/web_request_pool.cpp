#include "engine/io/web_request_pool.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/log.h"
#include "engine/io/web_request.h"
#include "engine/io/web_request_pool_core.h"

namespace jig {

WebRequestPool::Core::Core() {
  static std::once_flag once;
  std::call_once(once, [] {
    const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK) Log::Error(std::string("Web requests could not start: ") + curl_easy_strerror(rc));
  });
  multi = curl_multi_init();
  if (multi == nullptr) Log::Error("Web requests could not start: no transfer pool");
}

WebRequestPool::Core::~Core() {
  if (multi != nullptr) curl_multi_cleanup(multi);
}

WebRequestPool::WebRequestPool() : core(std::make_shared<Core>()) {}
WebRequestPool::~WebRequestPool() = default;

int WebRequestPool::Poll() {
  if (core->multi == nullptr) return 0;
  int running = 0;
  const CURLMcode rc = curl_multi_perform(core->multi, &running);
  if (rc != CURLM_OK) Log::Error(std::string("Web requests: ") + curl_multi_strerror(rc));
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(core->multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    // Copy what we need first: removing the handle (in Finish) invalidates the message.
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;
    char* owner = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
    if (owner != nullptr) reinterpret_cast<WebRequest*>(owner)->Finish(result);
  }
  return core->active;
}

int WebRequestPool::ActiveCount() const { return core->active; }

}  // namespace jig
