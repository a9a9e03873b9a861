// Start-up to the first frame: the whole binary, headless, from exec to exit after one frame
// (the exit itself is a few milliseconds of it), in a fresh data folder each time.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

int RunOnce(const std::string& dataDir) {
  std::vector<std::string> args = {JIGSWAP_BINARY, "--headless", "--frames", "1", "--data-dir", dataDir};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0x1 /* O_WRONLY */, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, JIGSWAP_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartupToFirstFrameHeadless(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "jigswap-bench-startup";
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
    if (RunOnce((dir / std::to_string(run++)).string()) != 0) state.SkipWithError("the game did not start");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToFirstFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
