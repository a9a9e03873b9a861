// Start-up to the first frame: the whole binary, headless, from exec until the driver answers its
// first `frames 1` (so start-up, the first scene and one frame); quitting is not timed. Each run
// starts from a fresh data folder, as a new installation does. And quitting: from the `quit` after
// the last frame until the process is gone, headless and drawing off screen (the level, whose
// sounds are loaded).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Child {
  pid_t pid = -1;
  int in = -1, out = -1;
};

Child Spawn(const std::string& dataDir, std::vector<std::string> extra = {"--headless"}) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return {};
  std::vector<std::string> args = {JIGSWAP_BINARY, "--driver", "--data-dir", dataDir};
  args.insert(args.end(), extra.begin(), extra.end());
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
  close(toChild[0]);
  close(fromChild[1]);
  c.in = toChild[1];
  c.out = fromChild[0];
  return c;
}

bool Say(int fd, const std::string& line) { return write(fd, line.data(), line.size()) == ssize_t(line.size()); }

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
    const bool answered = c.pid > 0 && Say(c.in, "frames 1\n") && ReadLine(c.out);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.PauseTiming();
    Say(c.in, "quit\n");
    close(c.in);
    close(c.out);
    if (c.pid > 0) waitpid(c.pid, nullptr, 0);
    if (!answered) state.SkipWithError("the game did not answer its first frame");
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToFirstFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Arg 0: headless; 1: drawing off screen with the dummy sound driver.
void BM_QuitAfterTheLastFrame(benchmark::State& state) {
  const bool offscreen = state.range(0) == 1;
  if (offscreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  const auto dir = std::filesystem::temp_directory_path() / "jigswap-bench-quit";
  std::filesystem::remove_all(dir);
  std::vector<std::string> extra = {"--scene", "1"};
  if (!offscreen) extra.push_back("--headless");
  for (auto _ : state) {
    Child c = Spawn(dir.string(), extra);
    const bool ready = c.pid > 0 && Say(c.in, "frames 2\n") && ReadLine(c.out);
    const auto start = std::chrono::steady_clock::now();
    const bool quit = ready && Say(c.in, "quit\n") && ReadLine(c.out);
    if (c.pid > 0) waitpid(c.pid, nullptr, 0);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    close(c.in);
    close(c.out);
    if (!quit) state.SkipWithError("the game did not answer");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_QuitAfterTheLastFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
