// GameApp: the running program. It opens the store and settings in the data folder, makes the
// World with the game's scenes and the services kept across scenes, picks the drawing backend
// (a window, GL off screen, or the null backend when headless) and runs frames: in a window only
// while something moves (resting otherwise), at a fixed 1/60 s headless, with --frames, a demo or a
// recording, or one driver command at a time with --driver.
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/driver_host.h"
#include "app/user_folders.h"
#include "engine/io/folder_lock.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_list_fingerprint.h"

namespace jig {

class World;
class KeyValueStore;
class Settings;
class Assets;
class FontLibrary;
class AudioDevice;
class Reachability;
class WebRequestPool;
class RenderBackend;
class RunCapture;
class LogCapture;
class Translations;
class Driver;

class GameApp final : public DriverHost {
 public:
  static constexpr const char* kProgressReadOnlyNotice =
      "Progress will not be saved: the progress file cannot be written";
  static constexpr const char* kProgressNotSavedNotice =
      "Progress will not be saved: the progress file cannot be opened";
  static constexpr const char* kFolderInUseNotice =
      "Another game is using this data folder: progress will not be saved this run";
  static constexpr const char* kProgressDamagedNotice =
      "The progress file was damaged: it has been set aside and progress starts afresh";

  explicit GameApp(CommandLine options);
  ~GameApp() override;

  // Sets everything up; false with a message when the game cannot start at all.
  Result<void> Start();
  // Tells a player who sees no console why the game did not start.
  void ShowStartupError(const std::string& message);
  // Runs until the window closes, the frame count is reached or the driver quits; the exit code.
  int Run();

  // One frame of the window loop: events, a step, a draw when the picture changed. A loop that may
  // not block (the browser's) calls it once per display frame and skips frames while `rest` lasts,
  // unless input arrives.
  struct WindowFrame {
    bool quit = false;     // the window closed or a stop was asked for
    bool changed = false;  // the frame was drawn
    double rest = 0;       // seconds nothing needs a frame (0: the next one is wanted)
    std::chrono::steady_clock::time_point start;
  };
  WindowFrame RunWindowFrame();
  void LogWindowLoop() const;
  // The driver of this run, given the lines logged since the app started when --driver asked for them.
  std::unique_ptr<Driver> MakeDriver();
  // Cuts `path` into an own-photo puzzle, as a photo dropped in the photo library is.
  void StartOwnPhoto(const std::string& path);
  bool DrivenByCommandLine() const { return options.driver; }
  const CommandLine& Options() const { return options; }

  // DriverHost
  World& GetWorld() override { return *world; }
  void AdvanceFrame() override;
  void LayOutShownObjects() override;
  void QueuePointer(PointerAction action, Vec2 screen) override;
  Vec2 DriverToScreenScale() const override;
  Result<Vec2> ScreenPointOf(SceneObject& object) override;
  Result<void> Screenshot(const std::string& path) override;
  nlohmann::json StoreDump() override;
  nlohmann::json AnalyticsRowsSinceLastCall() override;
  Result<void> AdsCommand(const std::string& verb, const std::string& argument) override;
  Result<void> SetReachability(const std::string& mode) override;
  bool QuitRequested() const override { return quitRequested; }

 private:
  bool OpenStore();
  Result<void> CreateBackend();
  void Frame(float deltaSeconds);
  void BuildDrawList();
  void Draw();
  bool PumpEvents();  // false when the window was closed
  int RunDriver();
  int RunDemo();
  // Writes --screenshot of the frame on screen, if one was asked for; the exit code.
  int WriteScreenshot();
  int RunFrames();
  // In a window: frames only while something moves or waits, at the display's pace, drawn only
  // when the picture changed; asleep until input or a timer otherwise.
  int RunRestingWindow();
  // Recording in a window: fixed steps of game time, one per display frame.
  int RunRecordingWindow();

  CommandLine options;
  UserFolders folders;
  // With --driver, every line from the app's first moment until the driver takes over, so its
  // first `logs` answers the start-up lines too.
  std::unique_ptr<LogCapture> startupLog;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<Settings> settings;
  std::unique_ptr<Assets> assets;
  std::unique_ptr<FontLibrary> fonts;
  std::unique_ptr<AudioDevice> audio;
  std::unique_ptr<Reachability> reachability;
  std::unique_ptr<WebRequestPool> web;
  std::unique_ptr<Translations> translations;
  Platform platform;        // the device, and a screen with its events unless headless
  Screen* window = nullptr;  // platform.screen, null when headless
  std::unique_ptr<RenderBackend> backend;
  std::unique_ptr<World> world;
  std::unique_ptr<RunCapture> recording;  // --record
  DrawList drawList;
  std::string storeNotice;  // shown to the player once the interface is up
  FolderLock folderLock;    // one game per data folder; a second one runs read-only
  bool fixedStep = true;
  bool quitRequested = false;
  bool lastFrameDrawn = false;  // a recording drops frames it does not film; a read of the screen draws it first
  // The window loop's clock and picture, kept between its frames.
  struct WindowLoop {
    ScreenPicture picture;
    std::chrono::steady_clock::time_point began, last;
    double rested = 0;  // the rest planned before this frame: game time it may catch up on
    long long stepped = 0, drawn = 0;
  } windowLoop;
};

}  // namespace jig
