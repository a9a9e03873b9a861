#include "app/game_app.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/demo_player.h"
#include "app/jigsaw_demo_player.h"
#include "app/driver.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/file_drop.h"
#include "engine/input/pointer.h"
#include "engine/input/wheel.h"
#include "engine/io/assets.h"
#include "engine/io/image_codec.h"
#include "engine/io/key_value_store.h"
#include "engine/io/reachability.h"
#include "engine/io/settings.h"
#include "engine/io/web_request_pool.h"
#include "engine/render/camera.h"
#include "engine/render/text_raster.h"
#include "engine/render/world_draw_list.h"
#include "engine/run/engine_context.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_rect.h"
#include "platform/gl/gl_backend.h"
#include "platform/headless/null_backend.h"
#include "platform/sdl/sdl_window.h"
#include "progress/user_data.h"
#include "scenes/scene_registry.h"
#include "shared/launch_request.h"
#include "services/services_driver.h"
#include "services/services_object.h"

namespace jig {
namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr Vec2 kDriverScreen{1080, 1920};

std::filesystem::path AssetsRoot() {
  if (const char* env = std::getenv("JIGSWAP_ASSETS_DIR"); env && *env) return env;
  return JIGSWAP_ASSETS_DIR;
}

}  // namespace

GameApp::GameApp(CommandLine o) : options(std::move(o)) {}

GameApp::~GameApp() {
  // Scene objects (and the sounds, textures and requests they hold) go before the services.
  world.reset();
  web.reset();  // after the world: requests held by scene objects go first
  UserData::Bind(nullptr);
  backend.reset();
  window.reset();
}

bool GameApp::OpenStore() {
  const std::string path = (std::filesystem::path(options.dataDir) / "progress.db").string();
  auto opened = KeyValueStore::Open(path);
  if (opened) {
    store = std::make_unique<KeyValueStore>(std::move(*opened));
    return true;
  }
  Log::Error("The progress store " + path + " could not be opened (" + opened.Error() +
             "); this run keeps progress in memory only");
  auto memory = KeyValueStore::Open(std::string(KeyValueStore::kInMemory));
  if (!memory) return false;
  store = std::make_unique<KeyValueStore>(std::move(*memory));
  return true;
}

bool GameApp::CreateBackend(std::string& error) {
  if (options.headless) {
    backend = std::make_unique<NullBackend>();
    return true;
  }
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool offscreen = driver && std::string(driver) == "offscreen";
  WindowOptions wo;
  if (offscreen) {
    wo.width = 1080;
    wo.height = 1920;
    wo.offscreen = true;
  } else {
    wo.width = settings->GetInt("window.width", 540);
    wo.height = settings->GetInt("window.height", 960);
  }
  WindowResult created = SdlWindow::Create(wo);
  if (!created.Ok()) {
    error = "no window could be opened: " + created.error +
            "\n(run with --headless, or with SDL_VIDEODRIVER=offscreen to draw without a display)";
    return false;
  }
  window = std::move(created.window);
  auto gl = GlBackend::Create(*window);
  if (!gl.Ok()) {
    error = "OpenGL ES 3 is not available: " + gl.error;
    return false;
  }
  backend = std::move(gl.backend);
  fixedStep = offscreen;
  return true;
}

bool GameApp::Start(std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) Log::Warning("Could not create the data folder " + options.dataDir + ": " + ec.message());

  const std::filesystem::path root = AssetsRoot();
  const std::filesystem::path userSettings = options.settingsFile.empty()
                                                 ? std::filesystem::path(options.dataDir) / "settings.json"
                                                 : std::filesystem::path(options.settingsFile);
  settings = std::make_unique<Settings>(Settings::Load(root / "settings.json", userSettings));
  // Ad unit ids identify the publisher's account: never in the log, like the keys.
  for (const char* id : {"ads.interstitialId", "ads.bannerId", "ads.rewardedId"}) settings->MarkSecret(id);
  if (!OpenStore()) {
    error = "the progress store could not be opened, not even in memory";
    return false;
  }
  UserData::Bind(store.get());
  assets = std::make_unique<Assets>(root);
  fonts = std::make_unique<FontLibrary>();
  reachability = std::make_unique<Reachability>();
  web = std::make_unique<WebRequestPool>();
  if (auto net = ParseReachability(settings->GetString("device.reachability", ""))) reachability->SetOverride(*net);

  if (!CreateBackend(error)) return false;
  if (options.headless && !std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  audio = std::make_unique<AudioDevice>();
  audio->SetMuted(settings->GetBool("audio.muted", false));

  WorldOptions wo;
  wo.seed = options.seed;
  wo.screenSize = backend->ScreenSize();
  world = std::make_unique<World>(wo);
  EngineContext& ctx = EngineContext::Of(*world);
  ctx.store = store.get();
  ctx.settings = settings.get();
  ctx.assets = assets.get();
  ctx.fonts = fonts.get();
  ctx.audio = audio.get();
  ctx.reachability = reachability.get();
  ctx.web = web.get();
  ctx.dataDir = options.dataDir;

  RegisterGameScenes(*world);
  // Ads and analytics live on an object that outlives scene loads, subscribed before any scene's
  // first frame raises an event.
  ServicesConfig sc;
  sc.journalPath = (std::filesystem::path(options.dataDir) / "analytics.db").string();
  CreateServicesObject(*world, *settings, sc);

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
    error = "there is no scene number " + std::to_string(first);
    return false;
  }
  world->LoadSceneNow(first);
  return true;
}

void GameApp::Frame(float dt) {
  if (window) world->SetScreenSize(backend->ScreenSize());
  world->Step(dt);
  Draw();
}

void GameApp::Draw() {
  drawList.Clear();
  BuildWorldDrawList(*world, drawList);
  BuildUiDrawList(*world, drawList);
  backend->Execute(drawList);
  backend->Present();
}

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

Vec2 GameApp::DriverToScreenScale() const {
  const Vec2i s = world->ScreenSize();
  return {s.x / kDriverScreen.x, s.y / kDriverScreen.y};
}

std::optional<Vec2> GameApp::ScreenPointOf(SceneObject& object, std::string& error) {
  if (auto* rect = object.GetComponent<UiRect>()) return rect->ScreenCenter();
  Camera* camera = Camera::Main(*world);
  if (!camera) {
    error = "the scene has no camera to place '" + object.Path() + "' on screen";
    return std::nullopt;
  }
  const Vec3 p = camera->WorldToScreenPoint(object.GetTransform().Position());
  return Vec2{p.x, p.y};
}

std::optional<std::string> GameApp::Screenshot(const std::string& path) {
  if (!backend->CanReadPixels()) return "screenshots need the GL backend (run without --headless)";
  const Texture frame = backend->ReadPixels();
  if (frame.Width() == 0) return "the frame could not be read back";
  if (auto written = WritePngFile(frame, path); !written) return written.Error();
  return std::nullopt;
}

nlohmann::json GameApp::StoreDump() {
  nlohmann::json ints = nlohmann::json::object();
  nlohmann::json strings = nlohmann::json::object();
  for (const auto& [key, value] : store->AllInts()) ints[key] = value;
  for (const auto& [key, value] : store->AllStrings()) strings[key] = value;
  return {{"ints", std::move(ints)}, {"strings", std::move(strings)}};
}

nlohmann::json GameApp::AnalyticsRowsSinceLastCall() { return jig::AnalyticsRowsSinceLastCall(*world); }

std::optional<std::string> GameApp::AdsCommand(const std::string& verb, const std::string& argument) {
  return RunAdsCommand(*world, verb, argument);
}

std::optional<std::string> GameApp::SetReachability(const std::string& mode) {
  auto value = ParseReachability(mode);
  if (!value) return "unknown network mode '" + mode + "'";
  reachability->SetOverride(*value);
  return std::nullopt;
}

bool GameApp::PumpEvents() {
  if (!window) return true;
  SDL_Event e;
  const Vec2i drawable = window->DrawableSize();
  const Vec2i win = window->WindowSize();
  const float sx = win.x > 0 ? static_cast<float>(drawable.x) / win.x : 1;
  const float sy = win.y > 0 ? static_cast<float>(drawable.y) / win.y : 1;
  Pointer& pointer = Pointer::Of(*world);
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointer.QueueEvent({e.type == SDL_MOUSEBUTTONDOWN ? PointerEventType::Down : PointerEventType::Up,
                            {e.button.x * sx, e.button.y * sy}});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer.QueueEvent({PointerEventType::Move, {e.motion.x * sx, e.motion.y * sy}});
        break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        Wheel::Of(*world).Queue(e.wheel.preciseY, {mx * sx, my * sy});
        break;
      }
      case SDL_DROPFILE:
        if (e.drop.file) {
          FileDrop::Of(*world).Queue(e.drop.file);
          SDL_free(e.drop.file);
        }
        break;
      case SDL_MULTIGESTURE:
        // Pinch: a relative change of finger spread, as zoom steps about the fingers' centre.
        if (e.mgesture.numFingers >= 2 && e.mgesture.dDist != 0) {
          Wheel::Of(*world).Queue(e.mgesture.dDist * 20, {e.mgesture.x * drawable.x, e.mgesture.y * drawable.y});
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // The first finger down drives the pointer until it lifts.
        static SDL_FingerID active = -1;
        if (e.type == SDL_FINGERDOWN && active == -1) active = e.tfinger.fingerId;
        if (e.tfinger.fingerId != active) break;
        const Vec2 p{e.tfinger.x * drawable.x, e.tfinger.y * drawable.y};
        const PointerEventType type = e.type == SDL_FINGERDOWN ? PointerEventType::Down
                                      : e.type == SDL_FINGERUP ? PointerEventType::Up
                                                               : PointerEventType::Move;
        pointer.QueueEvent({type, p});
        if (e.type == SDL_FINGERUP) active = -1;
        break;
      }
      default:
        break;
    }
  }
  return true;
}

int GameApp::RunDriver() {
  Driver driver(*this);
  Log::SetEcho(true);  // logs go to standard error; answers alone on standard output
  std::string line;
  while (!driver.QuitRequested() && std::getline(std::cin, line)) {
    std::cout << driver.Handle(line) << '\n' << std::flush;
  }
  return 0;
}

int GameApp::RunDemo() {
  // In a real window the demo keeps the game's pace; off screen and headless it runs flat out.
  const bool interactive = window != nullptr && !fixedStep;
  if (options.jigsawDifficulty) {
    JigsawDemoPlayer demo(*this, *options.demoLevels, options.demoShotsDir, interactive);
    return demo.Run();
  }
  DemoPlayer demo(*this, *options.demoLevels, options.demoShotsDir, interactive);
  return demo.Run();
}

int GameApp::Run() {
  if (options.driver) return RunDriver();
  if (options.demoLevels) {
    const int code = RunDemo();
    if (code != 0 || !window || fixedStep || quitRequested) return code;
    // In a window the player takes over after the demo.
  }
  if (options.frames) {
    for (long long i = 0; i < *options.frames; ++i) {
      if (!PumpEvents()) return 0;
      Frame(kFixedFrame);
    }
    if (!options.screenshot.empty()) {
      if (auto err = Screenshot(options.screenshot)) {
        Log::Error("Screenshot failed: " + *err);
        return 1;
      }
      Log::Info("Screenshot written to " + options.screenshot);
    }
    return 0;
  }
  if (!window) {
    Log::Error("Headless runs need --frames N, --driver or --demo: there is nothing to look at");
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (PumpEvents()) {
    const auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    if (fixedStep) dt = kFixedFrame;
    if (dt > 0.1f) dt = 0.1f;  // a stall (window dragged, breakpoint) is not game time
    Frame(dt);
  }
  return 0;
}

}  // namespace jig
