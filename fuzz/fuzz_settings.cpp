// Fuzz target: a settings document from any text, merged over defaults like a player's override
// file; then the getters and the log description run over whatever came out. Secrets of the
// defaults must never show in the description.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/io/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    jig::Log::SetEcho(false);
    return true;
  }();
  (void)quiet;
  jig::Settings settings;
  settings.MergeText(R"({"ads": {"sdkKey": "SECRET-sdk-value", "unit": "abc"}, "window": {"width": 540}})", "defaults");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  settings.MergeText(text, "fuzz");
  for (const char* path : {"ads.sdkKey", "ads.unit", "window.width", "window", "", ".", "a.b.c", "ads..x"}) {
    (void)settings.GetString(path, "d");
    (void)settings.GetInt(path, 1);
    (void)settings.GetFloat(path, 1.0f);
    (void)settings.GetBool(path, true);
    (void)settings.Has(path);
  }
  const std::string shown = settings.Describe();
  if (settings.GetString("ads.sdkKey") == "SECRET-sdk-value" && shown.find("SECRET-sdk-value") != std::string::npos &&
      text.find("SECRET-sdk-value") == std::string_view::npos) {
    std::abort();
  }
  return 0;
}
