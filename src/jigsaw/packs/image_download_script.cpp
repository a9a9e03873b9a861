#include "jigsaw/packs/image_download_script.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <mutex>
#include <span>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/io/key_value_store.h"
#include "engine/io/reachability.h"
#include "engine/io/settings.h"
#include "engine/io/web_request.h"
#include "engine/run/engine_context.h"
#include "jigsaw/packs/pack_host.h"
#include "jigsaw/packs/picture_cache.h"
#include "jigsaw/packs/picture_list.h"
#include "shared/daily_play.h"
#include "shared/launch_request.h"

namespace jig {

// A second connection to the game's store, used by one worker at a time.
struct CacheConnection {
  CacheConnection(const KeyValueStore* shared, KeyValueStore connection) : of(shared), store(std::move(connection)) {}
  const KeyValueStore* of;  // the store it shares a file with; compared, never dereferenced
  std::mutex mutex;
  KeyValueStore store;
};

namespace {

const std::string kAmountKey = "amountPuzzlesTotal";

// Neither the list nor a picture may point the game at a local file, and a redirect never does
// either (the request layer keeps redirects on http and https).
WebRequestOptions JigsawRequestOptions() {
  WebRequestOptions options;
  options.allowFile = false;
  options.maxBytes = 20u * 1024u * 1024u;
  return options;
}

struct PreparedPicture {
  TexturePtr picture;
  std::string cacheText;  // empty when the picture could not be encoded for the cache
  bool cached = false;    // the text was committed to the store by the worker
  std::string error;
};

// A decoded cache entry as picture n; a damaged one counts as not cached.
TexturePtr CachedPictureTexture(int n, Result<Texture> picture) {
  if (!picture) {
    Log::Warning("Cached image " + std::to_string(n) + " is damaged (" + picture.Error() + "); it counts as not cached.");
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(std::move(*picture));
  texture->name = "picture" + std::to_string(n);
  return texture;
}

// Runs on a worker thread: pure work on the bytes and, given a connection, the cache's committed
// write (its sync is the slow part); no logging, no world.
PreparedPicture PreparePicture(const std::string& bytes, const std::shared_ptr<CacheConnection>& cache,
                               const std::string& cacheKey) {
  PreparedPicture out;
  auto decoded =
      DecodePictureBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  if (!decoded) {
    out.error = decoded.Error();
    return out;
  }
  out.picture = std::make_shared<Texture>(std::move(*decoded));
  auto text = EncodeCachedPicture(*out.picture);
  if (!text) {
    out.error = text.Error();
    return out;
  }
  out.cacheText = std::move(*text);
  if (cache) {
    const std::lock_guard lock(cache->mutex);
    out.cached = cache->store.SetString(cacheKey, out.cacheText);
    if (!out.cached) out.error = cache->store.TakeWriteFailure().value_or("the store refused it");
  }
  return out;
}

}  // namespace

const char* EnumName(PackLoadState state) {
  switch (state) {
    case PackLoadState::Idle:
      return "Idle";
    case PackLoadState::Loading:
      return "Loading";
    case PackLoadState::Loaded:
      return "Loaded";
    case PackLoadState::Failed:
      return "Failed";
  }
  return "Idle";
}

std::string ImageDownloadScript::CacheKey(int puzzleNum) { return "puzzleGuardado" + std::to_string(puzzleNum); }

void ImageDownloadScript::OnCreate() { Configure(); }

void ImageDownloadScript::Configure() {
  World& world = GetWorld();
  std::string url;
  if (const LaunchRequest* launch = world.FindService<LaunchRequest>()) url = launch->pictureListUrl;
  const EngineContext* ctx = world.FindService<EngineContext>();
  if (url.empty() && ctx && ctx->settings) url = ctx->settings->GetString("jigsaw.pictureListUrl", "");
  // The daily puzzle is one of the game's own pictures, the same on every machine.
  if (const DailyPlay* daily = world.FindService<DailyPlay>(); daily && daily->Playing(DailyGame::Jigsaw)) url.clear();
  if (!url.empty()) {
    onlyOnlineImages = true;
    textURL = url;
    builtInPictures.clear();
  } else {
    onlyOnlineImages = false;
    textURL.clear();
    builtInPictures = BuiltInPictureOrder();
  }
}

std::vector<std::string> ImageDownloadScript::BuiltInPictureOrder() const {
  std::vector<std::string> order;
  for (BuiltInPicture& picture : BuiltInPictures(GetWorld())) {
    order.push_back(std::move(picture.path));
  }
  return order;
}

int ImageDownloadScript::BuiltInCount() const {
  return builtInPictures.empty() ? static_cast<int>(puzzleImageList.size()) : static_cast<int>(builtInPictures.size());
}

TexturePtr ImageDownloadScript::LoadBuiltInPicture(int n) {
  if (n < 0 || n >= BuiltInCount()) return nullptr;
  if (static_cast<size_t>(n) >= puzzleImageList.size()) puzzleImageList.resize(n + 1);
  if (!puzzleImageList[n] && static_cast<size_t>(n) < builtInPictures.size()) {
    EngineContext* ctx = GetWorld().FindService<EngineContext>();
    if (ctx && ctx->assets) {
      puzzleImageList[n] = ctx->assets->LoadTexture(builtInPictures[n]);
    } else {
      Assets assets;
      puzzleImageList[n] = assets.LoadTexture(builtInPictures[n]);
    }
    if (!puzzleImageList[n]) Log::Warning("Built-in picture " + std::to_string(n) + " could not be loaded.");
  }
  return puzzleImageList[n];
}

TexturePtr ImageDownloadScript::PictureForPlay(int n) {
  if (!onlyOnlineImages) return LoadBuiltInPicture(n);
  if (n < 0) return nullptr;
  if (static_cast<size_t>(n) < puzzleImageList.size() && puzzleImageList[n]) return puzzleImageList[n];
  TexturePtr cached = ReadTextureFromStore(n);
  if (cached) PlacePicture(n, cached, true);
  return cached;
}

KeyValueStore* ImageDownloadScript::Store() const {
  const EngineContext* ctx = GetWorld().FindService<EngineContext>();
  return ctx ? ctx->store : nullptr;
}

std::shared_ptr<WebRequest> ImageDownloadScript::Get(std::string url) const {
  const EngineContext* ctx = GetWorld().FindService<EngineContext>();
  if (!ctx) return WebRequest::Failed(std::move(url), "web requests are unavailable in this run");
  return ctx->Request(std::move(url), JigsawRequestOptions());
}

PackHost* ImageDownloadScript::Host() const { return Object().GetComponent<PackHost>(); }

int ImageDownloadScript::PacksLoaded() const {
  const PackHost* host = Host();
  return host ? host->PacksShown() : 0;
}

int ImageDownloadScript::FirstOfPack() const {
  const PackHost* host = Host();
  return host ? host->FirstPictureOfNextPack() : 0;
}

void ImageDownloadScript::OnStart() {
  if (onlyOnlineImages) puzzleImageList.clear();
  KeyValueStore* store = Store();
  totalPuzzleAmount = store ? store->GetInt(kAmountKey, 0) : 0;
  // The stored count belongs to the last downloaded list; the built-in pictures have their own.
  if (!onlyOnlineImages) totalPuzzleAmount = BuiltInCount();
  StartRoutine(CheckInternetRoutine());
  puzzleImageURL = textURL;
}

bool ImageDownloadScript::CheckInternet() {
  if (!onlyOnlineImages) {
    isWifiConnected = true;
    connectedOnline = true;
    return true;
  }
  const EngineContext* ctx = GetWorld().FindService<EngineContext>();
  const NetworkReachability reach = ctx && ctx->reachability ? ctx->reachability->Current() : NetworkReachability::NotReachable;
  connectedOnline = reach != NetworkReachability::NotReachable;
  isWifiConnected = reach == NetworkReachability::ReachableViaLocalAreaNetwork;
  return connectedOnline;
}

Routine ImageDownloadScript::CheckInternetRoutine() {
  while (onlyOnlineImages) {
    CheckInternet();
    co_await Seconds{kConnectivityPollSeconds};
  }
}

double ImageDownloadScript::Now() const { return GetWorld().GetTime().timeAsDouble; }

void ImageDownloadScript::LoadList() {
  if (!onlyOnlineImages) {
    GetImagesOffline();
    return;
  }
  if (downloadingPack) return;
  // Asked again too soon after a failure: no request, the pack goes on as offline with the last
  // answer (cached pictures load, the first uncached one reports why).
  if (!listBackoff.Ready(Now())) {
    LoadPack();
    return;
  }
  downloadingPack = true;
  StartRoutine(DownloadListRoutine());
}

Routine ImageDownloadScript::DownloadListRoutine() {
  const int stamp = GetWorld().GetRandom().Range(0, 1000);
  listCancelled = false;
  wwwImageLinks = Get(ListRequestUrl(puzzleImageURL, stamp));
  const std::shared_ptr<WebRequest> request = wwwImageLinks;
  StartRoutine(TimeLimitToListDownload());
  co_await request;
  // A failed list is not reported here: the pack routine that LoadPack starts goes on as offline
  // and reports it only if the pack needs a picture it cannot take from the cache.
  if (ListArrived()) {
    listBackoff.Succeeded();
    listFailure = DownloadFailure::None;
  } else {
    listFailure = listCancelled ? DownloadFailure::NoConnection : ClassifyListRequest(*request);
    if (listFailure == DownloadFailure::None) listFailure = DownloadFailure::UnreadableList;
    listBackoff.Failed(Now());
    if (listCancelled) {
      // The time limit has logged it.
    } else if (!request->Error().empty()) {
      Log::Warning("Download error: " + request->Error() + ". The picture list has not been loaded.");
    } else {
      Log::Warning("The picture list arrived empty.");
    }
  }
  LoadPack();
}

bool ImageDownloadScript::ListArrived() const {
  return wwwImageLinks && wwwImageLinks->IsDone() && wwwImageLinks->BytesReceived() > 0 &&
         wwwImageLinks->Error().empty() && !listCancelled;
}

Routine ImageDownloadScript::TimeLimitToListDownload() {
  float timer = 0;
  downloadTimedOut = false;
  const std::shared_ptr<WebRequest> request = wwwImageLinks;
  while (request && !request->IsDone()) {
    if (timer > kTimeLimitSeconds) {
      downloadTimedOut = true;
      listCancelled = true;
      request->Abort();
      break;
    }
    timer += GetWorld().GetTime().deltaTime;
    co_await NextFrame{};
  }
  if (downloadTimedOut && listCancelled) Log::Warning("It took so long to load the picture list.");
  co_await NextFrame{};
}

void ImageDownloadScript::LoadPack() {
  if (areLinksLoaded) {
    StartPackRoutine();
    if (downloadingPack) downloadingPack = false;
    return;
  }
  if (ListArrived()) {
    areLinksLoaded = true;
    imageLinksLoaded = ParsePictureList(wwwImageLinks->Text());
    wwwImage.assign(imageLinksLoaded.size(), nullptr);
    totalPuzzleAmount = static_cast<int>(imageLinksLoaded.size());
    if (KeyValueStore* store = Store()) store->SetInt(kAmountKey, totalPuzzleAmount);
    StartPackRoutine();
    return;
  }
  StartPackRoutine();
  if (downloadingPack) downloadingPack = false;
}

void ImageDownloadScript::StartPackRoutine() {
  // The controller's loading flag keeps a second pack from starting; two at once would interleave
  // their pictures and break the rule that entry n is picture n.
  if (packRoutine.IsValid() && !packRoutine.IsDone()) {
    Log::Warning("A picture pack is already loading; the new request is ignored.");
    return;
  }
  packRoutine = StartRoutine(DownloadPack());
}

int ImageDownloadScript::ShrunkPackSize(int amount, int first) const {
  while (first + amount > totalPuzzleAmount) {
    --amount;
    if (amount < 1) Log::Info("It's trying to load more puzzles than we have.");
  }
  return amount;
}

void ImageDownloadScript::SetProgress(int index, int size) {
  packProgress = index;
  packSize = size;
  packProgressText = size > 0 ? std::to_string(index) + "/" + std::to_string(size) : std::string();
}

void ImageDownloadScript::PlacePicture(int i, TexturePtr picture, bool cached) {
  letGo.erase(i);
  pictureBudget.Forget(i);
  if (picture && cached) {
    for (int n : pictureBudget.Use(i, static_cast<size_t>(picture->Width()) * static_cast<size_t>(picture->Height()) * sizeof(Rgba8))) {
      if (static_cast<size_t>(n) < puzzleImageList.size()) puzzleImageList[n].reset();
      letGo.insert(n);
    }
  }
  if (puzzleImageList.size() > static_cast<size_t>(i)) {
    puzzleImageList[i] = std::move(picture);
  } else {
    puzzleImageList.resize(i);
    puzzleImageList.push_back(std::move(picture));
  }
}

bool ImageDownloadScript::IsLetGo(int n) const { return letGo.contains(n); }

void ImageDownloadScript::PictureShown(int n) {
  if (pictureBudget.Holds(n) && static_cast<size_t>(n) < puzzleImageList.size() && puzzleImageList[n]) {
    PlacePicture(n, puzzleImageList[n], true);
  }
}

void ImageDownloadScript::BringBack(int n) {
  if (!IsLetGo(n)) return;
  // The last picture asked for is the one the host hears about; an earlier read still lands.
  wantedBack = n;
  StartRoutine(BringBackRoutine(n));
}

Routine ImageDownloadScript::BringBackRoutine(int n) {
  TexturePtr picture;
  co_await StartRoutine(ReadCachedPicture(n, picture));
  if (!IsLetGo(n)) co_return;  // placed again meanwhile (a pack or another read)
  if (!picture) {
    letGo.erase(n);
    if (PackHost* host = Host()) host->DownloadProblem(DownloadFailure::NotAPicture);
    co_return;
  }
  PlacePicture(n, std::move(picture), true);
  if (PackHost* host = Host(); host && wantedBack == n) host->PictureBack(n);
}

void ImageDownloadScript::HandToButton(int i) {
  PackHost* host = Host();
  if (!host) return;
  const size_t before = host->GreyPictures().size();
  host->PictureArrived(i, puzzleImageList[i]);
  for (size_t k = before; k < host->GreyPictures().size(); ++k) packGreyEntries.push_back(k);
}

void ImageDownloadScript::RollBackPack(int i) {
  const int first = FirstOfPack();
  for (int j = i - 1; j >= first; --j) {
    // Removing from the end keeps every later entry at its number; a picture loaded ahead for
    // play (PictureForPlay) can sit past the pack, so a middle entry is only emptied.
    pictureBudget.Forget(j);
    letGo.erase(j);
    if (static_cast<size_t>(j) + 1 == puzzleImageList.size()) {
      puzzleImageList.pop_back();
    } else if (static_cast<size_t>(j) < puzzleImageList.size()) {
      puzzleImageList[j].reset();
    }
  }
  // The grey copies this pack put on the buttons; counted as they were added, since the controller
  // also appends when it refreshes a solved picture's button.
  if (PackHost* host = Host()) {
    auto& grey = host->GreyPictures();
    for (auto k = packGreyEntries.rbegin(); k != packGreyEntries.rend(); ++k) {
      if (*k < grey.size()) grey.erase(grey.begin() + static_cast<std::ptrdiff_t>(*k));
    }
  }
  packGreyEntries.clear();
}

void ImageDownloadScript::FailPack(int i, DownloadFailure failure) {
  RollBackPack(i);
  SetProgress(0, 0);
  packState = PackLoadState::Failed;
  if (PackHost* host = Host()) host->PackFailed(failure);
}

void ImageDownloadScript::MarkUnavailable(int i) {
  PlacePicture(i, nullptr);
  if (PackHost* host = Host()) host->PictureUnavailable(i);
}

bool ImageDownloadScript::IsUnavailable(int n) const { return IsLastingFailure(PictureFailure(n)); }

DownloadFailure ImageDownloadScript::PictureFailure(int n) const {
  const auto found = failedPictures.find(n);
  return found == failedPictures.end() ? DownloadFailure::None : found->second.failure;
}

Routine ImageDownloadScript::DownloadPack() {
  int amount = 4 + std::min(std::max(PacksLoaded(), 0), 1);
  if (!areLinksLoaded && CheckInternet() && listBackoff.Ready(Now())) {
    LoadList();
    co_return;
  }
  packState = PackLoadState::Loading;
  amount = ShrunkPackSize(amount, FirstOfPack());
  packGreyEntries.clear();
  if (!areLinksLoaded && listFailure != DownloadFailure::None && amount < 1) {
    // The list did not come and the stored count holds nothing for this pack: there may be more
    // pictures, but none to show, and an empty pack is no answer.
    FailPack(FirstOfPack(), listFailure);
    co_return;
  }
  int unavailable = 0;
  int i = FirstOfPack();
  while (true) {
    const int first = FirstOfPack();
    if (i >= first + amount || i > totalPuzzleAmount - 1) {
      SetProgress(0, 0);
      packGreyEntries.clear();
      packState = PackLoadState::Loaded;
      if (PackHost* host = Host()) {
        if (unavailable > 0) host->DownloadProblem(DownloadFailure::NotAPicture);
        host->PackArrived();
      }
      co_return;
    }
    SetProgress(i - first + 1, amount);
    const bool online = CheckInternet();
    // A cached text that does not decode counts as not cached (ReadTextureFromStore logs it).
    TexturePtr cached;
    if (KeyValueStore* store = Store(); store && store->HasKey(CacheKey(i))) {
      co_await StartRoutine(ReadCachedPicture(i, cached));
    }
    if (cached) {
      PlacePicture(i, std::move(cached), true);
      Log::Info("Image " + std::to_string(i) + " loaded from prefs.");
      HandToButton(i);
      co_await NextFrame{};
      ++i;
    } else if (online && static_cast<size_t>(i) < imageLinksLoaded.size()) {
      Fetched fetched;
      co_await StartRoutine(FetchPicture(i, fetched));
      if (fetched.picture) {
        // The committed write and the button's grey copy take a frame each.
        co_await NextFrame{};
        PlacePicture(i, std::move(fetched.picture), fetched.cached);
        HandToButton(i);
      } else if (IsLastingFailure(fetched.failure)) {
        // This picture will not come by asking again now; the rest of the pack still can.
        MarkUnavailable(i);
        ++unavailable;
      } else {
        FailPack(i, fetched.failure);
        co_return;
      }
      co_await NextFrame{};
      ++i;
    } else if (online) {
      // No address: the list failed (the pack went on from the cache), or the pack started offline
      // without a list and the connection came back. The next attempt fetches the list first.
      if (listFailure == DownloadFailure::None) {
        Log::Warning("Image " + std::to_string(i) + " has no address yet: the picture list has not been loaded.");
      }
      FailPack(i, listFailure == DownloadFailure::None ? DownloadFailure::NoConnection : listFailure);
      co_return;
    } else {
      Log::Info("There is no internet nor saved image. This should never happen.");
      co_await NextFrame{};
      // Going on would put the next picture at this one's number; the pack ends here instead.
      FailPack(i, DownloadFailure::NoConnection);
      co_return;
    }
  }
}

Routine ImageDownloadScript::FetchPicture(int i, Fetched& out) {
  FailedPicture* failed = nullptr;
  if (auto found = failedPictures.find(i); found != failedPictures.end()) failed = &found->second;
  if (failed && !failed->backoff.Ready(Now())) {
    // Asked for too recently: the last answer stands, and the server is not asked again.
    const int wait = static_cast<int>(std::ceil(failed->backoff.ReadyAt() - Now()));
    Log::Warning("Image " + std::to_string(i) + " failed before; it is asked for again in " +
                 std::to_string(wait) + " s.");
    out.failure = failed->failure;
    co_return;
  }
  const std::string address = TrimAddress(imageLinksLoaded[i]);
  if (wwwImage.size() <= static_cast<size_t>(i)) wwwImage.resize(i + 1);
  const std::shared_ptr<WebRequest> request = Get(address);
  wwwImage[i] = request;
  StartRoutine(DownloadTimeLimit(i));
  co_await request;

  std::string failure = request->Error();
  out.failure = downloadTimedOut ? DownloadFailure::NoConnection : ClassifyPictureRequest(*request, address);
  PreparedPicture prepared;
  if (!downloadTimedOut && failure.empty()) {
    // Decoding and the cache's JPEG + Base64 run on a worker: together they cost a frame's budget
    // for a 720 × 1080 picture. They touch nothing but the bytes handed over.
    // The committed cache write goes with them, through its own connection: the key is there for the
    // game's store to read once the job is done.
    auto job = std::async(std::launch::async, [bytes = request->Text(), cache = CacheWriter(), key = CacheKey(i)] {
      return PreparePicture(bytes, cache, key);
    });
    co_await WaitUntil{[&job] { return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    prepared = job.get();
    if (!prepared.picture) {
      failure = "not a picture (" + prepared.error + ")";
      out.failure = DownloadFailure::NotAPicture;
    }
  }
  // The body is no longer needed once decoded; a pack of bodies kept for the scene's life adds up.
  wwwImage[i].reset();
  if (downloadTimedOut || !prepared.picture) {
    if (downloadTimedOut) {
      Log::Warning("It took so long to load. Image " + std::to_string(i) + " has not been loaded.");
    } else {
      Log::Warning("Download error: " + failure + ". Image " + std::to_string(i) + " has not been loaded.");
    }
    downloadTimedOut = false;
    FailedPicture& record = failedPictures[i];
    record.backoff.Failed(Now());
    record.failure = out.failure;
    co_return;
  }
  failedPictures.erase(i);
  out.failure = DownloadFailure::None;
  out.picture = std::move(prepared.picture);
  out.picture->name = "picture" + std::to_string(i);
  Log::Info("Downloading image " + std::to_string(i) + " from that link: " + AddressForLog(address));
  if (prepared.cached) {
    out.cached = true;
    Log::Info("Image " + std::to_string(i) + " has been saved.");
  } else if (prepared.cacheText.empty() || !prepared.error.empty()) {
    Log::Warning("Image " + std::to_string(i) + " could not be cached: " + prepared.error);
  } else {
    out.cached = StoreCacheText(i, prepared.cacheText);
  }
}

std::shared_ptr<CacheConnection> ImageDownloadScript::CacheWriter() {
  KeyValueStore* store = Store();
  if (!store || !store->Persistent()) return nullptr;
  if (cacheWriter && cacheWriter->of == store) return cacheWriter;
  auto connection = store->OpenConnection();
  if (!connection) {
    Log::Warning("Pictures are cached on the main thread: " + connection.Error());
    return nullptr;
  }
  cacheWriter = std::make_shared<CacheConnection>(store, std::move(*connection));
  return cacheWriter;
}

void ImageDownloadScript::RetryPicture(int n) {
  if (!IsUnavailable(n)) return;
  // One try at a time, and never beside a pack, which owns the number order of the list.
  if ((retryRoutine.IsValid() && !retryRoutine.IsDone()) || (packRoutine.IsValid() && !packRoutine.IsDone())) return;
  retryRoutine = StartRoutine(RetryPictureRoutine(n));
}

Routine ImageDownloadScript::RetryPictureRoutine(int n) {
  if (!CheckInternet() || static_cast<size_t>(n) >= imageLinksLoaded.size()) {
    if (PackHost* host = Host()) host->DownloadProblem(DownloadFailure::NoConnection);
    co_return;
  }
  Fetched fetched;
  co_await StartRoutine(FetchPicture(n, fetched));
  if (!fetched.picture) {
    if (PackHost* host = Host()) host->DownloadProblem(fetched.failure);
    co_return;
  }
  PlacePicture(n, std::move(fetched.picture), fetched.cached);
  if (PackHost* host = Host()) host->PictureArrived(n, puzzleImageList[n]);
}

Routine ImageDownloadScript::DownloadTimeLimit(int i) {
  float timer = 0;
  downloadTimedOut = false;
  const std::shared_ptr<WebRequest> request = static_cast<size_t>(i) < wwwImage.size() ? wwwImage[i] : nullptr;
  while (request && !request->IsDone()) {
    if (timer > kTimeLimitSeconds) {
      downloadTimedOut = true;
      request->Abort();  // ends the pack routine's wait; the request stays readable
      co_return;
    }
    timer += GetWorld().GetTime().deltaTime;
    co_await NextFrame{};
  }
}

void ImageDownloadScript::WriteTextureToStore(int puzzleNum, const TexturePtr& tex) {
  if (!tex) return;
  auto text = EncodeCachedPicture(*tex);
  if (!text) {
    Log::Warning("Image " + std::to_string(puzzleNum) + " could not be cached: " + text.Error());
    return;
  }
  StoreCacheText(puzzleNum, *text);
}

bool ImageDownloadScript::StoreCacheText(int puzzleNum, const std::string& text) {
  KeyValueStore* store = Store();
  if (!store) return false;
  if (!store->SetString(CacheKey(puzzleNum), text) || !store->Save()) {
    Log::Warning("Image " + std::to_string(puzzleNum) + " could not be cached: the store refused it.");
    return false;
  }
  Log::Info("Image " + std::to_string(puzzleNum) + " has been saved.");
  return true;
}

TexturePtr ImageDownloadScript::ReadTextureFromStore(int puzzleNum) {
  KeyValueStore* store = Store();
  if (!store) return nullptr;
  const std::string text = store->GetString(CacheKey(puzzleNum), "");
  if (text.empty()) return nullptr;
  return CachedPictureTexture(puzzleNum, DecodeCachedPicture(text));
}

Routine ImageDownloadScript::ReadCachedPicture(int n, TexturePtr& out) {
  out.reset();
  KeyValueStore* store = Store();
  if (!store) co_return;
  std::string text = store->GetString(CacheKey(n), "");
  if (text.empty()) co_return;
  // Base64 and the JPEG decode cost several frames for a 1080 px picture: a worker does them,
  // touching nothing but the text handed over.
  auto job = std::async(std::launch::async, [text = std::move(text)] { return DecodeCachedPicture(text); });
  co_await WaitUntil{[&job] { return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
  out = CachedPictureTexture(n, job.get());
}

void ImageDownloadScript::GetImagesOffline() {
  totalPuzzleAmount = BuiltInCount();
  int amount = 4 + std::min(std::max(PacksLoaded(), 0), 1);
  amount = ShrunkPackSize(amount, FirstOfPack());
  if (packRoutine.IsValid() && !packRoutine.IsDone()) {
    Log::Warning("A picture pack is already loading; the new request is ignored.");
    return;
  }
  packRoutine = StartRoutine(BuiltInPack(FirstOfPack(), amount));
}

Routine ImageDownloadScript::BuiltInPack(int first, int amount) {
  // One picture a frame: loading and greying five pictures in one frame would make the list stutter.
  packState = PackLoadState::Loading;
  for (int n = first; n < first + amount && n <= totalPuzzleAmount - 1; ++n) {
    SetProgress(n - first + 1, amount);
    PackHost* host = Host();
    if (TexturePtr picture = LoadBuiltInPicture(n); picture && host) host->PictureArrived(n, picture);
    co_await NextFrame{};
  }
  SetProgress(0, 0);
  packState = PackLoadState::Loaded;
  if (PackHost* host = Host()) host->PackArrived();
}

void ImageDownloadScript::Describe(Inspector& in) {
  in.Field("onlyOnlineImages", onlyOnlineImages);
  in.Field("puzzleImageList", puzzleImageList);
  in.Field("textURL", textURL);
  in.Field("builtInPictures", builtInPictures);
  in.Field("puzzleImageURL", puzzleImageURL);
  in.Field("totalPuzzleAmount", totalPuzzleAmount);
  in.Field("downloadingPack", downloadingPack);
  in.Field("areLinksLoaded", areLinksLoaded);
  in.Field("imageLinksLoaded", imageLinksLoaded);
  in.ReadOnly("wwwImageLinks", wwwImageLinks ? wwwImageLinks->Url() : std::string());
  in.Field("isWifiConnected", isWifiConnected);
  in.Field("connectedOnline", connectedOnline);
  in.Field("downloadTimedOut", downloadTimedOut);
  in.Field("packState", packState);
  in.Field("packProgress", packProgress);
  in.Field("packSize", packSize);
  in.Field("packProgressText", packProgressText);
  in.ReadOnly("listFailure", std::string(EnumName(listFailure)));
  std::vector<int> unavailable;
  for (const auto& [n, failed] : failedPictures) {
    if (IsLastingFailure(failed.failure)) unavailable.push_back(n);
  }
  in.ReadOnly("unavailablePictures", unavailable);
}

}  // namespace jig
