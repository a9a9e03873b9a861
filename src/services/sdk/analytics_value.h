// AnalyticsValue: a parameter value handed to an analytics back-end: a 64-bit integer, a floating
// point number or a string. AnalyticsParams is a parameter map by name, as the Facebook and
// Amplitude calls take it. ToJson gives the form the analytics journal stores.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace jig {

using AnalyticsValue = std::variant<int64_t, double, std::string>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

inline nlohmann::json ToJson(const AnalyticsValue& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

inline nlohmann::json ToJson(const AnalyticsParams& params) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [name, value] : params) out[name] = ToJson(value);
  return out;
}

}  // namespace jig
