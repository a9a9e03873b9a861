/*
 * Merges JSON texts into one object and reads typed values out of it by dotted path. Load() sends
 * the defaults and then the user's file through MergeFile(), which checks the file and hands its
 * text to MergeText(); that one parses and checks the text before it touches the stored values, so
 * the later file wins and a refused one changes nothing. The typed getters share Find(): an absent
 * value gives the default silently, one of the wrong type gives it with a warning.
 */
#include "engine/io/settings.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace jig {
namespace {

using nlohmann::json;

// The parts are views into `path`, so its storage must outlive them. Empty parts are kept: "a..b"
// gives "a", "" and "b", and an empty path gives one empty part, so it looks up the key "" and not
// the root.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    parts.push_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// Letter case is ignored: "sdkKey" matches by its ending, while "keyboard" does not.
bool NameLooksSecret(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string_view l = lower;
  return l.ends_with("key") || l.ends_with("keys") || l.find("secret") != std::string_view::npos ||
         l.find("token") != std::string_view::npos || l.find("password") != std::string_view::npos;
}

// Walks the document without recursion so a hostile file cannot exhaust the stack here.
bool WithinDepth(const json& root, int maxDepth) {
  // The root counts as depth 1. Scalars are skipped before the depth test, so with a limit of 64 a
  // number at depth 65 passes and an array there is refused.
  std::vector<std::pair<const json*, int>> pending{{&root, 1}};
  while (!pending.empty()) {
    // Copied, not referenced: pop_back() destroys the element.
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    if (depth > maxDepth) return false;
    for (const json& child : *node) pending.emplace_back(&child, depth + 1);
  }
  return true;
}

// Recurses as deep as `incoming` nests, so the depth must be checked first. Merging
// {"ads":{"b":3}} into {"ads":{"a":1,"b":2}} leaves a=1 and b=3; arrays, scalars and null replace
// the old value whole.
void MergeInto(json& target, const json& incoming) {
  for (auto it = incoming.begin(); it != incoming.end(); ++it) {
    // A new key is inserted as null, which is not an object, so it takes the plain assignment
    // below.
    json& slot = target[it.key()];
    if (slot.is_object() && it.value().is_object()) {
      MergeInto(slot, it.value());
    } else {
      slot = it.value();
    }
  }
}

// Edits `node` in place, so it must be given a copy. A secret object is replaced whole and not
// walked further.
void HideSecrets(json& node, const std::string& path, const Settings& settings) {
  if (!node.is_object()) return;
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string childPath = path.empty() ? it.key() : path + "." + it.key();
    if (settings.IsSecret(childPath)) {
      it.value() = "<hidden>";
    } else {
      HideSecrets(it.value(), childPath, settings);
    }
  }
}

}  // namespace

Settings::Settings() : values(json::object()) {}

Settings Settings::Load(const std::filesystem::path& defaultsFile, const std::filesystem::path& userFile,
                        bool userFileNamed) {
  // The merge results are dropped on purpose of the fall-back: whatever fails, the caller gets a
  // usable object, at worst an empty one.
  Settings settings;
  settings.MergeFile(defaultsFile, true);
  if (!userFile.empty()) settings.MergeFile(userFile, userFileNamed);
  return settings;
}

bool Settings::MergeText(std::string_view text, std::string_view source) {
  json incoming;
  try {
    incoming = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    // Only the position: the parser's own message quotes the text, which may hold a key.
    const auto* parseError = dynamic_cast<const json::parse_error*>(&e);
    // A number too large for a double, such as 1e999, raises out_of_range and not parse_error, so
    // there is no position to give.
    Log::Warning("Settings file " + std::string(source) + " is not valid JSON" +
                 (parseError != nullptr ? " (error at byte " + std::to_string(parseError->byte) + ")" : "") +
                 "; its values are ignored");
    return false;
  }
  if (!incoming.is_object()) {
    Log::Warning("Settings file " + std::string(source) + " does not hold a JSON object; its values are ignored");
    return false;
  }
  if (!WithinDepth(incoming, kMaxDepth)) {
    Log::Warning("Settings file " + std::string(source) + " is nested too deeply; its values are ignored");
    return false;
  }
  MergeInto(values, incoming);
  return true;
}

bool Settings::MergeFile(const std::filesystem::path& file, bool required) {
  std::error_code ec;
  // The error_code form keeps a failed lookup from throwing.
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) {
    if (required) Log::Warning("Settings file " + file.string() + " does not exist; the defaults are used instead");
    return false;
  }
  // A folder or a device where a settings file should be is a mistake worth naming, asked for or not.
  if (!std::filesystem::is_regular_file(status)) {
    Log::Warning("Settings file " + file.string() + " is not a file; the defaults are used instead");
    return false;
  }
  // When the size cannot be told, reading goes ahead. A file of exactly kMaxFileBytes still
  // passes.
  if (const auto size = std::filesystem::file_size(file, ec); !ec && size > kMaxFileBytes) {
    Log::Warning("Settings file " + file.string() + " is larger than " + std::to_string(kMaxFileBytes) +
                 " bytes, far more than settings need; its values are ignored");
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A failed open shows here too, as the constructor sets the failbit. An empty file gets past
  // this and is refused by MergeText() as invalid JSON.
  if (!in) {
    Log::Warning("Settings file " + file.string() + " could not be read; its values are ignored");
    return false;
  }
  return MergeText(text.str(), file.string());
}

// The pointer leads into `values`, so a later merge may invalidate it. A path that goes on below a
// scalar gives nullptr; a stored null is found.
const json* Settings::Find(std::string_view path) const {
  const json* node = &values;
  for (std::string_view part : SplitPath(path)) {
    if (!node->is_object()) return nullptr;
    const auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
  }
  return node;
}

// Leaves the value itself out, so a secret of the wrong type stays out of the log.
void Settings::WarnType(std::string_view path, const char* wanted) const {
  Log::Warning("Setting \"" + std::string(path) + "\" is not " + wanted + "; its default is used");
}

bool Settings::Has(std::string_view path) const { return Find(path) != nullptr; }

std::string Settings::GetString(std::string_view path, std::string_view defaultValue) const {
  const json* node = Find(path);
  if (node == nullptr) return std::string(defaultValue);
  if (!node->is_string()) {
    WarnType(path, "a string");
    return std::string(defaultValue);
  }
  return node->get<std::string>();
}

int Settings::GetInt(std::string_view path, int defaultValue) const {
  const json* node = Find(path);
  if (node == nullptr) return defaultValue;
  constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Must come before the integer test, which is also true for unsigned numbers: there 2^64-1 would
  // convert to -1 and pass the range check.
  if (node->is_number_unsigned()) {
    const auto v = node->get<uint64_t>();
    if (v <= static_cast<uint64_t>(hi)) return static_cast<int>(v);
  } else if (node->is_number_integer()) {
    const auto v = node->get<int64_t>();
    if (v >= lo && v <= hi) return static_cast<int>(v);
  } else if (node->is_number_float()) {
    const double v = node->get<double>();
    // 3.0 reads as 3, while 2.5 falls through to the warning. The range is tested before the cast
    // because converting an out-of-range double to int is undefined.
    if (std::isfinite(v) && v == std::floor(v) && v >= lo && v <= hi) return static_cast<int>(v);
  }
  WarnType(path, "a whole number in range");
  return defaultValue;
}

float Settings::GetFloat(std::string_view path, float defaultValue) const {
  const json* node = Find(path);
  if (node == nullptr) return defaultValue;
  // get<double>() throws on a non-number; the 0.0 only fills in until the next test rejects it.
  const double v = node->is_number() ? node->get<double>() : 0.0;
  if (!node->is_number() || std::fabs(v) > std::numeric_limits<float>::max()) {
    WarnType(path, "a number in range");
    return defaultValue;
  }
  return static_cast<float>(v);
}

// Nothing is converted: 1 or "true" gives the warning and the default.
bool Settings::GetBool(std::string_view path, bool defaultValue) const {
  const json* node = Find(path);
  if (node == nullptr) return defaultValue;
  if (!node->is_boolean()) {
    WarnType(path, "true or false");
    return defaultValue;
  }
  return node->get<bool>();
}

void Settings::MarkSecret(std::string path) { secrets.insert(std::move(path)); }

bool Settings::IsSecret(std::string_view path) const {
  // A path is secret when it, or the object it sits in, is marked or named like a secret.
  std::string prefix;
  // With "ads.account" marked, "ads.account.id" is secret too, because the prefix grows through
  // "ads" and "ads.account". Marked paths must match in letter case, unlike the name test.
  for (std::string_view part : SplitPath(path)) {
    if (!prefix.empty()) prefix += '.';
    prefix += part;
    if (NameLooksSecret(part) || secrets.contains(prefix)) return true;
  }
  return false;
}

std::string Settings::Describe() const {
  json shown = values;
  HideSecrets(shown, "", *this);
  // The replace handler substitutes invalid UTF-8, where the default one would throw.
  return shown.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace jig
