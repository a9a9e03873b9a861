// ALSA's error lines reach the game's log as info lines (shown on the console with --verbose only),
// not standard error: a device name ALSA does not know makes it complain, as a missing card does.
#include "platform/sdl/alsa_messages.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/log.h"

namespace jig {
namespace {

// snd_pcm_open from alsa/pcm.h, without the headers: (handle, name, stream, mode).
using PcmOpen = int (*)(void** pcm, const char* name, int stream, int mode);

TEST(AlsaMessages, GoToTheLogAsInfoLinesNotToStandardError) {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) GTEST_SKIP() << "ALSA is not installed here";
  auto open = reinterpret_cast<PcmOpen>(dlsym(alsa, "snd_pcm_open"));
  ASSERT_NE(open, nullptr);

  RouteAlsaMessagesToLog();
  LogCapture log;
  fflush(stderr);
  FILE* caught = std::tmpfile();
  ASSERT_NE(caught, nullptr);
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(caught), STDERR_FILENO);
  void* pcm = nullptr;
  const int opened = open(&pcm, "jigswap_no_such_device", 0, 0);
  fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::rewind(caught);
  std::string printed;
  for (int c; (c = std::fgetc(caught)) != EOF;) printed += static_cast<char>(c);
  std::fclose(caught);

  EXPECT_LT(opened, 0);
  bool logged = false;
  for (const LogLine& line : log.Lines()) {
    logged |= line.level == LogLevel::Info && line.text.find("ALSA lib") == 0 &&
              line.text.find("jigswap_no_such_device") != std::string::npos;
  }
  EXPECT_TRUE(logged) << "ALSA's complaint about the unknown device is an info line of the log";
  // ALSA's own printing starts a line with it; the log's echo starts with "[info] ".
  EXPECT_TRUE(printed.rfind("ALSA lib", 0) != 0 && printed.find("\nALSA lib") == std::string::npos) << printed;
  dlclose(alsa);
}

}  // namespace
}  // namespace jig
