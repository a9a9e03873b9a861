/*
 * Bridges C++ and the page's JavaScript. Calls to the page go through small JS functions that do
 * nothing while the jigswap object or the wanted callback is missing; strings are copied during
 * the call, so c_str() need not outlive it.
 */
#include "platform/web/web_page.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

namespace jig::web_page {
namespace {

// clang-format off
EM_JS(char*, PageQuery, (), {
  return stringToNewUTF8(location.search || "");
});

EM_JS(void, TellPageStarted, (int drawn), {
  if (typeof jigswap !== "undefined" && jigswap._started) jigswap._started(drawn !== 0);
});

EM_JS(void, TellPageFailed, (const char* error), {
  if (typeof jigswap !== "undefined" && jigswap._failed) jigswap._failed(UTF8ToString(error));
});

EM_JS(void, AnswerPage, (int id, const char* json), {
  if (typeof jigswap !== "undefined" && jigswap._answer) jigswap._answer(id, UTF8ToString(json));
});
// clang-format on

}  // namespace

std::string Query() {
  // stringToNewUTF8 allocates with malloc, so the C++ side owns the text and frees it once the
  // std::string is made.
  const std::unique_ptr<char, decltype(&std::free)> query(PageQuery(), &std::free);
  return query ? query.get() : "";
}

void Started(bool drawn) { TellPageStarted(drawn ? 1 : 0); }
void Failed(const std::string& error) { TellPageFailed(error.c_str()); }
void Answer(int id, const std::string& json) { AnswerPage(id, json.c_str()); }
double NowMs() { return emscripten_get_now(); }

void RunEveryAnimationFrame(void (*tick)()) {
  // 0: at the display's rate (requestAnimationFrame); no simulated endless loop, main returns.
  emscripten_set_main_loop(tick, 0, false);
}

void StopAnimationFrames() { emscripten_cancel_main_loop(); }

}  // namespace jig::web_page
