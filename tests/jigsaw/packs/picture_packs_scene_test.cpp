// The picture packs in the real scene 2: the controller's load buttons ask the downloader, the
// pictures land on the pack buttons, and a restart offline loads the same packs from the cache.
#include <gtest/gtest.h>

#ifdef JIGSWAP_HAVE_HTTPLIB
#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/scene_object.h"
#include "engine/io/key_value_store.h"
#include "engine/io/reachability.h"
#include "engine/io/settings.h"
#include "engine/io/web_request_pool.h"
#include "engine/run/engine_context.h"
#include "engine/ui/image.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/packs/image_download_script.h"
#include "picture_server.h"
#include "progress/user_data.h"
#include "scenarios/game_test_world.h"
#include "scenes/jigsaw_scene.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

using namespace std::chrono_literals;

struct SceneRun {
  SceneRun(const std::string& storeFile, const std::string& listUrl, NetworkReachability net) {
    reach.SetOverride(net);
    if (!listUrl.empty()) settings.MergeText(R"({"jigsaw":{"pictureListUrl":")" + listUrl + R"("}})", "test");
    t.store = std::make_unique<KeyValueStore>(KeyValueStore::Open(storeFile).Value());
    UserData::Bind(t.store.get());
    EngineContext& ctx = EngineContext::Of(t.world);
    ctx.store = t.store.get();
    ctx.web = &pool;
    ctx.reachability = &reach;
    ctx.settings = &settings;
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
};

TEST(JigsawPacksScene, TwoPacksDownloadShowAndComeBackFromTheCacheOffline) {
  test::PictureServer server;
  test::TempDir dir;
  server.SetList(server.ListOf(11));
  {
    SceneRun run(dir.File("store.db"), server.Url("/list"), NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(run.d->onlyOnlineImages);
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

TEST(JigsawPacksScene, AFailedPictureShowsTheConnectionPopUpAndTheRetryCompletesThePack) {
  test::PictureServer server;
  test::TempDir dir;
  server.SetList(server.ListOf(4));
  server.SetFailing(3, true);
  SceneRun run(dir.File("store.db"), server.Url("/list"), NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_FALSE(run.LoadNextPack());
  for (int i = 0; i < 30; ++i) run.t.Step();
  EXPECT_TRUE(run.ui->connectPopUp->ActiveSelf());
  EXPECT_FALSE(run.ui->cargandoNuevoPack);
  EXPECT_TRUE(run.d->puzzleImageList.empty());

  server.SetFailing(3, false);
  run.ui->CloseConnectPopUp();
  ASSERT_TRUE(run.LoadNextPack());
  EXPECT_EQ(run.d->puzzleImageList.size(), 4u);
  EXPECT_EQ(server.PictureRequests(0), 1);
  EXPECT_EQ(server.PictureRequests(3), 2);
}

TEST(JigsawPacksScene, WithoutASettingTheBuiltInPicturesFillThePacksWithNoRequest) {
  test::TempDir dir;
  SceneRun run(dir.File("store.db"), "", NetworkReachability::NotReachable);
  EXPECT_FALSE(run.d->onlyOnlineImages);
  ASSERT_TRUE(run.LoadNextPack());
  ASSERT_TRUE(run.LoadNextPack());
  EXPECT_EQ(run.PicturedButtons(), 9);
  EXPECT_EQ(run.d->totalPuzzleAmount, 56);
  EXPECT_FALSE(run.d->wwwImageLinks);
  EXPECT_FALSE(run.d->areLinksLoaded);
  EXPECT_TRUE(run.t.store->AllStrings().empty());
}

}  // namespace
}  // namespace jig
#endif
