// Driver: the line protocol that end-to-end tests, demo scripts and creative capture use to play
// the game headless. One command per line in, exactly one line of JSON out; a bad command, an
// unknown path or a malformed number answers {"error": ...} and changes nothing.
//   Driver driver(host); std::string answer = driver.Handle("tap 540 960");
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/driver_host.h"
#include "engine/core/log.h"

namespace jig {

class Driver {
 public:
  // `earlier`: lines logged before the driver existed (the app's start-up), answered by the first `logs`.
  explicit Driver(DriverHost& host, std::vector<LogLine> earlier = {});
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Handles one command line and returns its one-line JSON answer (no newline).
  std::string Handle(std::string_view line);
  bool QuitRequested() const { return quit; }

 private:
  nlohmann::json Dispatch(const std::vector<std::string>& words);
  nlohmann::json Frames(const std::vector<std::string>& words);
  nlohmann::json Pointer(PointerAction action, const std::vector<std::string>& words);
  void TapAt(Vec2 screen);
  nlohmann::json Tap(const std::vector<std::string>& words);
  nlohmann::json TapObject(const std::vector<std::string>& words);
  nlohmann::json ScreenOf(const std::vector<std::string>& words);
  nlohmann::json Dump(const std::vector<std::string>& words);
  nlohmann::json Logs();
  SceneObject* Resolve(const std::vector<std::string>& words, size_t from, std::string& error);

  DriverHost& host;
  std::vector<LogLine> pendingLogs;
  int sinkId;
  bool quit = false;
};

}  // namespace jig
