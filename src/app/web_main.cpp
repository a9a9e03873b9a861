// jigswap in a browser: the page (web/jigswap.js) loads the player's data from IndexedDB, then calls
// main. The options come from the page address's query. The browser's main thread may not block, so
// the game runs one frame per animation frame (see web_page.h), resting by skipping frames
// until input arrives or something needs a frame; driver commands sent by the page's
// jigswap.driver() run between frames, "frames N" spread over as many animation frames as it takes;
// from the first command on, only commanded frames run until the page calls jigswap.play().
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/driver.h"
#include "app/game_app.h"
#include "app/url_query_args.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/input_event.h"
#include "engine/run/slow_frame_watch.h"
#include "platform/web/web_event_source.h"
#include "platform/web/web_page.h"
#include "platform/web/web_screen.h"

namespace jig {
namespace {


// Frames a "frames N" runs per animation frame at most, and the time it may take: a long command
// finishes fast without freezing the page.
constexpr int kMaxDriverFramesPerTick = 240;
constexpr double kDriverTickBudgetMs = 25;

struct PageCommand {
  int id = 0;
  std::string line;
  long long framesLeft = -1;  // >= 0 once a "frames N" started running
};

class BrowserLoop {
 public:
  explicit BrowserLoop(std::unique_ptr<GameApp> a) : app(std::move(a)) {}

  void Tick() {
    if (!commands.empty() || app->DrivenByCommandLine() || driverHolds) {
      RunDriverCommands();
    } else if (app->Options().frames) {
      RunCountedFrame();
    } else {
      RunPlayerFrame();
    }
    if (!started) {
      started = true;
      web_page::Started(drawnOnce);
    }
  }

  void Queue(int id, std::string line) {
    commands.push_back({id, std::move(line)});
    driverHolds = true;
  }
  // The player's loop runs again until the next driver command (not with ?driver, as on the desktop).
  void ReleaseDriver() {
    driverHolds = false;
    restUntil = 0;
  }
  void OwnPhoto(const std::string& path) { app->StartOwnPhoto(path); }

 private:
  void RunPlayerFrame() {
    const double now = web_page::NowMs();
    WebEventSource* events = WebEventSource::Active();
    const bool inputWaiting = events && events->HasWaiting();
    if (now < restUntil && !inputWaiting) return;
    const GameApp::WindowFrame frame = app->RunWindowFrame();
    drawnOnce = drawnOnce || frame.changed;
    restUntil = frame.rest > 0 ? now + frame.rest * 1000 : 0;
    if (frame.changed && lastDrawnTick > 0) WatchFrameTime((now - lastDrawnTick));
    lastDrawnTick = frame.changed && frame.rest <= 0 ? now : 0;
    if (!frame.changed || frame.rest > 0) slowFrames.Restart();
    if (frame.quit) Stop();
  }

  // The time from one animation frame that drew to the next one that did, the GPU's share included
  // (the browser holds the next frame back until it has caught up).
  void WatchFrameTime(double ms) {
    if (!slowFrames.Add(ms)) return;
    WebScreen* screen = WebScreen::Active();
    WebEventSource* events = WebEventSource::Active();
    if (screen && events && screen->LowerResolution()) {
      const Vec2i size = screen->DrawableSize();
      Log::Info("Frames took over 30 ms: drawing " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                " pixels from now on");
      events->Push(InputEvent{InputKind::Resized});
    }
  }

  void RunCountedFrame() {
    if (counted < *app->Options().frames) {
      app->AdvanceFrame();
      drawnOnce = true;
      ++counted;
      return;
    }
    if (const std::string& shot = app->Options().screenshot; !shot.empty()) {
      if (auto written = app->Screenshot(shot); !written) Log::Error("Screenshot failed: " + written.Error());
    }
    Stop();
  }

  void RunDriverCommands() {
    if (!driver) driver = app->MakeDriver();
    const double began = web_page::NowMs();
    const int ran = RunDriverCommandsFor(began);
    // Driven frames run back to back: their pace is the tick's length shared among them. A tick
    // without frames (the page is thinking) is a rest.
    if (ran > 0 && lastDrawnTick > 0) WatchFrameTime((began - lastDrawnTick) / ranBefore);
    if (ran == 0) slowFrames.Restart();
    lastDrawnTick = ran > 0 ? began : 0;
    ranBefore = std::max(1, ran);
  }

  // Runs the waiting commands until one needs more frames than this tick has time for; the frames run.
  int RunDriverCommandsFor(double began) {
    int ran = 0;
    while (!commands.empty()) {
      PageCommand& c = commands.front();
      if (c.framesLeft < 0) {
        const std::optional<long long> frames = Driver::FramesAsked(c.line);
        if (!frames) {
          Answer(c, driver->Handle(c.line));
          continue;
        }
        c.framesLeft = *frames;
      }
      while (c.framesLeft > 0 && ran < kMaxDriverFramesPerTick && !app->QuitRequested() &&
             web_page::NowMs() - began < kDriverTickBudgetMs) {
        app->AdvanceFrame();
        drawnOnce = true;
        --c.framesLeft;
        ++ran;
      }
      if (c.framesLeft > 0 && !app->QuitRequested()) return ran;  // more in the next animation frame
      Answer(c, driver->Handle("frames 0"));
    }
    return ran;
  }

  void Answer(const PageCommand& c, const std::string& json) {
    const int id = c.id;
    commands.pop_front();
    web_page::Answer(id, json);
  }

  void Stop() {
    app->LogWindowLoop();
    web_page::StopAnimationFrames();
  }

  std::unique_ptr<GameApp> app;
  std::unique_ptr<Driver> driver;
  std::deque<PageCommand> commands;
  double restUntil = 0;
  double lastDrawnTick = 0;  // when the last animation frame that drew began (0: it rested since)
  int ranBefore = 1;         // driven frames the last tick ran
  SlowFrameWatch slowFrames;
  long long counted = 0;
  bool started = false;
  bool drawnOnce = false;
  bool driverHolds = false;  // since the page's first driver command: frames run only when asked
};

// The page's game: alive as long as the page, never destroyed (the browser ends the page).
BrowserLoop* loop = nullptr;

std::string Refusal(const CommandLine& options) {
  if (!options.recordFile.empty()) return "--record is not available in the browser";
  if (options.demoLevels) return "--demo is not available in the browser";
  if (options.headless) return "--headless is not available in the browser";
  return {};
}

}  // namespace
}  // namespace jig

// Called by the page (exported from the module by the link).
extern "C" void jigswap_driver(int id, const char* line) {
  if (!jig::loop) {
    jig::web_page::Answer(id, R"({"error":"the game has not started"})");
    return;
  }
  jig::loop->Queue(id, line ? line : "");
}

extern "C" void jigswap_play() {
  if (jig::loop) jig::loop->ReleaseDriver();
}

extern "C" void jigswap_file_chosen(const char* path) {
  if (jig::loop && path && *path) jig::loop->OwnPhoto(path);
}

int main() {
  const jig::CommandLineResult parsed = jig::ParseCommandLine(jig::ArgsFromUrlQuery(jig::web_page::Query()));
  std::string problem = parsed.error;
  if (problem.empty()) problem = jig::Refusal(parsed.options);
  if (problem.empty() && (parsed.options.help || parsed.options.version)) {
    std::cout << (parsed.options.help ? jig::CommandLineHelp() : jig::VersionText());
    problem = "the game does not run with --help or --version";
  }
  if (!problem.empty()) {
    std::cerr << "jigswap: " << problem << "\n";
    jig::web_page::Failed(problem);
    return 2;
  }
  auto app = std::make_unique<jig::GameApp>(parsed.options);
  if (const jig::Result<void> started = app->Start(); !started) {
    std::cerr << "jigswap: " << started.Error() << "\n";
    app->ShowStartupError(started.Error());
    jig::web_page::Failed(started.Error());
    return 1;
  }
  jig::loop = new jig::BrowserLoop(std::move(app));
  // Main returns; the page keeps the game and its loop.
  jig::web_page::RunEveryAnimationFrame([] { jig::loop->Tick(); });
  return 0;
}
