// `jigswap --record FILE.mp4` end to end: the file a run leaves is read back with FFmpeg's own
// libraries: 60 frames of 1080 x 1920 in 1 s with an AAC track, the last frame matching the game's
// screenshot of it; the demo's sounds are in the track; `quit` and SIGTERM leave a playable file;
// bad requests fail before the game runs and leave no file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/image_codec.h"
#include "support/temp_dir.h"
#include "support/video_file.h"

namespace jig {
namespace {

using namespace std::chrono_literals;

// Starts the game with `args` (stdin from `input`, or /dev/null; logs to `log`); its pid.
int Start(const std::vector<std::string>& args, const std::string& log, const std::string& input = "/dev/null") {
  const int pid = fork();
  if (pid == 0) {
    const int in = open(input.c_str(), O_RDONLY);
    const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv{const_cast<char*>(JIGSWAP_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(JIGSWAP_BINARY, argv.data());
    _exit(127);
  }
  return pid;
}

// The exit code, or -1 when the process had to be killed after `limit`.
int Wait(int pid, std::chrono::seconds limit = 240s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(20ms);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(RecordEndToEnd, SixtyFramesWithSoundMatchingTheScreenshot) {
  test::TempDir dir;
  const std::string video = dir.File("run.mp4"), shot = dir.File("frame60.png"), log = dir.File("log.txt");
  {
    std::ofstream commands(dir.File("commands.txt"));
    commands << "frames 60\nscreenshot " << shot << "\nquit\n";
  }
  const int pid = Start({"--driver", "--scene", "3", "--seed", "7", "--data-dir", dir.File("data"), "--record", video},
                        log, dir.File("commands.txt"));
  ASSERT_EQ(Wait(pid), 0) << Slurp(log);

  const test::VideoFile v = test::ReadVideoFile(video);
  ASSERT_EQ(v.error, "");
  EXPECT_EQ(v.width, 1080);
  EXPECT_EQ(v.height, 1920);
  EXPECT_EQ(v.videoFrames, 60);
  EXPECT_NEAR(v.videoSeconds, 1.0, 1e-6);
  EXPECT_TRUE(v.hasAac);
  EXPECT_EQ(v.audioRate, 44100);
  EXPECT_NEAR(v.audioSeconds, 1.0, 0.03);

  // The last frame in the video is the frame the screenshot shows, up to H.264's losses.
  std::ifstream in(shot, std::ios::binary);
  const std::vector<uint8_t> png{std::istreambuf_iterator<char>(in), {}};
  auto screenshot = DecodeImage(png);
  ASSERT_TRUE(screenshot) << screenshot.Error();
  ASSERT_EQ(screenshot->Width(), v.lastFrame.Width());
  ASSERT_EQ(screenshot->Height(), v.lastFrame.Height());
  double total = 0;
  int worstBlock = 0;
  const auto& a = screenshot->Pixels();
  const auto& b = v.lastFrame.Pixels();
  for (int by = 0; by < 1920; by += 40) {
    for (int bx = 0; bx < 1080; bx += 40) {
      int blockA[3] = {}, blockB[3] = {};
      for (int y = by; y < by + 40; ++y) {
        for (int x = bx; x < bx + 40; ++x) {
          const Rgba8 p = a[static_cast<size_t>(y) * 1080 + x], q = b[static_cast<size_t>(y) * 1080 + x];
          total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
          blockA[0] += p.r, blockA[1] += p.g, blockA[2] += p.b;
          blockB[0] += q.r, blockB[1] += q.g, blockB[2] += q.b;
        }
      }
      for (int c = 0; c < 3; ++c) worstBlock = std::max(worstBlock, std::abs(blockA[c] - blockB[c]) / 1600);
    }
  }
  EXPECT_LT(total / (1080.0 * 1920 * 3), 3.0) << "mean difference per colour value";
  EXPECT_LE(worstBlock, 6) << "the largest difference of a 40 x 40 block's average colour";
}

// The creative command for `frames` game frames, recorded at 30 frames a second (every second game
// frame, to save encoding) into `dir`, and read back; its error says why when the run failed.
test::VideoFile RecordCreative(const test::TempDir& dir, int frames) {
  const std::string video = dir.File("creative.mp4"), log = dir.File("log.txt");
  const int pid = Start({"--scene", "3", "--demo", "--frames", std::to_string(frames), "--record", video,
                         "--record-fps", "30", "--data-dir", dir.File("data")},
                        log);
  if (const int code = Wait(pid); code != 0) {
    test::VideoFile failed;
    failed.error = "the game exited with " + std::to_string(code) + ": " + Slurp(log);
    return failed;
  }
  return test::ReadVideoFile(video);
}

TEST(RecordEndToEnd, TheCreativeDemoAtThirtyFramesASecondCarriesItsSounds) {
  // A short cut of the creative command: its reshuffle and its end card sound within 150 frames.
  test::TempDir dir;
  const test::VideoFile v = RecordCreative(dir, 150);
  ASSERT_EQ(v.error, "");
  EXPECT_EQ(v.videoFrames, 75);  // every second game frame
  EXPECT_NEAR(v.videoSeconds, 2.5, 1e-6);
  EXPECT_NEAR(v.audioSeconds, 2.5, 0.03);
  ASSERT_GE(v.loudness.size(), 24u);
  EXPECT_LT(v.loudness[0], 0.001f) << "nothing sounds before the demo's first move";
  float loudest = 0;
  for (float l : v.loudness) loudest = std::max(loudest, l);
  EXPECT_GT(loudest, 0.01f) << "the demo's sounds are in the track";
}

TEST(RecordEndToEnd, TheFifteenSecondCreativeHasNoFrozenOrSilentSecond) {
  // The creative command itself.
  test::TempDir dir;
  const test::VideoFile v = RecordCreative(dir, 900);
  ASSERT_EQ(v.error, "");
  ASSERT_EQ(v.frameChange.size(), 449u);
  ASSERT_GE(v.loudness.size(), 149u);
  for (int second = 0; second < 15; ++second) {
    SCOPED_TRACE("second " + std::to_string(second));
    float change = 0, loudest = 0;
    for (int f = std::max(0, second * 30 - 1); f < second * 30 + 29; ++f) change = std::max(change, v.frameChange[f]);
    for (size_t t = second * 10; t < std::min<size_t>(second * 10 + 10, v.loudness.size()); ++t) {
      loudest = std::max(loudest, v.loudness[t]);
    }
    EXPECT_GT(change, 0.5f) << "the picture moves";
    EXPECT_GT(loudest, 0.003f) << "something sounds";
  }
}

TEST(RecordEndToEnd, ASignalStillLeavesAPlayableFile) {
  test::TempDir dir;
  const std::string video = dir.File("stopped.mp4"), log = dir.File("log.txt");
  const int pid =
      Start({"--scene", "3", "--frames", "1000000", "--record", video, "--verbose", "--data-dir", dir.File("data")}, log);
  // Wait until frames are being made, then stop the run the way a terminal or a supervisor does.
  for (int i = 0; i < 600 && Slurp(log).find("Recording to") == std::string::npos; ++i)
    std::this_thread::sleep_for(50ms);
  std::this_thread::sleep_for(1500ms);
  kill(pid, SIGTERM);
  EXPECT_EQ(Wait(pid), 128 + SIGTERM) << Slurp(log);
  const test::VideoFile v = test::ReadVideoFile(video);
  ASSERT_EQ(v.error, "");
  EXPECT_GT(v.videoFrames, 0);
  EXPECT_NEAR(v.videoSeconds, v.videoFrames / 60.0, 1e-6);
  EXPECT_TRUE(v.hasAac);
  EXPECT_NE(Slurp(log).find("Recording written to " + video), std::string::npos);
}

TEST(RecordEndToEnd, BadRequestsFailBeforeTheGameRuns) {
  test::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  const std::string missingDir = dir.File("no/such/folder/x.mp4");
  const Case cases[] = {
      {{"--record", dir.File("x.avi")}, 2, "must end in .mp4"},
      {{"--record", dir.File("x.mp4"), "--headless", "--frames", "1"}, 2, "--headless"},
      {{"--record", dir.File("x.mp4"), "--record-fps", "25"}, 2, "30 or 60"},
      {{"--record-fps", "30", "--frames", "1"}, 2, "needs --record"},
      {{"--record", missingDir, "--frames", "1"}, 1, "cannot record"},
      {{"--record", dir.Path().string() + "/", "--frames", "1"}, 2, "must end in .mp4"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--verbose", "--data-dir", dir.File("data")});
    const std::string log = dir.File("log.txt");
    EXPECT_EQ(Wait(Start(args, log), 60s), c.code) << c.args[1];
    EXPECT_NE(Slurp(log).find(c.says), std::string::npos) << Slurp(log);
    EXPECT_EQ(Slurp(log).find("init start"), std::string::npos) << "the game did not start: " << c.args[1];
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.avi")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.mp4")));
}

}  // namespace
}  // namespace jig
