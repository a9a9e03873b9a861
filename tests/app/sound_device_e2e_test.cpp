// The sound device through the jigswap binary: a headless run opens none (nobody hears it, and closing
// one would hold the exit), while a run that draws still asks for one. A sound driver that cannot open
// makes the difference visible: asking for it logs a warning. The sound mixer and the MP4 writer are
// modules beside the program: a run maps their libraries only once it opens a device or records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "scenarios/driver_process.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace jig::test {
namespace {

using nlohmann::json;

// Whether the run said (on standard error, where start-up warnings go) that it plays without sound,
// once the level, which loads its clips, is up.
std::optional<bool> WarnedAboutSound(std::vector<std::string> args) {
  TempDir dir;
  args.insert(args.end(), {"--scene", "1", "--data-dir", dir.Path().string()});
  const std::string errors = dir.File("stderr.txt");
  {
    DriverProcess game(JIGSWAP_BINARY, args, errors);
    if (game.Ask("frames 3").contains("error")) return std::nullopt;
    game.Ask("quit");
    EXPECT_EQ(game.Finish(), 0);
  }
  std::ifstream in(errors);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.find("without sound") != std::string::npos;
}

TEST(SoundDeviceEndToEnd, AHeadlessRunOpensNoneAndADrawingRunDoes) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-sound-driver");
  const std::optional<bool> headless = WarnedAboutSound({"--headless"});
  ASSERT_TRUE(headless.has_value());
  EXPECT_FALSE(*headless);

  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  const std::optional<bool> drawing = WarnedAboutSound({});
  if (!drawing) GTEST_SKIP() << "no off-screen GL here to run the drawing case";
  EXPECT_TRUE(*drawing);
}

// Whether the running game has a library whose file name contains `name` mapped.
bool Maps(const DriverProcess& game, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(game.Pid()) + "/maps");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(text.empty());
  return text.find(name) != std::string::npos;
}

TEST(SoundDeviceEndToEnd, TheMixerAndTheVideoLibrariesLoadOnlyWhenARunNeedsThem) {
  TempDir dir;
  {
    DriverProcess game(JIGSWAP_BINARY, {"--headless", "--scene", "1", "--data-dir", dir.Path().string()});
    ASSERT_FALSE(game.Ask("frames 3").contains("error"));
    EXPECT_FALSE(Maps(game, "libSDL2_mixer"));
    EXPECT_FALSE(Maps(game, "libavformat"));
  }
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  ScopedEnv sound("SDL_AUDIODRIVER", "dummy");
  DriverProcess game(JIGSWAP_BINARY, {"--scene", "1", "--data-dir", dir.Path().string()});
  if (game.Ask("frames 3").contains("error")) GTEST_SKIP() << "no off-screen GL here to run the drawing case";
  EXPECT_TRUE(Maps(game, "jigswap_sound.so"));
  EXPECT_TRUE(Maps(game, "libSDL2_mixer"));
  EXPECT_FALSE(Maps(game, "libavformat"));
}

}  // namespace
}  // namespace jig::test
