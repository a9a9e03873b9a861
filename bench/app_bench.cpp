// Start-up to the first frame: the whole binary, headless, from exec until the driver answers its
// first `frames 1` (so start-up, the first scene and one frame); quitting is not timed. Each run
// starts from a fresh data folder, as a new installation does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// Launches the game as a child process with pipes on its standard input and output, sends one
// command and times the wait for one line of reply. Spawn, Say and ReadLine work on the pipe ends
// held in Child, and the benchmark loop uses them in that order. It then shuts the child down and
// reaps it before the next run clears the data folder.
extern char** environ;

namespace {

struct Child {
  pid_t pid = -1;
  int in = -1, out = -1;
};

Child Spawn(const std::string& dataDir) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return {};
  std::vector<std::string> args = {JIGSWAP_BINARY, "--headless", "--driver", "--data-dir", dataDir};
  // argv points into the strings of args, so args must stay unchanged until the spawn call has
  // returned.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Child c;
  if (posix_spawn(&c.pid, JIGSWAP_BINARY, &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's pipe ends. If it kept the write end of fromChild, ReadLine would
  // never see end of file after the child exits and would block.
  close(toChild[0]);
  close(fromChild[1]);
  c.in = toChild[1];
  c.out = fromChild[0];
  return c;
}

bool Say(int fd, const std::string& line) { return write(fd, line.data(), line.size()) == ssize_t(line.size()); }

// Discards the text and reports only whether a full line came; end of file or a read error before
// the newline gives false.
bool ReadLine(int fd) {
  char ch = 0;
  while (read(fd, &ch, 1) == 1) {
    if (ch == '\n') return true;
  }
  return false;
}

void BM_StartupToFirstFrameHeadless(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "jigswap-bench-startup";
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    Child c = Spawn((dir / std::to_string(run++)).string());
    // Short-circuits: after a failed spawn or write it does not wait for a reply.
    const bool answered = c.pid > 0 && Say(c.in, "frames 1\n") && ReadLine(c.out);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.PauseTiming();
    Say(c.in, "quit\n");
    close(c.in);
    close(c.out);
    // Waiting here also keeps the old child from still using its folder when the next run removes
    // it.
    if (c.pid > 0) waitpid(c.pid, nullptr, 0);
    if (!answered) state.SkipWithError("the game did not answer its first frame");
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToFirstFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
