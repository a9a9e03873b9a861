#include "platform/sdl/alsa_messages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/core/log.h"

namespace jig {
namespace {

// alsa/error.h's snd_lib_error_handler_t and snd_lib_error_set_handler, without the headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetHandler = int (*)(AlsaErrorHandler);

void LogAlsaMessage(const char* file, int line, const char* function, int, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  Log::Info(std::string("ALSA lib ") + (file ? file : "?") + ":" + std::to_string(line) + ":(" +
            (function ? function : "?") + ") " + text);
}

}  // namespace

void RouteAlsaMessagesToLog() {
  static const bool routed = [] {
    // Kept loaded for good: the handler must stay set for the library SDL opens later.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return false;
    auto set = reinterpret_cast<AlsaSetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    return set && set(&LogAlsaMessage) == 0;
  }();
  (void)routed;
}

}  // namespace jig
