// Settings: the game's configuration as one JSON object, read once at start-up.
// The defaults (assets/settings.json) are merged with the player's override file beside the store:
// objects merge key by key, the override's values win. Values are read by dotted path
// ("ads.sdkKey") with a default for anything absent or of the wrong type. Keys and secrets never
// reach the log: Describe() prints "<hidden>" for every secret path (MarkSecret, or a name ending
// in "key"/"keys" or containing "secret", "token" or "password").
#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace jig {

class Settings {
 public:
  // Documents nested deeper than this are refused as malformed.
  static constexpr int kMaxDepth = 64;
  // Settings are a few hundred bytes; a bigger file is a mistake, not something to parse.
  static constexpr uintmax_t kMaxFileBytes = 1 << 20;

  Settings();

  // Defaults, then the user's file over them. A missing defaults file is logged; a missing user
  // file is normal unless the player named it (userFileNamed: --settings FILE), when it is logged.
  // A malformed file, or a folder in a file's place, is logged (naming it) and contributes nothing.
  static Settings Load(const std::filesystem::path& defaultsFile, const std::filesystem::path& userFile,
                       bool userFileNamed = false);

  // Merges one document over the current values; false (and a warning naming `source`) when the
  // text is not a JSON object.
  bool MergeText(std::string_view text, std::string_view source);
  // As MergeText for a file; a missing file is logged only when `required`, anything else always.
  bool MergeFile(const std::filesystem::path& file, bool required);

  bool Has(std::string_view path) const;
  std::string GetString(std::string_view path, std::string_view defaultValue = "") const;
  int GetInt(std::string_view path, int defaultValue = 0) const;
  float GetFloat(std::string_view path, float defaultValue = 0.0f) const;
  bool GetBool(std::string_view path, bool defaultValue = false) const;

  void MarkSecret(std::string path);
  bool IsSecret(std::string_view path) const;
  // The merged values as one line of JSON, secrets replaced by "<hidden>".
  std::string Describe() const;

  const nlohmann::json& Values() const { return values; }

 private:
  const nlohmann::json* Find(std::string_view path) const;
  void WarnType(std::string_view path, const char* wanted) const;

  nlohmann::json values;
  std::set<std::string, std::less<>> secrets;
};

}  // namespace jig
