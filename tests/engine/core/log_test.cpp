#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace jig {
namespace {

// Workers (the photo autosaver, the picture library, the recorder) log while the main thread does:
// every line must reach the sinks whole, once, whichever thread wrote it.
TEST(Log, LinesFromManyThreadsReachEverySinkWholeAndOnce) {
  constexpr int kThreads = 4, kLines = 400;
  Log::SetEcho(false);
  LogCapture capture;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) Log::Warning("writer " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  // The main thread adds and removes sinks meanwhile, as scenes and the driver do.
  for (int i = 0; i < 200; ++i) {
    const int id = Log::AddSink([](LogLevel, std::string_view) {});
    Log::Info("main");
    Log::RemoveSink(id);
  }
  for (std::thread& w : writers) w.join();
  Log::SetEcho(true);

  std::map<int, int> next;  // each writer's lines arrive in its order
  int mains = 0;
  for (const LogLine& line : capture.Lines()) {
    if (line.text == "main") {
      ++mains;
      continue;
    }
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(line.text.c_str(), "writer %d line %d", &t, &i), 2) << line.text;
    EXPECT_EQ(i, next[t]++) << line.text;
  }
  EXPECT_EQ(mains, 200);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLines);
}

}  // namespace
}  // namespace jig
