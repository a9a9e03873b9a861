// The whole binary as a player or a script runs it, each run from a fresh data folder as a new
// installation does:
// - StartupToFirstFrameHeadless: exec until the driver answers its first `frames 1` (start-up, the
//   first scene and one frame); quitting is not timed.
// - StartupToFirstLevelFrameOffscreen: the same for scene 1 drawn by GL off screen; goal < 250 ms.
// - HeadlessOneFrameProcess: `--headless --frames 1` from exec to exit, quitting included; goal < 60 ms.
// - OffscreenRssOverFrames/N: resident memory of scene N off screen after 100 and after 3,000 frames
//   (rssRatio = after 3,000 / after 100; flat is 1.0). A run that passes 3 GB stops early.
// - PeakResidentInWindow/{epic_jigsaw,photo_1000}: the peak resident memory (VmHWM) of the EPIC
//   jigsaw and of a 1000-piece photo (4000 x 3000) drawn off screen for 120 frames, with what it is
//   made of: code pages (mapped executable), other file pages, and anonymous memory (the heap, the
//   driver's buffers and textures); goals < 120 and < 150 MiB peak.
// - QuitAfterTheLastFrame: from the `quit` after the last frame until the process is gone,
//   headless and drawing off screen (the level, whose sounds are loaded).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "jigsaw/photo/photo_test_support.h"
#include "support/temp_dir.h"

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

Child Spawn(const std::string& dataDir, std::vector<std::string> extra = {"--headless", "--driver"}) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return {};
  std::vector<std::string> args = {JIGSWAP_BINARY, "--data-dir", dataDir};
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

// Discards the text and reports only whether a full line came; end of file or a read error before
// the newline gives false.
bool ReadLine(int fd) {
  char ch = 0;
  while (read(fd, &ch, 1) == 1) {
    if (ch == '\n') return true;
  }
  return false;
}

// Asks the game to quit and waits for it to be gone.
void Quit(Child& c) {
  Say(c.in, "quit\n");
  close(c.in);
  close(c.out);
  if (c.pid > 0) waitpid(c.pid, nullptr, 0);
}

// From exec until the driver answers its first `frames 1`, each run from a fresh data folder under
// `folder`; quitting is not timed.
void TimeToFirstFrame(benchmark::State& state, const std::string& folder, std::vector<std::string> args) {
  const auto dir = std::filesystem::temp_directory_path() / folder;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    Child c = Spawn((dir / std::to_string(run++)).string(), args);
    const bool answered = c.pid > 0 && Say(c.in, "frames 1\n") && ReadLine(c.out);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.PauseTiming();
    Quit(c);
    if (!answered) state.SkipWithError("the game did not answer its first frame");
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}

void BM_StartupToFirstFrameHeadless(benchmark::State& state) {
  TimeToFirstFrame(state, "jigswap-bench-startup", {"--headless", "--driver"});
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
  std::vector<std::string> extra = {"--driver", "--scene", "1"};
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

void BM_StartupToFirstLevelFrameOffscreen(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TimeToFirstFrame(state, "jigswap-bench-startup-gl", {"--driver", "--scene", "1"});
}
BENCHMARK(BM_StartupToFirstLevelFrameOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HeadlessOneFrameProcess(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "jigswap-bench-oneframe";
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    Child c = Spawn((dir / std::to_string(run++)).string(), {"--headless", "--frames", "1"});
    close(c.in);
    int status = -1;
    if (c.pid > 0) waitpid(c.pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(c.out);
    state.SetIterationTime(seconds);
    if (c.pid <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the run did not exit 0");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessOneFrameProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// VmRSS of a process in kB; 0 when it cannot be read.
long long ResidentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
  }
  return 0;
}

void BM_OffscreenRssOverFrames(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto dir = std::filesystem::temp_directory_path() / "jigswap-bench-rss";
  constexpr long long kStopKb = 3LL * 1024 * 1024;
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    Child c = Spawn(dir.string(), {"--driver", "--scene", std::to_string(state.range(0))});
    bool ok = c.pid > 0 && Say(c.in, "frames 100\n") && ReadLine(c.out);
    const long long after100 = ok ? ResidentKb(c.pid) : 0;
    long long last = after100;
    int frames = 100;
    while (ok && frames < 3000 && last < kStopKb) {
      ok = Say(c.in, "frames 100\n") && ReadLine(c.out);
      frames += 100;
      last = ResidentKb(c.pid);
    }
    Quit(c);
    if (!ok || after100 == 0) state.SkipWithError("the game did not answer its frames");
    state.counters["rss100MB"] = static_cast<double>(after100) / 1024;
    state.counters["rssEndMB"] = static_cast<double>(last) / 1024;
    state.counters["framesRun"] = frames;
    state.counters["rssRatio"] = after100 > 0 ? static_cast<double>(last) / static_cast<double>(after100) : 0;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OffscreenRssOverFrames)->Arg(0)->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

// A field of /proc/PID/status in kB; 0 when it cannot be read.
long long StatusFieldKb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atoll(line.c_str() + field.size() + 1);
  }
  return 0;
}

// Resident kB of the process's executable file mappings (its code pages and its libraries').
long long CodeResidentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::string line;
  bool code = false;
  long long kb = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
      std::istringstream fields(line);
      std::string range, perms, offset, device, inode, path;
      fields >> range >> perms >> offset >> device >> inode >> path;
      code = perms.size() > 2 && perms[2] == 'x' && !path.empty() && path[0] == '/';
    } else if (code && line.rfind("Rss:", 0) == 0) {
      kb += std::atoll(line.c_str() + 4);
    }
  }
  return kb;
}

void BM_PeakResidentInWindow(benchmark::State& state, bool photo) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  jig::test::TempDir dir;
  std::vector<std::string> args = {"--driver", "--jigsaw", "4"};
  if (photo) args = {"--driver", "--photo", jig::test::WritePhoto(dir, "photo.jpg", 4000, 3000), "--pieces", "1000"};
  for (auto _ : state) {
    std::filesystem::remove_all(dir.File("data"));
    Child c = Spawn(dir.File("data"), args);
    const bool ok = c.pid > 0 && Say(c.in, "frames 120\n") && ReadLine(c.out);
    const long long peak = ok ? StatusFieldKb(c.pid, "VmHWM") : 0;
    const long long code = ok ? CodeResidentKb(c.pid) : 0;
    const long long file = ok ? StatusFieldKb(c.pid, "RssFile") : 0;
    const long long anon = ok ? StatusFieldKb(c.pid, "RssAnon") : 0;
    Quit(c);
    if (!ok || peak == 0) state.SkipWithError("the game did not answer its frames");
    state.counters["peakMiB"] = static_cast<double>(peak) / 1024;
    state.counters["codeMiB"] = static_cast<double>(code) / 1024;
    state.counters["otherFileMiB"] = static_cast<double>(file - code) / 1024;
    state.counters["anonMiB"] = static_cast<double>(anon) / 1024;
  }
}
BENCHMARK_CAPTURE(BM_PeakResidentInWindow, epic_jigsaw, false)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PeakResidentInWindow, photo_1000, true)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
