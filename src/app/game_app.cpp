#include "app/game_app.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "app/demo_player.h"
#include "app/driver.h"
#include "app/jigsaw_demo_player.h"
#include "app/recording.h"
#include "app/stop_signals.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/cursor.h"
#include "engine/input/pointer.h"
#include "engine/io/assets.h"
#include "engine/io/image_codec.h"
#include "engine/io/key_value_store.h"
#include "engine/io/reachability.h"
#include "engine/io/settings.h"
#include "engine/io/web_request_pool.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_fingerprint.h"
#include "engine/render/text_raster.h"
#include "engine/render/world_draw_list.h"
#include "engine/run/engine_context.h"
#include "engine/run/frame_demand.h"
#include "engine/run/notices.h"
#include "engine/run/translations.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_rect.h"
#include "engine/video/run_capture.h"
#include "jigsaw/panels/language_text.h"
#include "jigsaw/photo/photo_save_trouble.h"
#include "engine/platform/deliver_input.h"
#include "platform/gl/gl_backend.h"
#include "platform/headless/null_backend.h"
#include "platform/platform_factory.h"
#include "progress/user_data.h"
#include "scenes/notice_toast.h"
#include "scenes/scene_registry.h"
#include "services/services_driver.h"
#include "services/services_object.h"
#include "shared/high_contrast_marks.h"
#include "shared/launch_request.h"
#include "shared/local_day.h"
#include "shared/scene_numbers.h"

namespace jig {
namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr Vec2 kDriverScreen{1080, 1920};

}  // namespace

GameApp::GameApp(CommandLine o) : options(std::move(o)) {
  // The console shows what needs attention; sinks (the driver, tests) still get every line.
  Log::SetEchoLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
  if (options.driver) startupLog = std::make_unique<LogCapture>();
  platform.device = CreateDevice(options.headless);
  folders = ResolveUserFolders(*platform.device, options.dataDir, options.settingsFile);
  options.dataDir = folders.data.string();
}

GameApp::~GameApp() {
  recording.reset();  // completes the video while the world it listens to is still there
  // Scene objects (and the sounds, textures and requests they hold) go before the services.
  world.reset();
  web.reset();  // after the world: requests held by scene objects go first
  UserData::Bind(nullptr);
  backend.reset();
  platform.events.reset();
  platform.screen.reset();
}

void GameApp::ShowStartupError(const std::string& message) {
  // The box speaks the device's language (or the one the player chose, if the store was read).
  const std::string table = Translations::ReadTable(assets ? assets->Root().string() : std::string(JIGSWAP_ASSETS_DIR));
  Translations tr(LanguageTable::Parse(table), platform.device->SystemLanguage());
  if (store) tr.Restore(*store);
  platform.device->ShowErrorMessage(tr.Get("startupErrorTitle"), message);
}

bool GameApp::OpenStore() {
  const std::string path = (std::filesystem::path(options.dataDir) / "progress.db").string();
  if (folderLock.HeldElsewhere()) {
    storeNotice = kFolderInUseNotice;
    Log::Warning("Another game is using the data folder " + options.dataDir + ": this run reads it and writes nothing");
    auto copy = KeyValueStore::OpenReadOnly(path, "another game is using the data folder");
    if (!copy) copy = KeyValueStore::Open(std::string(KeyValueStore::kInMemory));
    if (!copy) return false;
    store = std::make_unique<KeyValueStore>(std::move(*copy));
    return true;
  }
  auto opened = KeyValueStore::Open(path);
  if (opened) {
    store = std::make_unique<KeyValueStore>(std::move(*opened));
    if (!store->Persistent()) storeNotice = kProgressReadOnlyNotice;
    if (!store->RecoveredFrom().empty()) storeNotice = kProgressDamagedNotice;
    return true;
  }
  storeNotice = kProgressNotSavedNotice;
  Log::Error("The progress store " + path + " could not be opened (" + opened.Error() +
             "); this run keeps progress in memory only");
  auto memory = KeyValueStore::Open(std::string(KeyValueStore::kInMemory));
  if (!memory) return false;
  store = std::make_unique<KeyValueStore>(std::move(*memory));
  return true;
}

Result<void> GameApp::CreateBackend() {
  ScreenOptions so;
  so.headless = options.headless;
  so.offscreen = !options.headless && OffscreenRequested();
  if (so.offscreen) {
    so.width = 1080;
    so.height = 1920;
  } else {
    so.width = settings->GetInt("window.width", 540);
    so.height = settings->GetInt("window.height", 960);
  }
  if (auto opened = OpenScreen(so, platform); !opened) {
    return Failure{"no window could be opened: " + opened.Error() +
                   "\n(run with --headless, or with SDL_VIDEODRIVER=offscreen to draw without a display)"};
  }
  if (options.headless) {
    backend = std::make_unique<NullBackend>();
    return {};
  }
  window = platform.screen.get();
  GlBackendOptions glOptions;
  // Recording reads every frame back: our own framebuffer object reads at memory speed on Mesa,
  // the off-screen pbuffer several times slower.
  if (!options.recordFile.empty()) {
    glOptions.target = FrameTarget::Framebuffer;
    glOptions.copyToOffscreenWindow = false;
  }
  auto gl = GlBackend::Create(*window, glOptions);
  if (!gl.Ok()) {
    return Failure{"OpenGL ES 3 is not available: " + gl.error};
  }
  backend = std::move(gl.backend);
  fixedStep = so.offscreen;
  return {};
}

Result<void> GameApp::Start() {
  if (!options.recordFile.empty() && !kRecordingBuiltIn) {
    return Failure{kRecordingNotBuiltIn};
  }
  std::error_code ec;
  const std::vector<AssetsCandidate> places = platform.device->AssetsFolderCandidates();
  const std::optional<std::filesystem::path> found = FindAssetsFolder(places);
  if (!found) {
    std::string looked;
    for (const AssetsCandidate& c : places) looked += (looked.empty() ? "" : ", ") + c.folder.string();
    return Failure{"the game's files were not found (looked in " +
                   (looked.empty() ? std::string("no folder") : looked) +
                   "; set JIGSWAP_ASSETS_DIR to the folder that holds PuzzleImages, Fonts and Sprites)"};
  }
  const std::filesystem::path root = *found;
  Log::Info("The game's files: " + root.string() + "; progress: " + options.dataDir + "; settings: " +
            folders.settingsFile.string() + "; thumbnails: " + folders.thumbnails.string());
  // Without its files the game would open as empty screens with no text: better to say so and stop.
  if (!std::filesystem::is_directory(root / "PuzzleImages", ec)) {
    return Failure{"the game's files were not found in " + root.string() +
                   " (set JIGSWAP_ASSETS_DIR to the folder that holds PuzzleImages, Fonts and Sprites)"};
  }
  // Text is laid out the same in every run, headless included: the font backend needs no device.
  fonts = std::make_unique<FontLibrary>(MakeFontBackend());
  if (const std::string font = (root / Text::kDefaultFont).string(); !fonts->Get(font, 32)) {
    return Failure{"the game's font " + font + " could not be opened; the game cannot show any text without it"};
  }

  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) Log::Warning("Could not create the data folder " + options.dataDir + ": " + ec.message());
  folderLock = platform.device->DataFolderInUseElsewhere() ? FolderLock::HeldByAnother() : FolderLock::Take(options.dataDir);

  settings = std::make_unique<Settings>(
      Settings::Load(root / "settings.json", folders.settingsFile, !options.settingsFile.empty()));
  if (!OpenStore()) {
    return Failure{"the progress store could not be opened, not even in memory"};
  }
  UserData::Bind(store.get());
  assets = std::make_unique<Assets>(root);
  UserData::RestoreFrameSelected(static_cast<int>(assets->ListFolder("Frames").size()));
  // Nothing on a 1080 x 1920 screen needs more; bigger photos are decoded scaled down.
  assets->SetWantedPictureSize({2048, 2048});
  const int budgetMib = std::clamp(settings->GetInt("assets.cacheBudgetMiB", 64), 0, 4096);
  assets->SetCacheBudget(static_cast<size_t>(budgetMib) << 20);
  reachability = std::make_unique<Reachability>([device = platform.device.get()] { return device->DetectReachability(); });
  web = std::make_unique<WebRequestPool>(MakeWebTransport());
  if (auto net = ParseReachability(settings->GetString("device.reachability", ""))) reachability->SetOverride(*net);

  if (auto created = CreateBackend(); !created) return created;
  if (!options.recordFile.empty()) PrepareAudioDriverForRecording(fixedStep);
  // Nobody hears a headless run: it opens no sound device (sources still count their plays).
  audio = options.headless ? std::make_unique<AudioDevice>() : std::make_unique<AudioDevice>(OpenAudioOutput());
  if (!options.recordFile.empty()) audio = AudioForRecording(std::move(audio));
  audio->SetMuted(settings->GetBool("audio.muted", false));

  WorldOptions wo;
  wo.seed = options.seed;
  wo.screenSize = backend->ScreenSize();
  world = std::make_unique<World>(wo);
  if (window) Cursor::Of(*world).SetBackend(MakeCursorBackend());
  EngineContext& ctx = EngineContext::Of(*world);
  ctx.store = store.get();
  ctx.settings = settings.get();
  ctx.assets = assets.get();
  ctx.fonts = fonts.get();
  ctx.audio = audio.get();
  ctx.reachability = reachability.get();
  ctx.web = web.get();
  ctx.device = platform.device.get();
  ctx.dataDir = options.dataDir;
  ctx.thumbnailsDir = folders.thumbnails.string();
  // The device language ("device.language" in the settings overrides the desktop's), unless the
  // player picked one in the options.
  translations = std::make_unique<Translations>(LanguageTable::Parse(Translations::ReadTable(assets->Root().string())),
                                                SystemLanguage(settings->GetString("device.language", ""),
                                                               platform.device->SystemLanguage()));
  translations->Restore(*store);
  ctx.translations = translations.get();
  ctx.dataReadOnly = folderLock.HeldElsewhere();

  RegisterGameScenes(*world);
  // The player's marks from the first frame, whichever scene the game starts in.
  ApplyHighContrastMarks(*world);
  // Ads and analytics live on an object that outlives scene loads, subscribed before any scene's
  // first frame raises an event.
  ServicesConfig sc;
  sc.journalPath = (std::filesystem::path(options.dataDir) / "analytics.db").string();
  CreateServicesObject(*world, *settings, sc);
  CreateNoticeOverlay(*world);
  if (!storeNotice.empty()) Notices::Of(*world).Post(storeNotice);

  LocalDay::Set(options.date);
  LaunchRequest& launch = LaunchRequest::Of(*world);
  launch.jigsawDifficulty = options.jigsawDifficulty;
  launch.jigsawPicture = options.jigsawPicture;
  launch.pictureListUrl = options.pictureListUrl;
  launch.photoFile = options.photoFile;
  launch.photoPieces = options.photoPieces;
  launch.photoResume = options.photoResume;
  launch.photoSeed = options.seed.value_or(0);

  const int first = options.scene.value_or(0);
  if (!world->HasScene(first)) {
    return Failure{"there is no scene number " + std::to_string(first)};
  }
  // Straight into a level, the game plays it as the menu's play button would: at difficulty 1,
  // so a win there is recorded (a difficulty of 0 would pay coins but record no star).
  if (first == kLevelScene && UserData::CurrentLevelDifficulty == 0) UserData::CurrentLevelDifficulty = 1;
  if (!options.recordFile.empty()) {
    auto started = StartRecording(options, *world, *backend);
    if (!started) return Failure{started.Error()};
    recording = std::move(*started);
    fixedStep = true;  // video time is game time, also in a window
  }
  CatchStopSignals();
  world->LoadSceneNow(first);
  return {};
}

void GameApp::Frame(float dt) {
  if (window) world->SetScreenSize(backend->ScreenSize());
  world->Step(dt);
  // A progress write that failed (a full disk) is told once, in the same words as a photo save's.
  if (auto failed = store->TakeWriteFailure()) {
    const WordsFor wordsFor = [this](std::string_view key, std::string_view english) {
      return LanguageText(*world, key, english);
    };
    Notices::Of(*world).Post(SaveTroubleText(ClassifySaveError(*failed, options.dataDir), wordsFor));
  }
  // A headless run shows nothing: building its draw lists would only lay out and rasterise text.
  // A recording at 30 fps films every second frame; off screen the others are not drawn.
  const bool offscreen = !window || window->IsOffscreen();
  const bool unseen = options.headless || (recording && offscreen && !recording->FilmsNextFrame());
  lastFrameDrawn = !unseen;
  if (!unseen) Draw();
  if (recording) recording->AfterFrame(dt);
  if (StopSignal()) quitRequested = true;
}

void GameApp::LayOutShownObjects() {
  // A drawing run has laid out its last frame already; a headless one builds the list only now.
  if (!lastFrameDrawn) BuildDrawList();
}

void GameApp::BuildDrawList() {
  drawList.Clear();
  BuildWorldDrawList(*world, drawList);
  BuildUiDrawList(*world, drawList);
}

void GameApp::Draw() {
  BuildDrawList();
  backend->Execute(drawList);
  backend->Present();
}

// A close request is just noted here and the frame still runs; the demo asks QuitRequested between
// frames and stops itself.
void GameApp::AdvanceFrame() {
  // A window keeps answering its system while the demo or the driver plays it.
  if (window && !PumpEvents()) quitRequested = true;
  Frame(kFixedFrame);
}

void GameApp::QueuePointer(PointerAction action, Vec2 screen) {
  const PointerEventType type = action == PointerAction::Down ? PointerEventType::Down
                                : action == PointerAction::Up ? PointerEventType::Up
                                                              : PointerEventType::Move;
  Pointer::Of(*world).QueueEvent({type, screen});
}

// Width and height scale separately: a 540 x 1200 screen gives 0.5 and 0.625, so driver points
// still span the whole screen when its shape differs from 1080 x 1920.
Vec2 GameApp::DriverToScreenScale() const {
  const Vec2i s = world->ScreenSize();
  return {s.x / kDriverScreen.x, s.y / kDriverScreen.y};
}

Result<Vec2> GameApp::ScreenPointOf(SceneObject& object) {
  if (auto* rect = object.GetComponent<UiRect>()) return rect->ScreenCenter();
  Camera* camera = Camera::Main(*world);
  if (!camera) return Failure{"the scene has no camera to place '" + object.Path() + "' on screen"};
  const Vec3 p = camera->WorldToScreenPoint(object.GetTransform().Position());
  return Vec2{p.x, p.y};
}

Result<void> GameApp::Screenshot(const std::string& path) {
  if (!backend->CanReadPixels()) return Failure{"screenshots need the GL backend (run without --headless)"};
  if (!lastFrameDrawn) {
    Draw();  // a frame the recording did not film
    lastFrameDrawn = true;
  }
  const Texture frame = backend->ReadPixels();
  if (frame.Width() == 0) return Failure{"the frame could not be read back"};
  if (auto written = WritePngFile(frame, path); !written) return Failure{written.Error()};
  return {};
}

nlohmann::json GameApp::StoreDump() {
  // Starting from object() makes an empty store answer {} where a default json value would print
  // null.
  nlohmann::json ints = nlohmann::json::object();
  nlohmann::json strings = nlohmann::json::object();
  for (const auto& [key, value] : store->AllInts()) ints[key] = value;
  for (const auto& [key, value] : store->AllStrings()) strings[key] = value;
  return {{"ints", std::move(ints)}, {"strings", std::move(strings)}};
}

nlohmann::json GameApp::AnalyticsRowsSinceLastCall() { return jig::AnalyticsRowsSinceLastCall(*world); }

Result<void> GameApp::AdsCommand(const std::string& verb, const std::string& argument) {
  return RunAdsCommand(*world, verb, argument);
}

Result<void> GameApp::SetReachability(const std::string& mode) {
  auto value = ParseReachability(mode);
  if (!value) return Failure{"unknown network mode '" + mode + "'"};
  reachability->SetOverride(*value);
  return {};
}

bool GameApp::PumpEvents() { return !jig::PumpEvents(*platform.events, *world).quit; }

int GameApp::RunDriver() {
  const std::unique_ptr<Driver> driver = MakeDriver();
  Log::SetEcho(true);  // logs go to standard error; answers alone on standard output
  std::string line;
  while (!driver->QuitRequested() && !quitRequested && !StopSignal()) {
    const DriverLine read = ReadDriverLine(std::cin, line, Driver::kMaxLineBytes);
    if (read == DriverLine::End) break;
    std::cout << (read == DriverLine::TooLong ? Driver::kTooLongAnswer : driver->Handle(line)) << '\n' << std::flush;
  }
  return 0;
}

int GameApp::WriteScreenshot() {
  if (options.screenshot.empty()) return 0;
  if (auto shot = Screenshot(options.screenshot); !shot) {
    Log::Error("Screenshot failed: " + shot.Error());
    return 1;
  }
  Log::Info("Screenshot written to " + options.screenshot);
  return 0;
}

int GameApp::RunDemo() {
  // In a real window the demo keeps the game's pace; off screen and headless it runs flat out.
  const bool interactive = window != nullptr && !fixedStep;
  if (options.jigsawDifficulty) {
    JigsawDemoPlayer demo(*this, *options.demoLevels, options.demoShotsDir, interactive);
    if (options.frames) demo.SetFrameBudget(*options.frames);
    return demo.Run();
  }
  DemoPlayer demo(*this, *options.demoLevels, options.demoShotsDir, interactive);
  if (options.frames) demo.SetFrameBudget(*options.frames);
  return demo.Run();
}

int GameApp::Run() {
  const int code = RunFrames();
  if (recording) return FinishRecording(*recording, options.recordFile, code, !options.driver);
  return StopSignal() ? 128 + StopSignal() : code;
}

int GameApp::RunFrames() {
  if (options.driver) return RunDriver();
  if (options.demoLevels) {
    const int code = RunDemo();
    // A demo of a fixed length has played its frames: the screenshot is of its last one.
    if (code == 0 && options.frames && !quitRequested) return WriteScreenshot();
    if (code != 0 || !window || fixedStep || quitRequested) return code;
    // In a window the player takes over after the demo.
  }
  if (options.frames) {
    for (long long i = 0; i < *options.frames; ++i) {
      if (!PumpEvents() || quitRequested) return 0;
      Frame(kFixedFrame);
    }
    return WriteScreenshot();
  }
  if (!window) {
    Log::Error("Headless runs need --frames N, --driver or --demo: there is nothing to look at");
    return 2;
  }
  return recording ? RunRecordingWindow() : RunRestingWindow();
}

int GameApp::RunRecordingWindow() {
  using Clock = std::chrono::steady_clock;
  while (PumpEvents() && !quitRequested) {
    const auto now = Clock::now();
    // Video time is game time: whole frames, and a player in a window must not see it run fast.
    Frame(kFixedFrame);
    if (!window->IsOffscreen()) std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
  }
  return 0;
}

GameApp::WindowFrame GameApp::RunWindowFrame() {
  using Clock = std::chrono::steady_clock;
  WindowFrame frame;
  if (windowLoop.stepped == 0) windowLoop.began = windowLoop.last = Clock::now();
  const PumpResult pumped = jig::PumpEvents(*platform.events, *world);
  if (pumped.quit) {
    frame.quit = true;
    return frame;
  }
  if (pumped.screenLost) windowLoop.picture.Invalidate();
  frame.start = Clock::now();
  // A stall (window dragged, breakpoint) is not game time; a planned rest is.
  const float dt = std::min(std::chrono::duration<float>(frame.start - windowLoop.last).count(),
                            static_cast<float>(std::max(0.1, windowLoop.rested)));
  windowLoop.last = frame.start;
  world->SetScreenSize(backend->ScreenSize());
  world->Step(dt);
  ++windowLoop.stepped;
  BuildDrawList();
  frame.changed = windowLoop.picture.Changed(drawList);
  if (frame.changed) {
    backend->Execute(drawList);
    backend->Present();
    ++windowLoop.drawn;
  }
  FrameDemand demand = ReadFrameDemand(*world);
  demand.inputArrived = pumped.delivered > 0;
  demand.pictureChanged = frame.changed;
  windowLoop.rested = frame.rest = SecondsUntilNextFrame(demand);
  if (StopSignal()) quitRequested = true;
  frame.quit = quitRequested;
  return frame;
}

void GameApp::LogWindowLoop() const {
  using Clock = std::chrono::steady_clock;
  const double seconds =
      windowLoop.stepped == 0 ? 0 : std::chrono::duration<double>(Clock::now() - windowLoop.began).count();
  Log::Info("The window loop stepped " + std::to_string(windowLoop.stepped) + " frames and drew " +
            std::to_string(windowLoop.drawn) + " in " + std::to_string(static_cast<int>(seconds)) + " s");
}

int GameApp::RunRestingWindow() {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / std::max(1, window->RefreshRate())));
  while (!quitRequested && !StopSignal()) {
    const WindowFrame frame = RunWindowFrame();
    if (frame.quit) break;
    if (frame.rest > 0) {
      platform.events->WaitForEvent(frame.rest);  // input ends the rest at once
    } else if (!(frame.changed && window->PresentWaitsForDisplay())) {
      std::this_thread::sleep_until(frame.start + period);  // a frame a refresh, where the swap does not wait
    }
  }
  LogWindowLoop();
  return 0;
}

std::unique_ptr<Driver> GameApp::MakeDriver() {
  auto driver = std::make_unique<Driver>(*this, startupLog ? startupLog->Take() : std::vector<LogLine>{});
  startupLog.reset();
  return driver;
}

void GameApp::StartOwnPhoto(const std::string& path) {
  LaunchRequest& launch = LaunchRequest::Of(*world);
  launch.ClearPhoto();
  launch.photoFile = path;
  world->LoadScene(kJigsawScene);
}

}  // namespace jig
