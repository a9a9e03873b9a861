// DriverHost: what the headless driver needs from the running game. The app implements it;
// tests can implement it over a bare World. Errors come back as text, never as exceptions.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/result.h"
#include "engine/core/world.h"

namespace jig {

enum class PointerAction { Down, Move, Up };

class DriverHost {
 public:
  virtual ~DriverHost() = default;
  virtual World& GetWorld() = 0;
  // One frame of 1/60 s: update and draw.
  virtual void AdvanceFrame() = 0;
  // Pointer event in screen pixels, applied at the start of the next frame.
  virtual void QueuePointer(PointerAction action, Vec2 screen) = 0;
  // Screen pixels per driver pixel (the driver speaks a 1080 x 1920 screen).
  virtual Vec2 DriverToScreenScale() const = 0;
  // Screen point of an object: an interface object's rectangle centre, a world object's position
  // through the main camera. A failure with the reason when it has none.
  virtual Result<Vec2> ScreenPointOf(SceneObject& object) = 0;
  virtual Result<void> Screenshot(const std::string& path) = 0;
  // Before a dump: lay out what is shown (texts measure themselves as they are drawn), so a run
  // that draws nothing still reports every label's drawn size and lines.
  virtual void LayOutShownObjects() {}
  virtual nlohmann::json StoreDump() = 0;
  virtual nlohmann::json AnalyticsRowsSinceLastCall() = 0;
  // "fill on", "fill off", "fail N", "close".
  virtual Result<void> AdsCommand(const std::string& verb, const std::string& argument) = 0;
  // "none", "mobile", "local".
  virtual Result<void> SetReachability(const std::string& mode) = 0;
  // The player closed the window: whoever is playing should stop.
  virtual bool QuitRequested() const { return false; }
};

}  // namespace jig
