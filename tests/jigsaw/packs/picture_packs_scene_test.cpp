// The picture packs in the real scene 2: the controller's load buttons ask the downloader, the
// pictures land on the pack buttons, and a restart offline loads the same packs from the cache.
#include <gtest/gtest.h>

#include <algorithm>

#ifdef JIGSWAP_HAVE_HTTPLIB
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/io/key_value_store.h"
#include "engine/io/reachability.h"
#include "engine/io/settings.h"
#include "engine/io/web_request_pool.h"
#include "engine/run/engine_context.h"
#include "engine/run/notices.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/packs/image_download_script.h"
#include "jigsaw/packs/picture_cache.h"
#include "jigsaw/panels/language_manager.h"
#include "picture_server.h"
#include "progress/user_data.h"
#include "scenarios/game_test_world.h"
#include "scenes/jigsaw_scene.h"
#include "services/services_test_world.h"
#include "support/temp_dir.h"
#include "support/unused_port.h"

namespace jig {
namespace {

using namespace std::chrono_literals;

struct SceneRun {
  // `scriptedAds`: the app's services object over an ad network the test drives.
  SceneRun(const std::string& storeFile, const std::string& listUrl, NetworkReachability net, bool scriptedAds = false) {
    reach.SetOverride(net);
    if (!listUrl.empty()) settings.MergeText(R"({"jigsaw":{"pictureListUrl":")" + listUrl + R"("}})", "test");
    t.store = std::make_unique<KeyValueStore>(KeyValueStore::Open(storeFile).Value());
    UserData::Bind(t.store.get());
    EngineContext& ctx = EngineContext::Of(t.world);
    ctx.store = t.store.get();
    ctx.web = &pool;
    ctx.reachability = &reach;
    ctx.settings = &settings;
    if (scriptedAds) {
      ads = &t.world.Service<AdNetworkService>().Install(std::make_unique<ScriptedAdNetwork>(t.world));
      CreateServicesObject(t.world, test::TestServicesSettings());
    }
    t.world.RegisterScene(2, BuildJigsawScene);
    t.world.LoadSceneNow(2);
    t.Step(2);
    SceneObject* controller = t.world.Find("Controller");
    ui = controller->GetComponent<ControlUI>();
    d = controller->GetComponent<ImageDownloadScript>();
  }
  // Presses the next load button as the player would, and waits for the pack to be revealed.
  bool LoadNextPack() {
    const int before = ui->packsCargados;
    ui->LoadMorePuzzles();
    for (int i = 0; i < 3000 && ui->packsCargados == before; ++i) {
      t.Step();
      std::this_thread::sleep_for(200us);
    }
    return ui->packsCargados == before + 1;
  }
  // Steps until the load under way has ended, then `frames` more, as a player who closes every
  // pop-up at once: how many pop-ups came up.
  int SettleClosingPopUps(int frames) {
    int popUps = 0;
    for (int i = 0, after = 0; i < 6000 && after < frames; ++i) {
      t.Step();
      std::this_thread::sleep_for(200us);
      if (ui->connectPopUp->ActiveSelf()) {
        ++popUps;
        lastMessage = d && ui->langManager ? ui->langManager->connectInternet1->text : "";
        ui->CloseConnectPopUp();
      }
      if (ui->downloadPopUp->ActiveSelf()) wifiAsked = true;
      if (!ui->cargandoNuevoPack) ++after;
    }
    return popUps;
  }
  // The tiles of the first pack's preview that show a grey picture.
  int GreyPreviewTiles() const {
    int n = 0;
    for (const Ref<Image>& tile : ui->previewImages) {
      const Sprite* sprite = tile ? tile->sprite.get() : nullptr;
      if (!sprite || !sprite->texture || sprite->texture->Pixels().empty()) continue;
      bool grey = true;
      for (const Rgba8& p : sprite->texture->Pixels()) grey = grey && p.r == p.g && p.g == p.b;
      n += grey ? 1 : 0;
    }
    return n;
  }
  int PicturedButtons() const {
    int n = 0;
    for (const Ref<Image>& button : ui->buttonImages) n += button && button->sprite ? 1 : 0;
    return n;
  }

  WebRequestPool pool;
  Reachability reach;
  Settings settings;
  test::GameTestWorld t;
  ControlUI* ui = nullptr;
  ImageDownloadScript* d = nullptr;
  ScriptedAdNetwork* ads = nullptr;
  std::string lastMessage;
  bool wifiAsked = false;
};

TEST(JigsawPacksScene, TwoPacksDownloadShowAndComeBackFromTheCacheOffline) {
  test::PictureServer server;
  test::TempDir dir;
  server.SetList(server.ListOf(11));
  {
    SceneRun run(dir.File("store.db"), server.Url("/list"), NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(run.d->onlyOnlineImages);
    EXPECT_EQ(run.GreyPreviewTiles(), 0) << "nothing is cached yet: the preview's tiles are empty";
    EXPECT_FALSE(run.ui->showAllButtons[0]->ActiveSelf()) << "downloads come a pack at a time";
    ASSERT_TRUE(run.LoadNextPack());
    EXPECT_EQ(run.PicturedButtons(), 4);
    ASSERT_TRUE(run.LoadNextPack());
    EXPECT_EQ(run.PicturedButtons(), 9);
    EXPECT_EQ(run.d->puzzleImageList.size(), 9u);
    EXPECT_EQ(run.d->totalPuzzleAmount, 11);
    EXPECT_FALSE(run.ui->connectPopUp->ActiveSelf());
  }
  const size_t requests = server.Requests().size();
  EXPECT_EQ(requests, 10u);  // the list and nine pictures

  SceneRun offline(dir.File("store.db"), server.Url("/list"), NetworkReachability::NotReachable);
  EXPECT_EQ(offline.GreyPreviewTiles(), 4) << "the cached first pack waits behind PLAY";
  ASSERT_TRUE(offline.LoadNextPack());
  ASSERT_TRUE(offline.LoadNextPack());
  EXPECT_EQ(offline.PicturedButtons(), 9);
  EXPECT_EQ(offline.d->puzzleImageList.size(), 9u);
  EXPECT_FALSE(offline.ui->connectPopUp->ActiveSelf());
  EXPECT_EQ(server.Requests().size(), requests);

  // The third pack was never downloaded: offline it is the connection pop-up, not a crash.
  EXPECT_FALSE(offline.LoadNextPack());
  EXPECT_TRUE(offline.ui->connectPopUp->ActiveSelf());
  EXPECT_EQ(offline.d->puzzleImageList.size(), 9u);
  EXPECT_EQ(server.Requests().size(), requests);
}

// A failing server, a broken picture and a short last pack: what the player gets, and how often
// the game asks and tells.
TEST(JigsawPacksScene, FailingServersAndBrokenPicturesNeverLockThePlayerOut) {
  using Answer = test::PictureServer::Answer;
  enum class Server { Working, ListError, Stopped };
  struct Case {
    std::string name;
    int pictures;                   // in the list
    int cachedPacks;                // loaded by an earlier run on a working server
    Server server;                  // in this run
    std::map<int, Answer> answers;  // in this run
    NetworkReachability net;
    int presses;  // of the next pack's button, each followed by 600 frames
    // What the player gets.
    int packsShown;
    std::vector<int> unavailable;
    int maxPopUps;
    std::string popUpKey;  // the language table's row of the last pop-up; "" for none
    int maxListRequests;   // in this run
    std::string log;       // a warning this run writes ("" for none)
  };
  const auto local = NetworkReachability::ReachableViaLocalAreaNetwork;
  const auto mobile = NetworkReachability::ReachableViaCarrierDataNetwork;
  const auto offline = NetworkReachability::NotReachable;
  const std::vector<Case> cases = {
      {"500 on the list, pack 1 cached", 9, 1, Server::ListError, {}, local, 1, 1, {}, 0, "", 1,
       "Download error: HTTP 500 Internal Server Error. The picture list has not been loaded."},
      {"500 on the list, pack 2 not cached", 9, 1, Server::ListError, {}, local, 2, 1, {}, 1, "serverError", 2, ""},
      {"refused port, pack 1 cached", 9, 1, Server::Stopped, {}, local, 1, 1, {}, 0, "", 0,
       "Download error: Failed to connect"},
      {"refused port, pack 2 not cached", 9, 1, Server::Stopped, {}, local, 2, 1, {}, 1, "connectInternet", 0, ""},
      {"a 5000 x 4000 picture", 4, 0, Server::Working, {{1, Answer::CameraPhoto}}, local, 1, 1, {}, 0, "", 1, ""},
      {"a 404 picture in pack 2", 9, 0, Server::Working, {{6, Answer::Missing}}, local, 2, 2, {6}, 1,
       "pictureUnreadable", 1, "Download error: HTTP 404 Not Found. Image 6 has not been loaded."},
      {"a text file as picture 3", 4, 0, Server::Working, {{3, Answer::TextFile}}, local, 1, 1, {3}, 1,
       "pictureUnreadable", 1, "Download error: not a picture ("},
      {"7 pictures offline after caching", 7, 2, Server::Stopped, {}, offline, 2, 2, {}, 0, "", 0, ""},
      {"7 pictures on mobile data after caching", 7, 2, Server::Working, {}, mobile, 2, 2, {}, 0, "", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::PictureServer server;
    test::TempDir dir;
    server.SetList(server.ListOf(c.pictures));
    if (c.cachedPacks > 0) {
      SceneRun first(dir.File("store.db"), server.Url("/list"), NetworkReachability::ReachableViaLocalAreaNetwork);
      for (int p = 0; p < c.cachedPacks; ++p) ASSERT_TRUE(first.LoadNextPack());
    }
    if (c.server == Server::ListError) server.SetListStatus(500);
    for (const auto& [n, answer] : c.answers) server.SetAnswer(n, answer);
    const int listsBefore = server.CountWithPrefix("/list");
    const std::string url = c.server == Server::Stopped
                                ? "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/list"
                                : server.Url("/list");
    SceneRun run(dir.File("store.db"), url, c.net);
    int popUps = 0;
    for (int p = 0; p < c.presses; ++p) {
      run.ui->LoadMorePuzzles();
      popUps += run.SettleClosingPopUps(600);
    }
    EXPECT_EQ(run.ui->packsCargados, c.packsShown);
    EXPECT_LE(popUps, c.maxPopUps);
    if (!c.popUpKey.empty()) {
      EXPECT_EQ(popUps, 1);
      EXPECT_EQ(run.lastMessage, run.ui->langManager->TextOf(c.popUpKey, "?"));
    }
    EXPECT_FALSE(run.wifiAsked);
    EXPECT_LE(server.CountWithPrefix("/list") - listsBefore, c.maxListRequests);
    if (!c.log.empty()) {
      EXPECT_TRUE(run.t.log.ContainsAny(c.log)) << c.log;
    }

    // Every picture the shown packs hold is on its button, an unavailable one as its tile.
    const int held = std::min(c.pictures, c.packsShown == 1 ? 4 : 4 + 5 * (c.packsShown - 1));
    ASSERT_GE(run.d->puzzleImageList.size(), static_cast<size_t>(held));
    for (int n = 0; n < held; ++n) {
      const bool unavailable = std::find(c.unavailable.begin(), c.unavailable.end(), n) != c.unavailable.end();
      EXPECT_EQ(run.d->puzzleImageList[n] == nullptr, unavailable) << n;
      EXPECT_EQ(run.d->IsUnavailable(n), unavailable) << n;
      EXPECT_TRUE(run.ui->buttonImages[n]->sprite) << n;
      const Transform* label = run.ui->buttonBorders[n]->GetTransform().Find("Unavailable");
      ASSERT_TRUE(label);
      EXPECT_EQ(label->Object().ActiveSelf(), unavailable) << n;
      if (const TexturePtr& picture = run.d->puzzleImageList[n]) {
        EXPECT_LE(std::max(picture->Width(), picture->Height()), kMaxPictureSide) << n;
        EXPECT_TRUE(run.t.store->HasKey(ImageDownloadScript::CacheKey(n))) << n;
      }
    }
    if (c.answers.count(1) && c.answers.at(1) == Answer::CameraPhoto) {
      EXPECT_EQ(run.d->puzzleImageList[1]->Width(), kMaxPictureSide);
      EXPECT_EQ(run.d->puzzleImageList[1]->Height(), kMaxPictureSide * 4 / 5);
    }
  }
}

TEST(JigsawPacksScene, TheUnavailableTileTappedLaterLoadsItsPicture) {
  test::PictureServer server;
  test::TempDir dir;
  server.SetList(server.ListOf(4));
  server.SetAnswer(2, test::PictureServer::Answer::Missing);
  SceneRun run(dir.File("store.db"), server.Url("/list"), NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(run.LoadNextPack());
  ASSERT_TRUE(run.d->IsUnavailable(2));
  run.ui->CloseConnectPopUp();

  // Tapped at once, the answer stands without asking the server again.
  run.ui->SelectImage(2);
  run.SettleClosingPopUps(10);
  EXPECT_EQ(server.PictureRequests(2), 1);
  EXPECT_TRUE(run.d->IsUnavailable(2));
  EXPECT_FALSE(run.ui->panelSelection->ActiveSelf());

  server.SetAnswer(2, test::PictureServer::Answer::Picture);
  for (int i = 0; i < 60 * RetryBackoff::kFirstDelaySeconds; ++i) run.t.Step();
  run.ui->SelectImage(2);
  for (int i = 0; i < 3000 && !run.d->puzzleImageList[2]; ++i) {
    run.t.Step();
    std::this_thread::sleep_for(200us);
  }
  EXPECT_EQ(server.PictureRequests(2), 2);
  ASSERT_FALSE(run.d->IsUnavailable(2));
  ASSERT_TRUE(run.d->puzzleImageList[2]);
  EXPECT_TRUE(run.t.store->HasKey(ImageDownloadScript::CacheKey(2)));
  EXPECT_FALSE(run.ui->buttonBorders[2]->GetTransform().Find("Unavailable")->Object().ActiveSelf());
  run.ui->SelectImage(2);
  EXPECT_TRUE(run.ui->panelSelection->ActiveSelf());
}

TEST(JigsawPacksScene, AServerErrorShowsItsPopUpAndTheRetryCompletesThePack) {
  test::PictureServer server;
  test::TempDir dir;
  server.SetList(server.ListOf(4));
  server.SetAnswer(3, test::PictureServer::Answer::ServerError);
  SceneRun run(dir.File("store.db"), server.Url("/list"), NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_FALSE(run.LoadNextPack());
  for (int i = 0; i < 30; ++i) run.t.Step();
  EXPECT_TRUE(run.ui->connectPopUp->ActiveSelf());
  EXPECT_EQ(run.ui->langManager->connectInternet1->text, run.ui->langManager->TextOf("serverError", "?"));
  EXPECT_FALSE(run.ui->cargandoNuevoPack);
  EXPECT_TRUE(run.d->puzzleImageList.empty());

  server.SetAnswer(3, test::PictureServer::Answer::Picture);
  run.ui->CloseConnectPopUp();
  for (int i = 0; i < 60 * RetryBackoff::kFirstDelaySeconds; ++i) run.t.Step();  // the back-off's first wait
  ASSERT_TRUE(run.LoadNextPack());
  EXPECT_EQ(run.d->puzzleImageList.size(), 4u);
  EXPECT_EQ(server.PictureRequests(0), 1);
  EXPECT_EQ(server.PictureRequests(3), 2);
}

TEST(JigsawPacksScene, WithoutASettingTheBuiltInPicturesFillThePacksWithNoRequest) {
  test::TempDir dir;
  SceneRun run(dir.File("store.db"), "", NetworkReachability::NotReachable);
  EXPECT_FALSE(run.d->onlyOnlineImages);
  // Before PLAY the first pack's pictures wait, greyed, where it will open; it replaces them.
  EXPECT_EQ(run.GreyPreviewTiles(), 4);
  EXPECT_TRUE(run.ui->packPreview->ActiveSelf());
  ASSERT_TRUE(run.LoadNextPack());
  EXPECT_FALSE(run.ui->packPreview->ActiveSelf());
  ASSERT_TRUE(run.LoadNextPack());
  EXPECT_EQ(run.PicturedButtons(), 9);
  // The buttons draw their own copies: the full pictures wait for their play without CPU pixels and
  // read them back from their files when played.
  ASSERT_FALSE(run.d->puzzleImageList.empty());
  for (const TexturePtr& picture : run.d->puzzleImageList) EXPECT_TRUE(picture && picture->PixelsDropped());
  const Texture& played = *run.d->puzzleImageList[0];
  ASSERT_EQ(played.Pixels().size(), static_cast<size_t>(played.Width()) * played.Height());
  EXPECT_TRUE(std::all_of(played.Pixels().begin(), played.Pixels().end(), [](Rgba8 p) { return p.a == 255; }));
  EXPECT_EQ(run.d->totalPuzzleAmount, 56);
  EXPECT_FALSE(run.d->wwwImageLinks);
  EXPECT_FALSE(run.d->areLinksLoaded);
  EXPECT_TRUE(run.t.store->AllStrings().empty());

  // "Show all": one press opens every pack left, one after another, to the last picture.
  ASSERT_TRUE(run.ui->showAllButtons[1]->ActiveInHierarchy());
  run.ui->ShowAllPacks();
  for (int i = 0; i < 3000 && run.ui->packsCargados < 12; ++i) run.t.Step();
  EXPECT_EQ(run.ui->packsCargados, 12);
  EXPECT_EQ(run.PicturedButtons(), 56);
  EXPECT_FALSE(run.ui->openingAllPacks);
  EXPECT_FALSE(run.ui->continueButton[11]->ActiveInHierarchy()) << "nothing is left to open";
}

TEST(JigsawPacksScene, AHelpTappedWhileTheRewardedAdvertReloadsSaysSoAndStartsOnceItHasLoaded) {
  test::TempDir dir;
  SceneRun run(dir.File("store.db"), "", NetworkReachability::ReachableViaLocalAreaNetwork, true);
  run.ads->CompleteInitialization();
  run.t.Step();
  ASSERT_TRUE(run.ads->FinishLoad(AdFormat::Rewarded));
  ASSERT_TRUE(run.LoadNextPack());
  run.ui->SelectImage(0);
  run.ui->IniciarPuzzle(0);
  run.ui->StartPuzzle();
  run.t.Step(40);
  ASSERT_TRUE(run.ui->panelInGame->ActiveSelf());

  run.ui->SortBorderPieces();  // the advert is ready: it is shown and the help given
  EXPECT_TRUE(run.ui->sortPiecesAlreadyRequested);
  run.ads->Display(AdFormat::Rewarded);
  run.ads->Close(AdFormat::Rewarded);  // the wrapper asks for the next advert
  run.t.Step();

  const int errors = run.ui->errorSFX->PlayCount();
  run.ui->EnableBGHelp();  // a second after the first advert: the next one is still loading
  EXPECT_FALSE(run.ui->helpEnabled);
  EXPECT_EQ(run.ui->errorSFX->PlayCount(), errors + 1);
  const std::vector<std::string>& posted = Notices::Of(run.t.world).Posted();
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.back(), run.ui->langManager->TextOf("adNotReady", "?"));
  EXPECT_NE(posted.back(), "?");
  run.ui->EnableBGHelp();  // tapped again: told again
  EXPECT_EQ(run.ui->errorSFX->PlayCount(), errors + 2);
  run.t.Step(30);
  EXPECT_FALSE(run.ui->helpEnabled);
  EXPECT_EQ(run.ads->Count("ShowRewardedAd"), 1);

  ASSERT_TRUE(run.ads->FinishLoad(AdFormat::Rewarded));
  run.t.Step(2);
  EXPECT_EQ(run.ads->Count("ShowRewardedAd"), 2);
  EXPECT_TRUE(run.ui->helpEnabled);
}

}  // namespace
}  // namespace jig
#endif
