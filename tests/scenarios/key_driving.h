// Playing through the driver with keys alone: what the focus ring frames, and Tab (or another key)
// pressed until it frames what a test wants.
//   const std::string piece = TabUntil(game, [&](const std::string& path) { return loose.count(path); });
#pragma once
#include <functional>
#include <string>

#include "scenarios/driver_process.h"

namespace jig::test {

// A key press and the frame it is applied in.
void PressKey(DriverProcess& game, const std::string& chord);
// The path of the object that has the focus (framed by the ring or marked by its source); empty when none.
std::string FocusedPath(DriverProcess& game);
// Presses `key` until the focus frames a path `wanted` accepts, at most `limit` times; that path, or
// empty when none came.
std::string TabUntil(DriverProcess& game, const std::function<bool(const std::string&)>& wanted, int limit = 80,
                     const std::string& key = "Tab");

}  // namespace jig::test
