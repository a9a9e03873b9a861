// DriverProcess: the jigswap binary started with --driver, for end-to-end tests. Ask() writes one
// command line and returns the one JSON answer; an answer that does not come within the timeout,
// or a process that died, gives {"error": ...} instead of hanging the test. The process is asked
// to quit (then killed if it must be) when the object goes.
//   DriverProcess game(JIGSWAP_BINARY, {"--headless", "--scene", "1", "--data-dir", dir});
//   json a = game.Ask("frames 3");
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace jig::test {

class DriverProcess {
 public:
  // Runs `binary` (tests pass JIGSWAP_BINARY, the jigswap of their build) with "--driver" and
  // `args`; its log lines go to stderrPath (default: discarded).
  DriverProcess(std::string binary, std::vector<std::string> args, std::string stderrPath = "/dev/null");
  ~DriverProcess();
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  bool Running() const { return pid > 0; }
  int Pid() const { return pid; }
  nlohmann::json Ask(const std::string& command, int timeoutMs = 30000);
  // Waits for the process to end after "quit"; its exit code, or -1.
  int Finish();
  // Ends the game the hard way (SIGKILL), as a crash or the system would.
  void Kill();

 private:
  int pid = -1;
  int toChild = -1;
  int fromChild = -1;
  std::string buffer;
};

}  // namespace jig::test
