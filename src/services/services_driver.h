// The headless driver's view of the services: the `analytics` command's rows and the `ads`
// commands that steer the simulated ad network. The app's DriverHost forwards to these:
//   AnalyticsRowsSinceLastCall(world)  -> [{"backend","op","name","value","params"}, ...]
//   RunAdsCommand(world, "fail", "3") -> done, or a failure with the reason
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"

namespace jig {

class World;

// Every analytics call recorded since the previous call (since the start of the run at first).
nlohmann::json AnalyticsRowsSinceLastCall(World& world);

// verb "fill" with "on"/"off", "fail" with a count >= 0, "close" (closes the full-screen advert
// on screen as its close button would; nothing on screen is not an error).
Result<void> RunAdsCommand(World& world, const std::string& verb, const std::string& argument);

}  // namespace jig
