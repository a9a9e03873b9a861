// ImageDownloadScript: the classic jigsaw's pictures, pack by pack, on the "Controller" object.
// Network mode fetches a ";"-separated list of picture addresses, then downloads each pack's
// pictures one at a time, caches them in the key-value store ("puzzleGuardado" + n) and hands them
// to the PackHost beside it (the classic controller) in number order; built-in mode serves the game's
// own pictures with no request. The controller calls CheckInternet, LoadList and LoadPack;
// Configure() (run at creation) picks the mode.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/render/texture.h"
#include "jigsaw/packs/download_failure.h"
#include "jigsaw/packs/picture_budget.h"
#include "jigsaw/packs/retry_backoff.h"

namespace jig {

class KeyValueStore;
struct CacheConnection;
class PackHost;
class WebRequest;

// How the last pack load went, for the load button and dump: Loading until the pack's pictures
// are on their buttons (Loaded, ActivarAnimBoton called) or it failed (Failed, ErrorWhileDownloading).
// A pack with an unavailable picture is Loaded: every other picture of it is on its button.
enum class PackLoadState { Idle, Loading, Loaded, Failed };
const char* EnumName(PackLoadState state);

class ImageDownloadScript final : public Component {
  JIG_COMPONENT_NO_CLONE(ImageDownloadScript)

 public:
  // A request that is not done after this much frame time is cancelled (list and pictures).
  static constexpr float kTimeLimitSeconds = 10.0f;
  static constexpr float kConnectivityPollSeconds = 60.0f;

  // Set in the scene (Configure() fills them from the launch request and the settings).
  bool onlyOnlineImages = true;
  // Pictures by number. Network mode empties it on the first frame and appends as pictures arrive;
  // built-in mode loads the entries of `builtInPictures` as their pack is shown.
  std::vector<TexturePtr> puzzleImageList;
  // The text of the list-address resource.
  std::string textURL;
  // Built-in mode: asset paths of the game's own pictures, in picture-number order.
  std::vector<std::string> builtInPictures;

  std::string puzzleImageURL;
  int totalPuzzleAmount = 0;
  bool downloadingPack = false;
  bool areLinksLoaded = false;
  std::vector<std::string> imageLinksLoaded;
  std::vector<std::shared_ptr<WebRequest>> wwwImage;
  std::shared_ptr<CacheConnection> cacheWriter;
  std::shared_ptr<WebRequest> wwwImageLinks;
  bool isWifiConnected = false;
  bool connectedOnline = false;
  bool downloadTimedOut = false;

  PackLoadState packState = PackLoadState::Idle;
  // Progress of the pack being loaded, for the load button: the picture coming (1-based) out of the
  // pack's size, and the same as text ("2/5"); 0, 0 and "" when no pack is loading.
  int packProgress = 0;
  int packSize = 0;
  std::string packProgressText;

  // Picks the mode: a picture list address from the launch request (--pictures URL) or the setting
  // "jigsaw.pictureListUrl" gives network mode with that address; none gives built-in mode with
  // the game's pictures. Runs when the component is created; a scene may set the fields after it.
  void Configure();
  // The game's own pictures in their fixed order: each category of PuzzleImages (Animals, Building,
  // Color, Face, Food, Interior, Sport) with its pictures in natural file order.
  std::vector<std::string> BuiltInPictureOrder() const;
  // Built-in mode: loads picture n into puzzleImageList (grown with empty entries as needed) and
  // returns it; none when n is out of range or the file does not load.
  TexturePtr LoadBuiltInPicture(int n);
  // Picture n for starting straight into play: built-in mode loads it as above; network mode takes
  // it from puzzleImageList or, when it was cached by an earlier run, from the cache (placed at n).
  // None when it is not available.
  TexturePtr PictureForPlay(int n);

  bool CheckInternet();
  void LoadList();
  void LoadPack();
  void GetImagesOffline();
  TexturePtr ReadTextureFromStore(int puzzleNum);
  void WriteTextureToStore(int puzzleNum, const TexturePtr& tex);

  static std::string CacheKey(int puzzleNum);

  // Failed downloads. The list and each picture keep their own back-off: a request that failed is
  // made again at most once per player action and not before its wait is over; until then the
  // last answer stands. While the list cannot be had, packs load from the cache as offline.
  DownloadFailure ListFailure() const { return listFailure; }
  const RetryBackoff& ListBackoff() const { return listBackoff; }
  // Picture n could not be had for good (missing on the server, not a picture): its button shows
  // the "picture unavailable" tile and its entry in puzzleImageList is empty.
  bool IsUnavailable(int n) const;
  DownloadFailure PictureFailure(int n) const;
  // The player tapped the tile of unavailable picture n: one more try (when its wait is over).
  void RetryPicture(int n);

  // Full-size pictures in puzzleImageList are kept under one budget: the least recently used
  // cached ones are let go (their entry emptied) as others arrive. A let-go picture is read back
  // from the cache on a worker when asked for; the host hears PictureBack(n) once it is there.
  const PictureBudget& Budget() const { return pictureBudget; }
  // Before the first picture arrives: a budget of another size (a small screen, a test).
  void SetPictureBudget(size_t bytes) { pictureBudget = PictureBudget(bytes); }
  bool IsLetGo(int n) const;
  void BringBack(int n);
  // Picture n is on screen (selected): it becomes the last one let go.
  void PictureShown(int n);

  void OnCreate() override;
  void OnStart() override;
  void Describe(Inspector& in) override;

 private:
  Routine CheckInternetRoutine();
  Routine DownloadListRoutine();
  Routine DownloadPack();
  Routine DownloadTimeLimit(int i);
  Routine TimeLimitToListDownload();
  Routine BuiltInPack(int first, int amount);
  // One picture from the network into `out`: the request under its time limit, the decode and
  // the cache entry, or the reason it failed (logged, and counted in the picture's back-off).
  struct Fetched {
    TexturePtr picture;
    DownloadFailure failure = DownloadFailure::None;
    bool cached = false;  // its cache entry was written
  };
  Routine FetchPicture(int i, Fetched& out);
  Routine RetryPictureRoutine(int n);
  // Picture n from the cache into `out`, decoded on a worker; none when not cached or damaged.
  Routine ReadCachedPicture(int n, TexturePtr& out);
  Routine BringBackRoutine(int n);

  KeyValueStore* Store() const;
  // The pack list on this object; none in a scene without one.
  PackHost* Host() const;
  // A request on the world's pool, with the jigsaw's caps and time limits.
  std::shared_ptr<WebRequest> Get(std::string url) const;
  int BuiltInCount() const;
  int PacksLoaded() const;
  int FirstOfPack() const;
  // The list request finished with a body and no error (and was not cancelled by its time limit).
  bool ListArrived() const;
  int ShrunkPackSize(int amount, int first) const;
  void StartPackRoutine();
  // `cached`: the picture can be read back from the cache, so the budget may let it go.
  void PlacePicture(int i, TexturePtr picture, bool cached = false);
  void HandToButton(int i);
  void RollBackPack(int i);
  void FailPack(int i, DownloadFailure failure);
  void MarkUnavailable(int i);
  double Now() const;
  bool StoreCacheText(int puzzleNum, const std::string& text);
  // The connection the download workers commit cached pictures through; none for a store without a
  // file (the text is then stored on this thread).
  std::shared_ptr<CacheConnection> CacheWriter();
  void SetProgress(int index, int size);

  bool listCancelled = false;
  DownloadFailure listFailure = DownloadFailure::None;
  RetryBackoff listBackoff;
  struct FailedPicture {
    RetryBackoff backoff;
    DownloadFailure failure = DownloadFailure::None;
  };
  std::map<int, FailedPicture> failedPictures;
  RoutineHandle packRoutine;
  RoutineHandle retryRoutine;
  PictureBudget pictureBudget;
  std::set<int> letGo;
  int wantedBack = -1;
  // Indices in the controller's grayscalePuzzleImages that the pack being loaded added.
  std::vector<size_t> packGreyEntries;
};

}  // namespace jig
