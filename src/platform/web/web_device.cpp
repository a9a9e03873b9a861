/*
 * Answers the game's questions about its system by asking the browser through small JavaScript
 * functions, and builds its folder paths from the fixed persistent root. The `jigswap` page object
 * is optional: without it messages are dropped and no other tab is reported.
 */
#include "platform/web/web_device.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

namespace jig {
namespace {

// clang-format off
EM_JS(char*, BrowserLanguage, (), {
  const asked = new URLSearchParams(location.search).get("lang");
  const language = asked || (navigator.languages && navigator.languages[0]) || navigator.language || "";
  return stringToNewUTF8(language);
});

// Only an explicit false means offline; a browser that does not say counts as online.
EM_JS(int, BrowserOnline, (), {
  return navigator.onLine === false ? 0 : 1;
});

EM_JS(int, OpenInAnotherTab, (), {
  return (typeof jigswap !== "undefined" && jigswap.openElsewhere) ? 1 : 0;
});

EM_JS(void, ShowPageMessage, (const char* title, const char* message), {
  const text = UTF8ToString(title) + ": " + UTF8ToString(message);
  if (typeof jigswap !== "undefined" && jigswap.showMessage) jigswap.showMessage(text);
});
// clang-format on

}  // namespace

// These four only build paths; nothing is created on disk here.
std::filesystem::path WebDevice::DataFolder() const { return std::filesystem::path(kPersistentRoot) / "data"; }
std::filesystem::path WebDevice::ConfigFolder() const { return std::filesystem::path(kPersistentRoot) / "config"; }
std::filesystem::path WebDevice::CacheFolder() const { return std::filesystem::path(kPersistentRoot) / "cache"; }
std::filesystem::path WebDevice::PicturesFolder() const { return std::filesystem::path(kPersistentRoot) / "photos"; }

Language WebDevice::SystemLanguage() const {
  // BrowserLanguage returns allocated memory, so the pointer frees it once the language has been
  // read. A null result is treated as an empty locale.
  const std::unique_ptr<char, decltype(&std::free)> locale(BrowserLanguage(), &std::free);
  return LanguageFromLocale(locale ? locale.get() : "");  // "de-AT" reads as "de_AT" does
}

NetworkReachability WebDevice::DetectReachability() const {
  // The browser tells online from offline only; whether it is a phone's data it does not say everywhere.
  return BrowserOnline() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

// One fixed candidate, as the game's files have a single place here.
std::vector<AssetsCandidate> WebDevice::AssetsFolderCandidates() const { return {{kAssetsFolder, true}}; }

void WebDevice::ShowErrorMessage(const std::string& title, const std::string& message) {
  ShowPageMessage(title.c_str(), message.c_str());
}

bool WebDevice::DataFolderInUseElsewhere() const { return OpenInAnotherTab() != 0; }

}  // namespace jig
