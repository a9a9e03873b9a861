// The jigsaw's picture packs: the cache write of one 720 x 1080 picture through the downloader
// (JPEG quality 75 + Base64 + committed store write; goal under 5 ms), its read (store + Base64 +
// decode; goal under 4 ms), the controller's grey conversion of 720 x 1080 (goal under 3 ms), and
// the longest frame while a pack of five 720 x 1080 pictures arrives from a loopback server (the
// reported time is that frame; goal under 16 ms); and fourteen packs of 4000 x 3000 camera pictures:
// the resident memory they add against the game's own 69 pictures, and the longest frame while a
// pack of them opens from the cache (goal under 33 ms).
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/io/image_codec.h"
#include "engine/io/key_value_store.h"
#include "engine/io/reachability.h"
#include "engine/io/web_request_pool.h"
#include "engine/run/engine_context.h"
#include "engine/ui/image.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/packs/image_download_script.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

using Clock = std::chrono::steady_clock;

TexturePtr GamePicture(int n) {
  Assets assets;
  const auto files = assets.ListFolder("PuzzleImages/Food");
  TexturePtr picture = assets.LoadTexture(files[static_cast<size_t>(n) % files.size()]);
  return picture ? picture : std::make_shared<Texture>(720, 1080, Rgba8{120, 80, 40, 255});
}

// The downloader on a "Controller" object of a world whose store is a real file.
struct PackWorld {
  explicit PackWorld(const test::TempDir& dir, const std::string& listUrl = "http://127.0.0.1:9/list")
      : store(std::make_unique<KeyValueStore>(KeyValueStore::Open(dir.File("bench/store.db")).Value())),
        world(WorldOptions{.seed = 7}) {
    Log::SetEcho(false);
    reach.SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    EngineContext& ctx = EngineContext::Of(world);
    ctx.store = store.get();
    ctx.assets = &assets;
    ctx.web = &pool;
    ctx.reachability = &reach;
    SceneObject* controller = world.CreateObject("Controller");
    ui = controller->AddComponent<ControlUI>();
    // Buttons, so that every picture shown is also turned grey as in the game.
    for (int n = 0; n < 9; ++n) ui->buttonImages.push_back(world.CreateObject("Button")->AddComponent<Image>());
    downloader = controller->AddComponent<ImageDownloadScript>();
    downloader->onlyOnlineImages = true;
    downloader->textURL = listUrl;
    downloader->builtInPictures.clear();
    world.Step(1.0f / 60.0f);
  }

  std::unique_ptr<KeyValueStore> store;
  Assets assets;
  WebRequestPool pool;
  Reachability reach;
  World world;
  ControlUI* ui = nullptr;
  ImageDownloadScript* downloader = nullptr;
};

void BM_JigsawCacheWrite(benchmark::State& state) {
  test::TempDir dir;
  PackWorld w(dir);
  const TexturePtr picture = GamePicture(0);
  int n = 0;
  for (auto _ : state) w.downloader->WriteTextureToStore(n++ % 8, picture);
}
BENCHMARK(BM_JigsawCacheWrite)->Unit(benchmark::kMillisecond);

void BM_JigsawCacheRead(benchmark::State& state) {
  test::TempDir dir;
  PackWorld w(dir);
  w.downloader->WriteTextureToStore(0, GamePicture(0));
  for (auto _ : state) benchmark::DoNotOptimize(w.downloader->ReadTextureFromStore(0));
}
BENCHMARK(BM_JigsawCacheRead)->Unit(benchmark::kMillisecond);

void BM_JigsawGreyConversion(benchmark::State& state) {
  const TexturePtr picture = GamePicture(1);
  for (auto _ : state) benchmark::DoNotOptimize(ControlUI::ConvertToGrayscale(picture));
}
BENCHMARK(BM_JigsawGreyConversion)->Unit(benchmark::kMillisecond);

// A loopback HTTP/1.0 server just good enough for the pack: /list and /N.jpg, one request per
// connection, from a thread of its own.
class TinyPictureServer {
 public:
  explicit TinyPictureServer(std::vector<std::string> pictures) : jpegs(std::move(pictures)) {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    listen(listener, 16);
    thread = std::thread([this] { Serve(); });
  }
  ~TinyPictureServer() {
    stopping = true;
    shutdown(listener, SHUT_RDWR);
    close(listener);
    thread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

 private:
  void Serve() {
    while (!stopping) {
      const int client = accept(listener, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[2048];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<size_t>(got));
      }
      const size_t start = request.find(' ') + 1;
      const std::string path = request.substr(start, request.find(' ', start) - start);
      std::string body;
      if (path.rfind("/list", 0) == 0) {
        for (size_t n = 0; n < jpegs.size(); ++n) body += Url("/" + std::to_string(n) + ".jpg") + ";";
      } else {
        const size_t n = std::stoul(path.substr(1));
        if (n < jpegs.size()) body = jpegs[n];
      }
      const std::string answer =
          "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      for (size_t sent = 0; sent < answer.size();) {
        const ssize_t put = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) break;
        sent += static_cast<size_t>(put);
      }
      close(client);
    }
  }

  std::vector<std::string> jpegs;
  int listener = -1;
  int port = 0;
  std::atomic<bool> stopping{false};
  std::thread thread;
};

// Every iteration is a fresh game (empty cache) loading pictures 0..4 as one pack. Frames are paced
// about 2 ms apart so the transfers move; the reported time is the longest single frame.
void BM_JigsawPackOfFiveArriving(benchmark::State& state) {
  Assets assets;
  std::vector<std::string> jpegs;
  for (const std::string& file : assets.ListFolder("PuzzleImages/Food")) {
    std::ifstream in(assets.Root() / file, std::ios::binary);
    jpegs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (jpegs.size() == 5) break;
  }
  TinyPictureServer server(jpegs);
  double longestMs = 0, totalMs = 0;
  long frames = 0;
  for (auto _ : state) {
    test::TempDir dir;
    PackWorld w(dir, server.Url("/list"));
    w.ui->packsCargados = 1;  // a later pack: five pictures from posicionPrimero = 0
    w.downloader->LoadList();
    double longest = 0;
    for (int i = 0; i < 5000 && w.downloader->packState != PackLoadState::Loaded &&
                    w.downloader->packState != PackLoadState::Failed;
         ++i) {
      const auto start = Clock::now();
      w.world.Step(1.0f / 60.0f);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      longest = std::max(longest, ms);
      totalMs += ms;
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (w.downloader->puzzleImageList.size() != 5) state.SkipWithError("the pack did not arrive");
    longestMs = std::max(longestMs, longest);
    state.SetIterationTime(longest / 1000.0);
  }
  state.counters["longestFrameMs"] = longestMs;
  state.counters["meanFrameMs"] = frames > 0 ? totalMs / static_cast<double>(frames) : 0;
  state.counters["framesPerPack"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_JigsawPackOfFiveArriving)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Resident bytes of this process.
size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Frames until the pack in progress has loaded or failed, about 1 ms apart; the longest one (ms).
double StepUntilSettled(PackWorld& w) {
  double longest = 0;
  for (int i = 0; i < 20000 && w.downloader->packState != PackLoadState::Loaded &&
                  w.downloader->packState != PackLoadState::Failed;
       ++i) {
    const auto start = Clock::now();
    w.world.Step(1.0f / 60.0f);
    longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return longest;
}

// Fourteen packs (69 pictures) one after another, each revealed as the controller does.
void OpenFourteenPacks(PackWorld& w, benchmark::State& state) {
  for (int pack = 0; pack < 14; ++pack) {
    w.downloader->packState = PackLoadState::Idle;
    if (pack == 0 && w.downloader->onlyOnlineImages) {
      w.downloader->LoadList();
    } else {
      w.downloader->LoadPack();
    }
    StepUntilSettled(w);
    if (w.downloader->packState != PackLoadState::Loaded) state.SkipWithError("a pack did not load");
    w.ui->posicionPrimero += pack == 0 ? 4 : 5;
    w.ui->packsCargados = pack + 1;
  }
}

std::string CameraPicture() {
  Texture picture(4000, 3000);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      picture.SetPixel(x, y, Rgba8{static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 3), static_cast<uint8_t>((x ^ y) & 0xFF), 255});
    }
  }
  const auto jpeg = EncodeJpeg(picture, 85);
  return std::string(jpeg->begin(), jpeg->end());
}

// The game's 69 pictures as fourteen packs: the memory they add is the baseline of the next one.
void BM_JigsawFourteenBuiltInPacks(benchmark::State& state) {
  size_t added = 0;
  for (auto _ : state) {
    test::TempDir dir;
    const size_t before = ResidentBytes();
    PackWorld w(dir);
    w.downloader->onlyOnlineImages = false;
    w.downloader->builtInPictures = w.downloader->BuiltInPictureOrder();
    OpenFourteenPacks(w, state);
    added = ResidentBytes() - std::min(before, ResidentBytes());
  }
  state.counters["addedMB"] = static_cast<double>(added) / (1024.0 * 1024.0);
}
BENCHMARK(BM_JigsawFourteenBuiltInPacks)->Unit(benchmark::kMillisecond)->Iterations(1);

// 69 camera pictures of 4000 x 3000 from a loopback server as fourteen packs: the resident memory
// they add; then a restarted game opens the first pack from the cache: its longest frame.
void BM_JigsawFourteenPacksOfCameraPictures(benchmark::State& state) {
  TinyPictureServer server(std::vector<std::string>(69, CameraPicture()));
  size_t added = 0;
  double longestCachedMs = 0;
  for (auto _ : state) {
    test::TempDir dir;
    {
      const size_t before = ResidentBytes();
      PackWorld w(dir, server.Url("/list"));
      OpenFourteenPacks(w, state);
      added = ResidentBytes() - std::min(before, ResidentBytes());
    }
    PackWorld again(dir, server.Url("/list"));
    again.reach.SetOverride(NetworkReachability::NotReachable);
    again.ui->packsCargados = 1;  // five pictures from 0, all cached
    again.downloader->packState = PackLoadState::Idle;
    again.downloader->LoadPack();
    longestCachedMs = std::max(longestCachedMs, StepUntilSettled(again));
    if (again.downloader->packState != PackLoadState::Loaded) state.SkipWithError("the cached pack did not load");
  }
  state.counters["addedMB"] = static_cast<double>(added) / (1024.0 * 1024.0);
  state.counters["cachedPackLongestFrameMs"] = longestCachedMs;
}
BENCHMARK(BM_JigsawFourteenPacksOfCameraPictures)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace jig
