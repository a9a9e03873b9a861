// Driver: the line protocol that end-to-end tests, demo scripts and creative capture use to play
// the game headless. One command per line in, exactly one line of JSON out; a bad command, an
// unknown path or a malformed number answers {"error": ...} and changes nothing. A line longer than
// kMaxLineBytes is refused unread (ReadDriverLine drops the rest of it), never echoed back.
//   Driver driver(host); std::string answer = driver.Handle("tap 540 960");
#pragma once
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/driver_host.h"
#include "engine/core/log.h"

namespace jig {

enum class DriverLine { Line, TooLong, End };

// Reads one line of at most maxBytes (without its newline) into `line`. A longer one is read to its
// end but not kept: TooLong, with `line` empty. End when the input is over.
DriverLine ReadDriverLine(std::istream& in, std::string& line, size_t maxBytes);

class Driver {
 public:
  // Longer than any real command (a dump path is a few hundred bytes at most).
  static constexpr size_t kMaxLineBytes = 64 * 1024;
  static constexpr const char* kTooLongAnswer = R"({"error":"line too long: commands are at most 65536 bytes"})";

  // `earlier`: lines logged before the driver existed (the app's start-up), answered by the first `logs`.
  explicit Driver(DriverHost& host, std::vector<LogLine> earlier = {});
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Handles one command line and returns its one-line JSON answer (no newline).
  std::string Handle(std::string_view line);
  // N when `line` is a valid "frames N": a loop that may not run N frames at once (the browser's)
  // runs them itself and answers with Handle("frames 0").
  static std::optional<long long> FramesAsked(std::string_view line);
  bool QuitRequested() const { return quit; }

 private:
  nlohmann::json Dispatch(const std::vector<std::string>& words);
  nlohmann::json Frames(const std::vector<std::string>& words);
  nlohmann::json Pointer(PointerAction action, const std::vector<std::string>& words);
  void TapAt(Vec2 screen);
  nlohmann::json Tap(const std::vector<std::string>& words);
  nlohmann::json Key(const std::vector<std::string>& words);
  nlohmann::json TapObject(const std::vector<std::string>& words);
  nlohmann::json ScreenOf(const std::vector<std::string>& words);
  nlohmann::json Dump(const std::vector<std::string>& words);
  nlohmann::json Logs();
  Result<SceneObject*> Resolve(const std::vector<std::string>& words, size_t from);

  DriverHost& host;
  std::vector<LogLine> pendingLogs;
  int sinkId;
  bool quit = false;
};

}  // namespace jig
