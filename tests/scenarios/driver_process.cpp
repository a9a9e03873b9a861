/*
 * Starts a child program with pipes as its stdin and stdout, then trades one command line for one
 * line of JSON. Ask leaves what follows a newline in buffer for the next call, so answers match
 * commands by order alone. The methods share pid: it is positive until the child is reaped, and -1
 * makes Ask, Finish and Kill return at once.
 */
#include "scenarios/driver_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace jig::test {

DriverProcess::DriverProcess(std::string binary, std::vector<std::string> args, std::string stderrPath) {
  int in[2], out[2];
  if (pipe(in) != 0) return;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  std::vector<std::string> argv = {binary, "--driver"};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) dup2(err, STDERR_FILENO);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    // execv wants a null-terminated array of mutable pointers; these point into argv, which stays
    // alive up to the call.
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(raw[0], raw.data());
    // Reached only when execv failed. _exit skips the exit handlers and stream flushes inherited
    // from the test process.
    _exit(127);
  }
  // The parent drops the child's ends: while it held out[1] open, read would never report end of
  // file after the child died.
  close(in[0]);
  close(out[1]);
  if (child < 0) {
    close(in[1]);
    close(out[0]);
    return;
  }
  pid = child;
  toChild = in[1];
  fromChild = out[0];
  // Writing to a dead child would otherwise kill the whole test process; ignored, the signal
  // becomes a failed write that Ask reports.
  signal(SIGPIPE, SIG_IGN);
}

DriverProcess::~DriverProcess() {
  if (pid > 0) {
    Ask("quit", 5000);
    // Finish also gives -1 for a child ended by a signal, but has then reaped it and cleared pid,
    // so pid is tested again before the kill.
    if (Finish() < 0 && pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  if (toChild >= 0) close(toChild);
  if (fromChild >= 0) close(fromChild);
}

void DriverProcess::Kill() {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

nlohmann::json DriverProcess::Ask(const std::string& command, int timeoutMs) {
  if (pid <= 0) return {{"error", "the game is not running"}};
  const std::string line = command + "\n";
  if (write(toChild, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    return {{"error", "could not write to the game"}};
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The buffer is searched before polling, since one read may have brought several lines or only
    // part of one.
    if (const size_t nl = buffer.find('\n'); nl != std::string::npos) {
      const std::string answer = buffer.substr(0, nl);
      buffer.erase(0, nl + 1);
      auto parsed = nlohmann::json::parse(answer, nullptr, false);
      if (parsed.is_discarded()) return {{"error", "not JSON: " + answer}};
      return parsed;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {{"error", "no answer to '" + command + "' in time"}};
    pollfd p{fromChild, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // A timeout goes back to the top, where the deadline check returns the error.
    if (ready <= 0) continue;
    char chunk[65536];
    const ssize_t n = read(fromChild, chunk, sizeof chunk);
    if (n <= 0) return {{"error", "the game closed its output"}};
    buffer.append(chunk, static_cast<size_t>(n));
  }
}

int DriverProcess::Finish() {
  if (pid <= 0) return -1;
  // 100 tries 50 ms apart: about five seconds at most.
  for (int i = 0; i < 100; ++i) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    usleep(50000);
  }
  return -1;
}

}  // namespace jig::test
