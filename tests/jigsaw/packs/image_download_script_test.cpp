/*
 * Drives the picture downloader through whole runs of the game against a local picture server,
 * with each frame stepped by hand. A test fills the server's list, builds a Game, starts a list or
 * pack load, steps frames until the pack state is Loaded or Failed, then compares decoded
 * pictures, stored entries, log lines and the server's request counts. The store file belongs to
 * the fixture's folder, so building a second Game after the first is gone plays the part of a
 * restart. Packs after the first need RevealPack beforehand, because the counters it moves decide
 * where the next pack starts.
 */
#include "jigsaw/packs/image_download_script.h"

#include <gtest/gtest.h>

#ifdef JIGSWAP_HAVE_HTTPLIB
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <thread>

#include "app/json_inspector.h"
#include "engine/io/base64.h"
#include "engine/io/image_codec.h"
#include "engine/io/key_value_store.h"
#include "engine/io/reachability.h"
#include "engine/io/settings.h"
#include "engine/io/web_request.h"
#include "engine/io/web_request_pool.h"
#include "engine/run/engine_context.h"
#include "engine/ui/image.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/packs/picture_cache.h"
#include "picture_server.h"
#include "progress/user_data.h"
#include "scenarios/game_test_world.h"
#include "shared/launch_request.h"
#include "support/temp_dir.h"
#include "support/unused_port.h"

namespace jig {
namespace {

using namespace std::chrono_literals;
using test::GameTestWorld;
using test::PictureServer;

constexpr auto kLocal = NetworkReachability::ReachableViaLocalAreaNetwork;
constexpr auto kNone = NetworkReachability::NotReachable;

// Compares red, green and blue separately and leaves alpha out. The slack is for JPEG, which does
// not give back the exact colour: with the default of 12, a red of 200 matches 212 but not 213.
bool CloseTo(Rgba8 a, Rgba8 b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// One run of the game's jigsaw scene as far as the downloader sees it: the "Controller" object with
// the real ControlUI and ImageDownloadScript, a web pool polled by the frame loop, a reachability
// override and a store file that a later run (a restart) can open again.
struct Game {
  // The store, pool, reachability and settings go into the context before the components are
  // added, because ImageDownloadScript picks its address and mode as soon as it is added. An empty
  // listUrl leaves the setting out altogether, which puts the downloader in built-in mode instead
  // of giving it an empty address.
  Game(const std::string& storeFile, const std::string& listUrl, NetworkReachability net) {
    reach.SetOverride(net);
    if (!listUrl.empty()) settings.MergeText(R"({"jigsaw":{"pictureListUrl":")" + listUrl + R"("}})", "test");
    t.store = std::make_unique<KeyValueStore>(KeyValueStore::Open(storeFile).Value());
    UserData::Bind(t.store.get());
    EngineContext& ctx = EngineContext::Of(t.world);
    ctx.store = t.store.get();
    ctx.web = &pool;
    ctx.reachability = &reach;
    ctx.settings = &settings;
    SceneObject* controller = t.world.CreateObject("Controller");
    ui = controller->AddComponent<ControlUI>();
    d = controller->AddComponent<ImageDownloadScript>();
    t.Step();
  }

  // Frames of 1/60 s with a little wall time for the server to answer.
  void Frames(int n = 1) {
    // Game time runs much faster than wall time here: 3000 frames are 50 s for the game at normal
    // time scale, but only about 0.6 s of sleeping. Without the sleep a time limit counted in
    // frames could pass before the server had a real chance to answer.
    for (int i = 0; i < n; ++i) {
      t.Step();
      std::this_thread::sleep_for(200us);
    }
  }
  // Until the pack in progress has loaded or failed.
  bool Settle(int maxFrames = 3000) {
    // The state is looked at before a frame is run, so a Loaded or Failed left from an earlier
    // pack returns true at once. True means finished, not succeeded; callers check packState for
    // which of the two it was. False means the frames ran out.
    for (int i = 0; i < maxFrames; ++i) {
      if (d->packState == PackLoadState::Loaded || d->packState == PackLoadState::Failed) return true;
      Frames();
    }
    return false;
  }
  bool LoadListAndSettle() {
    // Without this reset the state of the previous pack would end Settle before the new load had
    // run a single frame.
    d->packState = PackLoadState::Idle;
    d->LoadList();
    return Settle();
  }
  bool LoadPackAndSettle() {
    // LoadPack continues from the controller's counters. When the game is online and has no links
    // yet, it fetches the list first, so this also serves as the retry after a pack that was
    // started offline.
    d->packState = PackLoadState::Idle;
    d->LoadPack();
    return Settle();
  }
  // What the controller's reveal does to the pack counters, 0.2 s after ActivarAnimBoton; done
  // here when the controller's own reveal has not run.
  void RevealPack() {
    // Twenty frames are a third of a second, enough for the controller's 0.2 s reveal to have run
    // if it was started. If the counter has not moved, the step is made by hand: the start goes 0,
    // 4, 9, 14, since the first pack has four places and later ones five. Comparing with the
    // earlier value keeps a reveal from being counted twice.
    const int before = ui->packsCargados;
    Frames(20);
    if (ui->packsCargados == before) {
      ui->posicionPrimero += before == 0 ? 4 : 5;
      ui->packsCargados = before + 1;
    }
  }
  // Matches the whole line, so an expected count of 1 also catches a message logged twice. Each
  // Game has its own log, and lines from before a restart are not counted.
  int CountLogs(const std::string& text) const {
    int n = 0;
    for (const LogLine& line : t.log.Lines()) n += line.text == text ? 1 : 0;
    return n;
  }
  // For messages whose middle is not fixed, such as a decoder's or the network library's own
  // wording. The length check must come before the subtraction: on a line shorter than the ending,
  // the unsigned position would wrap round and compare would throw.
  bool HasLogStartingWith(const std::string& start, const std::string& end) const {
    for (const LogLine& line : t.log.Lines()) {
      if (line.text.rfind(start, 0) == 0 && line.text.size() >= end.size() &&
          line.text.compare(line.text.size() - end.size(), end.size(), end) == 0)
        return true;
    }
    return false;
  }
  bool Cached(int n) const { return !t.store->GetString(ImageDownloadScript::CacheKey(n), "").empty(); }

  // Declared before the world so that the world's requests go first.
  WebRequestPool pool;
  // Like the pool, these stand before the world because its context keeps plain pointers to them.
  // Members are destroyed in reverse order, so the world goes while they are still alive.
  Reachability reach;
  Settings settings;
  GameTestWorld t;
  ControlUI* ui = nullptr;
  ImageDownloadScript* d = nullptr;
};

class JigsawPacks : public ::testing::Test {
 protected:
  // Every game made here opens the same store.db, so the tests end one in its own block before
  // making the next; a second game that lives alongside the first gets its own folder. An empty
  // listUrl stands for the server's /list, so built-in mode can't be reached this way and needs a
  // Game built directly.
  std::unique_ptr<Game> NewGame(NetworkReachability net = kLocal, const std::string& listUrl = "") {
    return std::make_unique<Game>(dir.File("store.db"), listUrl.empty() ? server.Url("/list") : listUrl, net);
  }
  // The count is of the whole list, not of the last pack, and no entry may be empty, so this does
  // not suit a list with let-go pictures. Comparing the centre colour with the one for the same
  // number catches pictures that loaded but landed in the wrong place. A failed ASSERT leaves this
  // helper only; the test goes on.
  void ExpectPictures(const Game& g, int count) {
    ASSERT_EQ(g.d->puzzleImageList.size(), static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
      ASSERT_TRUE(g.d->puzzleImageList[n]) << n;
      const Texture& picture = *g.d->puzzleImageList[n];
      EXPECT_EQ(picture.Width(), PictureServer::kPictureWidth) << n;
      EXPECT_TRUE(CloseTo(picture.GetPixel(picture.Width() / 2, picture.Height() / 2), PictureServer::PictureColor(n)))
          << "entry " << n << " is not picture " << n;
    }
  }

  PictureServer server;
  test::TempDir dir;
};

TEST_F(JigsawPacks, ListRequestAddsTheStampToTheAddressUnchanged) {
  server.SetList(server.ListOf(4));
  auto g = NewGame(kLocal, server.Url("/list"));
  ASSERT_TRUE(g->LoadListAndSettle());
  EXPECT_EQ(g->d->packState, PackLoadState::Loaded);
  const auto requests = server.Requests();
  ASSERT_FALSE(requests.empty());
  // The stamp is a whole number from 0 to 999 without leading zeros: "/list?t=7" and "/list?t=999"
  // match, "/list?t=07" and "/list?t=1000" do not.
  EXPECT_TRUE(std::regex_match(requests[0], std::regex(R"(/list\?t=(0|[1-9]\d{0,2}))"))) << requests[0];

  // An address that has a query part already gets "?t=" all the same (this test server refuses
  // such a request line, so the address is read from the request itself).
  test::TempDir own;
  // The first game still has the fixture's store open, hence the separate folder.
  Game withQuery(own.File("store.db"), server.Url("/list?v=2"), kLocal);
  // The request exists as soon as LoadList returns, so its address can be read without running a
  // frame or waiting for an answer.
  withQuery.d->LoadList();
  ASSERT_TRUE(withQuery.d->wwwImageLinks);
  const std::string asked = withQuery.d->wwwImageLinks->Url();
  EXPECT_EQ(asked.rfind(server.Url("/list?v=2?t="), 0), 0u) << asked;
  EXPECT_TRUE(std::regex_match(asked.substr(server.Url("/list?v=2?t=").size()), std::regex(R"(0|[1-9]\d{0,2})")));
}

TEST_F(JigsawPacks, SevenPicturesMakeAPackOfFourThenOneOfThree) {
  server.SetList(server.ListOf(7));
  auto g = NewGame();
  EXPECT_EQ(g->d->totalPuzzleAmount, 0);
  ASSERT_TRUE(g->LoadListAndSettle());
  EXPECT_EQ(g->d->packState, PackLoadState::Loaded);
  EXPECT_TRUE(g->d->areLinksLoaded);
  EXPECT_EQ(g->d->totalPuzzleAmount, 7);
  // The total goes into the store as well as the field, since an offline restart has no list to
  // count.
  EXPECT_EQ(g->t.store->GetInt("amountPuzzlesTotal"), 7);
  ExpectPictures(*g, 4);
  for (int n = 0; n < 4; ++n) {
    EXPECT_TRUE(g->Cached(n)) << n;
    EXPECT_EQ(g->CountLogs("Downloading image " + std::to_string(n) +
                           " from that link: " + server.Url("/pic/" + std::to_string(n) + ".jpg")),
              1);
    EXPECT_EQ(g->CountLogs("Image " + std::to_string(n) + " has been saved."), 1);
  }
  EXPECT_FALSE(g->Cached(4));
  EXPECT_EQ(server.PictureRequests(4), 0);
  EXPECT_EQ(g->d->packProgressText, "");

  g->RevealPack();
  // The second pack starts at 4 and asks for five, which would end at 9. With seven pictures it
  // shrinks to three, and as the size stays above zero no message is logged.
  ASSERT_TRUE(g->LoadPackAndSettle());
  ExpectPictures(*g, 7);
  for (int n = 0; n < 7; ++n) EXPECT_EQ(server.PictureRequests(n), 1) << n;
  EXPECT_EQ(server.CountWithPrefix("/list"), 1);  // the list is never asked for twice
  EXPECT_EQ(g->CountLogs("It's trying to load more puzzles than we have."), 0);
}

// Fourteen pictures through a budget of three: after every pack the list holds at most three
// decoded pictures, the rest let go (still cached, never asked of the server again); tapping a let-go
// picture reads it back from the cache and shows it, and another picture goes in its stead.
TEST_F(JigsawPacks, DecodedPicturesStayWithinTheBudgetAsPacksOpen) {
  // Decoded pictures are counted at four bytes a pixel, whatever their JPEG size, so the budget
  // below fits exactly three of them.
  constexpr size_t kPictureBytes = size_t{PictureServer::kPictureWidth} * PictureServer::kPictureHeight * 4;
  server.SetList(server.ListOf(14));
  auto g = NewGame();
  g->d->SetPictureBudget(3 * kPictureBytes);
  // Adds up the pixels really held, so that the comparison with Budget().Bytes() shows any drift
  // between the downloader's bookkeeping and the list itself.
  const auto heldBytes = [&g] {
    size_t bytes = 0;
    for (const TexturePtr& p : g->d->puzzleImageList) bytes += p ? p->Pixels().size() * sizeof(Rgba8) : 0;
    return bytes;
  };
  ASSERT_TRUE(g->LoadListAndSettle());
  // The list load brings in pack 0, and the two later rounds bring the list to 4 + 5 + 5 = 14
  // entries. Letting a picture go empties its entry but does not remove it, so numbers stay valid.
  for (int pack = 0; pack < 3; ++pack) {
    if (pack > 0) {
      g->RevealPack();
      ASSERT_TRUE(g->LoadPackAndSettle());
    }
    EXPECT_EQ(g->d->packState, PackLoadState::Loaded);
    EXPECT_LE(heldBytes(), g->d->Budget().Budget()) << "pack " << pack;
    EXPECT_EQ(heldBytes(), g->d->Budget().Bytes());
  }
  ASSERT_EQ(g->d->puzzleImageList.size(), 14u);
  for (int n = 0; n < 14; ++n) {
    EXPECT_TRUE(g->Cached(n)) << n;
    EXPECT_EQ(g->d->IsLetGo(n), !g->d->puzzleImageList[n]) << n;
  }
  // The tap below proves something only if picture 0 has really been let go by now.
  ASSERT_TRUE(g->d->IsLetGo(0));

  g->ui->SelectImage(0);
  EXPECT_FALSE(g->d->puzzleImageList[0]);  // read off the frame, not at once
  // The controller takes the number as its current picture only once the decoded picture is there,
  // so this waits for the picture to be shown. The request counts at the end confirm that it came
  // from the cache.
  for (int i = 0; i < 3000 && g->ui->ultimoNumImagen != 0; ++i) g->Frames();
  EXPECT_EQ(g->ui->ultimoNumImagen, 0);
  ASSERT_TRUE(g->d->puzzleImageList[0]);
  EXPECT_TRUE(CloseTo(g->d->puzzleImageList[0]->GetPixel(10, 10), PictureServer::PictureColor(0)));
  EXPECT_FALSE(g->d->IsLetGo(0));
  EXPECT_LE(heldBytes(), g->d->Budget().Budget());
  for (int n = 0; n < 14; ++n) EXPECT_EQ(server.PictureRequests(n), 1) << n;
}

TEST_F(JigsawPacks, ProgressNamesThePictureComingOutOfThePack) {
  server.SetList(server.ListOf(4));
  auto g = NewGame();
  g->d->LoadList();
  std::set<std::string> seen;
  // The text is sampled once a frame, before the frame is run, so each step has to stay up for at
  // least one frame to be seen. That is why the load is started directly instead of through
  // LoadListAndSettle, which would step past the texts unseen.
  for (int i = 0; i < 3000 && g->d->packState != PackLoadState::Loaded; ++i) {
    if (!g->d->packProgressText.empty()) seen.insert(g->d->packProgressText);
    g->Frames();
  }
  EXPECT_EQ(seen, (std::set<std::string>{"1/4", "2/4", "3/4", "4/4"}));
  EXPECT_EQ(g->d->packProgressText, "");
  const nlohmann::json fields = DumpFields(*g->d);
  EXPECT_EQ(fields["areLinksLoaded"], true);
  EXPECT_EQ(fields["totalPuzzleAmount"], 4);
  EXPECT_EQ(fields["isWifiConnected"], true);
  EXPECT_EQ(fields["connectedOnline"], true);
  EXPECT_EQ(fields["packState"], "Loaded");
  EXPECT_EQ(fields["imageLinksLoaded"].size(), 4u);
}

TEST_F(JigsawPacks, PackStartPastTheEndLogsEachShorteningBelowOneAndRevealsAtOnce) {
  server.SetList(server.ListOf(3));
  auto g = NewGame();
  ASSERT_TRUE(g->LoadListAndSettle());
  ExpectPictures(*g, 3);  // the first pack shrinks from 4 to 3 without a word
  EXPECT_EQ(g->CountLogs("It's trying to load more puzzles than we have."), 0);
  g->RevealPack();
  const size_t requestsBefore = server.Requests().size();
  // The state is reset by hand because the checks below come before any frame: a pack with nothing
  // to load must be finished when LoadPack returns. The five frames afterwards would bring out a
  // picture or request that arrived late.
  g->d->packState = PackLoadState::Idle;
  g->d->LoadPack();
  // Start 4, size 5, 3 pictures: 5 → 4 → 3 → 2 → 1 → 0 → −1, two of them below 1.
  EXPECT_EQ(g->d->packState, PackLoadState::Loaded);
  EXPECT_EQ(g->CountLogs("It's trying to load more puzzles than we have."), 2);
  g->Frames(5);
  ExpectPictures(*g, 3);
  EXPECT_EQ(server.Requests().size(), requestsBefore);
}

TEST_F(JigsawPacks, RestartOfflineLoadsCachedPacksWithTheStoredCountAndNoRequest) {
  server.SetList(server.ListOf(7));
  {
    auto g = NewGame();
    ASSERT_TRUE(g->LoadListAndSettle());
    g->RevealPack();
    ASSERT_TRUE(g->LoadPackAndSettle());
    ExpectPictures(*g, 7);
  }
  const size_t requestsBefore = server.Requests().size();
  // The first game is gone by now and has left seven pictures and their total in the store. With
  // no network the total of 7 can come from nowhere else, and both packs must be filled from the
  // cache.
  auto g = NewGame(kNone);
  EXPECT_EQ(g->d->totalPuzzleAmount, 7);
  EXPECT_FALSE(g->d->CheckInternet());
  EXPECT_FALSE(g->d->isWifiConnected);
  ASSERT_TRUE(g->LoadPackAndSettle());
  EXPECT_EQ(g->d->packState, PackLoadState::Loaded);
  EXPECT_EQ(g->CountLogs("Image 0 loaded from prefs."), 1);
  g->RevealPack();
  ASSERT_TRUE(g->LoadPackAndSettle());
  ExpectPictures(*g, 7);
  EXPECT_EQ(server.Requests().size(), requestsBefore);
  EXPECT_FALSE(g->d->areLinksLoaded);
}

TEST_F(JigsawPacks, CachedPicturesAreNeverRequestedAgainOnline) {
  server.SetList(server.ListOf(9));
  {
    auto g = NewGame();
    ASSERT_TRUE(g->LoadListAndSettle());
  }
  // The first run cached pictures 0 to 3 only. This run reads those four back and downloads 4 to
  // 8, which leaves every picture at one request over both runs.
  auto g = NewGame();
  ASSERT_TRUE(g->LoadListAndSettle());
  g->RevealPack();
  ASSERT_TRUE(g->LoadPackAndSettle());
  ExpectPictures(*g, 9);
  for (int n = 0; n < 9; ++n) EXPECT_EQ(server.PictureRequests(n), 1) << n;
  EXPECT_EQ(g->CountLogs("Image 3 loaded from prefs."), 1);
  EXPECT_EQ(server.CountWithPrefix("/list"), 2);  // one list per run
}

TEST_F(JigsawPacks, FailureMidPackRollsBackKeepsTheCacheAndTheRetryFetchesOnlyTheRest) {
  server.SetList(server.ListOf(5));
  // Pictures 0 and 1 succeed before this one fails, so the roll-back has something to undo. It
  // takes them out of the picture list and the controller's grey copies, which must stay the same
  // length, but leaves them in the cache.
  server.SetAnswer(2, PictureServer::Answer::ServerError);
  auto g = NewGame();
  // Buttons for the pictures, so that the controller keeps a grey copy of each one it shows.
  for (int n = 0; n < 9; ++n) g->ui->buttonImages.push_back(g->t.world.CreateObject("Button")->AddComponent<Image>());
  ASSERT_TRUE(g->LoadListAndSettle());
  EXPECT_EQ(g->d->packState, PackLoadState::Failed);
  EXPECT_EQ(g->CountLogs("Download error: HTTP 500 Internal Server Error. Image 2 has not been loaded."), 1);
  EXPECT_EQ(g->d->PictureFailure(2), DownloadFailure::ServerError);
  EXPECT_TRUE(g->d->puzzleImageList.empty());
  EXPECT_TRUE(g->ui->grayscalePuzzleImages.empty());
  EXPECT_TRUE(g->Cached(0));
  EXPECT_TRUE(g->Cached(1));
  EXPECT_FALSE(g->Cached(2));
  EXPECT_EQ(g->ui->packsCargados, 0);

  // Asked again at once, the server is left alone and the answer stands; after the back-off's
  // first wait the picture is asked for again.
  server.SetAnswer(2, PictureServer::Answer::Picture);
  ASSERT_TRUE(g->LoadPackAndSettle());
  EXPECT_EQ(g->d->packState, PackLoadState::Failed);
  EXPECT_EQ(server.PictureRequests(2), 1);
  // The wait is counted in game time, 60 frames to the second, and the extra frame carries the
  // clock past the end of it.
  g->Frames(static_cast<int>(RetryBackoff::kFirstDelaySeconds * 60) + 1);
  ASSERT_TRUE(g->LoadPackAndSettle());
  EXPECT_EQ(g->d->packState, PackLoadState::Loaded);
  ExpectPictures(*g, 4);
  // Twice, because the retry that was turned away by the back-off also read pictures 0 and 1 from
  // the cache before it stopped at picture 2.
  EXPECT_EQ(g->CountLogs("Image 0 loaded from prefs."), 2);
  EXPECT_EQ(g->CountLogs("Image 1 loaded from prefs."), 2);
  EXPECT_EQ(server.PictureRequests(0), 1);
  EXPECT_EQ(server.PictureRequests(1), 1);
  EXPECT_EQ(server.PictureRequests(2), 2);
  EXPECT_EQ(server.PictureRequests(3), 1);
  EXPECT_EQ(g->ui->grayscalePuzzleImages.size(), 4u);
}

TEST_F(JigsawPacks, BrokenPictureAnswersAreLoggedWithTheirReasonAndOnlyAConnectionErrorEndsThePack) {
  struct Case {
    std::string entry;
    std::string reason;  // the start of the error text in "Download error: …"
    DownloadFailure failure;
  };
  // Each entry becomes picture 1 of three. A lasting failure spoils that picture alone, while a
  // failed connection would probably hit the next ones too and ends the pack. The unused loopback
  // port gives such a failure without leaving the machine.
  const std::vector<Case> cases = {
      {server.Url("/pic/99.jpg"), "HTTP 404 Not Found", DownloadFailure::NotAPicture},
      {server.Url("/garbage.jpg"), "not a picture (", DownloadFailure::NotAPicture},
      {server.Url("/empty.jpg"), "not a picture (", DownloadFailure::NotAPicture},
      {server.Url("/huge.jpg"), "response larger than 20 MB", DownloadFailure::NotAPicture},
      {"file:///etc/passwd", "scheme \"file\" is not allowed", DownloadFailure::NotAPicture},
      {server.Url("/to-file.jpg"), "Protocol \"file\" not supported", DownloadFailure::NotAPicture},  // a redirect never leads to a local file
      {"ftp://127.0.0.1/pic/1.jpg", "scheme \"ftp\" is not allowed", DownloadFailure::NotAPicture},
      {"", "invalid address", DownloadFailure::NotAPicture},
      {"http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/pic/1.jpg", "Failed to connect",
       DownloadFailure::NoConnection},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    test::TempDir own;
    // The broken entry sits between two good ones to show what happens before and after it. For
    // the empty entry the list reads "…/0.jpg;;…/2.jpg", and the gap must still count as number 1,
    // or picture 2 would move down a place.
    server.SetList(server.Url("/pic/0.jpg") + ";" + c.entry + ";" + server.Url("/pic/2.jpg"));
    Game g(own.File("store.db"), server.Url("/list"), kLocal);
    ASSERT_TRUE(g.LoadListAndSettle());
    EXPECT_TRUE(g.HasLogStartingWith("Download error: " + c.reason, ". Image 1 has not been loaded."));
    EXPECT_EQ(g.d->PictureFailure(1), c.failure);
    EXPECT_TRUE(g.Cached(0));
    EXPECT_FALSE(g.Cached(1));
    if (IsLastingFailure(c.failure)) {
      // The picture is marked unavailable at its own number and the rest of the pack loads.
      EXPECT_EQ(g.d->packState, PackLoadState::Loaded);
      ASSERT_EQ(g.d->puzzleImageList.size(), 3u);
      EXPECT_FALSE(g.d->puzzleImageList[1]);
      EXPECT_TRUE(g.d->puzzleImageList[2]);
      EXPECT_TRUE(g.d->IsUnavailable(1));
      EXPECT_TRUE(g.Cached(2));
    } else {
      EXPECT_EQ(g.d->packState, PackLoadState::Failed);
      EXPECT_TRUE(g.d->puzzleImageList.empty());
      EXPECT_FALSE(g.d->IsUnavailable(1));
      EXPECT_FALSE(g.Cached(2));
    }
  }
}

TEST_F(JigsawPacks, SlowPictureIsCancelledAfterTenSecondsOfFrameTime) {
  server.SetList(server.Url("/pic/0.jpg") + ";" + server.Url("/slow.jpg") + ";");
  auto g = NewGame();
  g->d->LoadList();
  // Waiting for picture 0 first means the time measured from here on is nearly all spent on the
  // slow picture.
  for (int i = 0; i < 3000 && g->d->puzzleImageList.empty(); ++i) g->Frames();
  ASSERT_EQ(g->d->puzzleImageList.size(), 1u);
  const double start = g->t.world.GetTime().timeAsDouble;
  const auto wallStart = std::chrono::steady_clock::now();
  // A scaled clock: every frame counts as half a second of game time.
  g->t.world.GetTime().timeScale = 30;
  // At half a second a frame, ten seconds pass in about 20 frames, and 200 frames allow 100 s. The
  // 2 s of slack below are four such frames, and the wall-clock check shows that the limit follows
  // game time.
  ASSERT_TRUE(g->Settle(200));
  const double waited = g->t.world.GetTime().timeAsDouble - start;
  EXPECT_GT(waited, ImageDownloadScript::kTimeLimitSeconds);
  EXPECT_LE(waited, ImageDownloadScript::kTimeLimitSeconds + 2.0);
  EXPECT_LT(std::chrono::steady_clock::now() - wallStart, 5s);
  EXPECT_EQ(g->d->packState, PackLoadState::Failed);
  EXPECT_EQ(g->CountLogs("It took so long to load. Image 1 has not been loaded."), 1);
  EXPECT_FALSE(g->d->downloadTimedOut);
  EXPECT_TRUE(g->d->puzzleImageList.empty());
  EXPECT_TRUE(g->Cached(0));
}

TEST_F(JigsawPacks, SlowListIsCancelledAndTheNextTryAsksAgain) {
  server.SetList(server.ListOf(4));
  server.SetListDelay(60);
  auto g = NewGame();
  g->t.world.GetTime().timeScale = 30;
  ASSERT_TRUE(g->LoadListAndSettle());
  EXPECT_EQ(g->d->packState, PackLoadState::Failed);
  EXPECT_EQ(g->CountLogs("It took so long to load the picture list."), 1);
  g->Frames(2);  // the list routine's wait on the cancelled request ends and LoadPack runs
  EXPECT_FALSE(g->d->areLinksLoaded);
  EXPECT_FALSE(g->d->downloadingPack);
  EXPECT_TRUE(g->d->puzzleImageList.empty());

  // Back to normal speed before the retry: at 30 times the speed the limit would again be over in
  // about 20 frames, perhaps too soon even for a prompt answer.
  g->t.world.GetTime().timeScale = 1;
  server.SetListDelay(0);
  g->Frames(static_cast<int>(RetryBackoff::kFirstDelaySeconds * 60) + 1);  // the back-off's first wait
  ASSERT_TRUE(g->LoadListAndSettle());
  EXPECT_EQ(g->d->packState, PackLoadState::Loaded);
  ExpectPictures(*g, 4);
  EXPECT_EQ(server.CountWithPrefix("/list"), 2);
}

TEST_F(JigsawPacks, FailedListGivesTheConnectionErrorAndLoadsNothing) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {server.Url("/no-such-list"), "Download error: HTTP 404 Not Found. The picture list has not been loaded."},
      {server.Url("/empty.jpg"), "The picture list arrived empty."},
  };
  for (const auto& [url, line] : cases) {
    SCOPED_TRACE(url);
    test::TempDir own;
    Game g(own.File("store.db"), url, kLocal);
    ASSERT_TRUE(g.LoadListAndSettle());
    EXPECT_EQ(g.d->packState, PackLoadState::Failed);
    EXPECT_EQ(g.CountLogs(line), 1);
    EXPECT_FALSE(g.d->areLinksLoaded);
    EXPECT_FALSE(g.d->downloadingPack);
    EXPECT_EQ(g.d->totalPuzzleAmount, 0);
    // A failed list must not write a total, since a later offline start would take it for the real
    // number of pictures.
    EXPECT_FALSE(g.t.store->HasKey("amountPuzzlesTotal"));
  }
}

TEST_F(JigsawPacks, DamagedCacheEntryIsFetchedAgainOnline) {
  server.SetList(server.ListOf(4));
  {
    auto store = KeyValueStore::Open(dir.File("store.db"));
    const std::string notAPicture = Base64Encode(std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'});
    // Two kinds of damage: text that does not decode as base64, and below it good base64 whose
    // bytes are no picture. Both must lead to a new download that overwrites the entry.
    store->SetString("puzzleGuardado0", "%%% not base64 %%%");
    store->SetString("puzzleGuardado1", notAPicture);
  }
  auto g = NewGame();
  ASSERT_TRUE(g->LoadListAndSettle());
  EXPECT_EQ(g->d->packState, PackLoadState::Loaded);
  ExpectPictures(*g, 4);
  EXPECT_TRUE(g->t.log.ContainsAny("Cached image 0 is damaged"));
  EXPECT_TRUE(g->t.log.ContainsAny("Cached image 1 is damaged"));
  EXPECT_EQ(server.PictureRequests(0), 1);
  EXPECT_EQ(server.PictureRequests(1), 1);
  EXPECT_TRUE(DecodeCachedPicture(g->t.store->GetString("puzzleGuardado0")).Ok());
}

TEST_F(JigsawPacks, DamagedCacheEntryOfflineIsTheConnectionError) {
  {
    auto store = KeyValueStore::Open(dir.File("store.db"));
    // Offline, the stored total is what gives the pack any pictures to try; without it the damaged
    // entry would not be reached.
    store->SetInt("amountPuzzlesTotal", 4);
    store->SetString("puzzleGuardado0", "AAAA");
  }
  auto g = NewGame(kNone);
  ASSERT_TRUE(g->LoadPackAndSettle());
  EXPECT_EQ(g->d->packState, PackLoadState::Failed);
  EXPECT_TRUE(g->t.log.ContainsAny("Cached image 0 is damaged"));
  EXPECT_EQ(g->CountLogs("There is no internet nor saved image. This should never happen."), 1);
  EXPECT_TRUE(g->d->puzzleImageList.empty());
  EXPECT_EQ(g->t.store->GetString("puzzleGuardado0"), "AAAA");  // the cache is left as it was
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(JigsawPacks, ConnectionDroppingMidPackEndsThePackAndKeepsNumbersAligned) {
  server.SetList(server.ListOf(4));
  auto g = NewGame();
  g->d->LoadList();
  for (int i = 0; i < 3000 && g->d->puzzleImageList.empty(); ++i) g->Frames();
  ASSERT_EQ(g->d->puzzleImageList.size(), 1u);
  // The network goes after picture 0 has arrived, so the pack fails partway and picture 0 is
  // rolled back. Once it returns, the retry works at once with no back-off wait, and takes picture
  // 0 from the cache.
  g->reach.SetOverride(kNone);
  ASSERT_TRUE(g->Settle());
  EXPECT_EQ(g->d->packState, PackLoadState::Failed);
  EXPECT_EQ(g->CountLogs("There is no internet nor saved image. This should never happen."), 1);
  EXPECT_TRUE(g->d->puzzleImageList.empty());
  EXPECT_TRUE(g->Cached(0));

  g->reach.SetOverride(kLocal);
  ASSERT_TRUE(g->LoadPackAndSettle());
  ExpectPictures(*g, 4);
  EXPECT_EQ(server.PictureRequests(0), 1);
}

TEST_F(JigsawPacks, ConnectionReturningInAPackStartedOfflineEndsItThenTheRetryFetchesTheList) {
  server.SetList(server.ListOf(4));
  {
    // This game loads nothing; it is there to leave a total of four and picture 0 in the store for
    // the next one.
    auto g = NewGame(kNone);
    g->t.store->SetInt("amountPuzzlesTotal", 4);
    g->d->WriteTextureToStore(0, std::make_shared<Texture>(PictureServer::kPictureWidth, PictureServer::kPictureHeight,
                                                           PictureServer::PictureColor(0)));
  }
  auto g = NewGame(kNone);
  g->d->packState = PackLoadState::Idle;
  g->d->LoadPack();  // picture 0 comes from the cache, decoded off the frame
  for (int i = 0; i < 3000 && g->d->puzzleImageList.empty(); ++i) g->Frames();
  ASSERT_EQ(g->d->puzzleImageList.size(), 1u);
  // Picture 1 is not cached, and being online now sends it to the download path, but the list was
  // never fetched in this run and there is no address to use. The pack ends without a request, and
  // the retry starts with the list.
  g->reach.SetOverride(kLocal);
  ASSERT_TRUE(g->Settle());
  EXPECT_EQ(g->d->packState, PackLoadState::Failed);
  EXPECT_EQ(g->CountLogs("Image 1 has no address yet: the picture list has not been loaded."), 1);
  EXPECT_TRUE(g->d->puzzleImageList.empty());
  EXPECT_TRUE(server.Requests().empty());

  ASSERT_TRUE(g->LoadPackAndSettle());
  EXPECT_EQ(g->d->packState, PackLoadState::Loaded);
  ExpectPictures(*g, 4);
  EXPECT_EQ(server.PictureRequests(0), 0);
  EXPECT_EQ(server.CountWithPrefix("/list"), 1);
}

TEST_F(JigsawPacks, PictureForPlayTakesACachedPictureAndARollBackLeavesItInPlace) {
  server.SetList(server.ListOf(7));
  {
    auto g = NewGame();
    ASSERT_TRUE(g->LoadListAndSettle());
    // Only pictures 0 to 3 were downloaded. Copying entry 0 to number 6 gives a cached picture
    // well past the first pack, and deleting entry 1 makes the offline pack fail just after
    // picture 0.
    g->t.store->SetString("puzzleGuardado6", g->t.store->GetString("puzzleGuardado0"));
    g->t.store->DeleteKey("puzzleGuardado1");
  }
  auto g = NewGame(kNone);
  EXPECT_FALSE(g->d->PictureForPlay(5));
  const TexturePtr six = g->d->PictureForPlay(6);
  ASSERT_TRUE(six);
  // The list grows to seven entries with 0 to 5 empty, so that the picture sits at its own number.
  // The second call returns the same texture instead of decoding it again.
  ASSERT_EQ(g->d->puzzleImageList.size(), 7u);
  EXPECT_EQ(g->d->PictureForPlay(6), six);

  // Offline, picture 1 is missing: the pack ends, and picture 6 keeps its number.
  ASSERT_TRUE(g->LoadPackAndSettle());
  EXPECT_EQ(g->d->packState, PackLoadState::Failed);
  // The roll-back empties entry 0, which this pack filled, but can't shorten the list, because
  // entry 6 was there before and would be lost.
  ASSERT_EQ(g->d->puzzleImageList.size(), 7u);
  EXPECT_FALSE(g->d->puzzleImageList[0]);
  EXPECT_EQ(g->d->puzzleImageList[6], six);
}

TEST_F(JigsawPacks, BuiltInModeServesTheGamesPicturesWithoutARequest) {
  test::TempDir own;
  Game g(own.File("store.db"), "", kNone);
  EXPECT_FALSE(g.d->onlyOnlineImages);
  // Eight pictures to a folder in seven folders: index 8 is the first of the second folder, and
  // index 40, used further down, is the first of the sixth.
  ASSERT_EQ(g.d->builtInPictures.size(), 56u);
  EXPECT_EQ(g.d->builtInPictures.front(), "PuzzleImages/Animals/0.jpg");
  EXPECT_EQ(g.d->builtInPictures[8], "PuzzleImages/Building/0.jpg");
  EXPECT_EQ(g.d->builtInPictures.back(), "PuzzleImages/Sport/7.jpg");
  EXPECT_EQ(g.d->totalPuzzleAmount, 56);
  // Built-in pictures need no network, so the check passes although reachability is overridden to
  // none.
  EXPECT_TRUE(g.d->CheckInternet());
  EXPECT_TRUE(g.d->isWifiConnected);
  EXPECT_TRUE(g.d->connectedOnline);

  ASSERT_TRUE(g.LoadListAndSettle());
  ASSERT_EQ(g.d->puzzleImageList.size(), 4u);
  for (const TexturePtr& picture : g.d->puzzleImageList) {
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 720);
    EXPECT_EQ(picture->Height(), 1080);
  }
  g.RevealPack();
  ASSERT_TRUE(g.LoadPackAndSettle());  // the controller asks for later packs through LoadPack
  EXPECT_EQ(g.d->puzzleImageList.size(), 9u);
  EXPECT_EQ(g.d->puzzleImageList[8]->name, "PuzzleImages/Building/0");
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(g.t.store->AllStrings().empty());
  EXPECT_EQ(g.pool.ActiveCount(), 0);

  // Straight into play with picture N: only that picture is loaded.
  EXPECT_EQ(g.d->LoadBuiltInPicture(40)->name, "PuzzleImages/Interior/0");
  // The list grows just far enough to hold number 40, and the entries skipped on the way stay
  // empty. Numbers outside 0 to 55 give no picture.
  EXPECT_EQ(g.d->puzzleImageList.size(), 41u);
  EXPECT_FALSE(g.d->puzzleImageList[20]);
  EXPECT_FALSE(g.d->LoadBuiltInPicture(56));
  EXPECT_FALSE(g.d->LoadBuiltInPicture(-1));
}

TEST_F(JigsawPacks, LaunchRequestAddressWinsOverTheSetting) {
  struct Case {
    std::string launch, setting;
    bool network;
    std::string url;
  };
  const std::vector<Case> cases = {
      {"", "", false, ""},
      {"", "http://b/list", true, "http://b/list"},
      {"http://a/list", "http://b/list", true, "http://a/list"},
      {"http://a/list", "", true, "http://a/list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.launch + " | " + c.setting);
    GameTestWorld t;
    Settings settings;
    if (!c.setting.empty()) settings.MergeText(R"({"jigsaw":{"pictureListUrl":")" + c.setting + R"("}})", "test");
    EngineContext::Of(t.world).settings = &settings;
    // Has to be set before the component is added: no frame is run here, so the address must
    // already have been chosen by the time AddComponent returns.
    LaunchRequest::Of(t.world).pictureListUrl = c.launch;
    auto* d = t.world.CreateObject("Controller")->AddComponent<ImageDownloadScript>();
    EXPECT_EQ(d->onlyOnlineImages, c.network);
    EXPECT_EQ(d->textURL, c.url);
    EXPECT_EQ(d->builtInPictures.empty(), c.network);
  }
}

TEST_F(JigsawPacks, CacheHoldsPaddedBase64OfAQuality75Jpeg) {
  auto g = NewGame(kNone);
  Texture picture(720, 1080, Rgba8{200, 40, 90, 255});
  // The left half is green and the right half red. Large flat areas keep the JPEG error small, and
  // the points read back later, x = 100 and x = 600, are far from the seam at 360 where colours
  // bleed.
  for (int y = 0; y < 1080; ++y)
    for (int x = 0; x < 360; ++x) picture.SetPixel(x, y, Rgba8{10, 200, 30, 255});
  g->d->WriteTextureToStore(3, std::make_shared<Texture>(picture));
  EXPECT_EQ(g->CountLogs("Image 3 has been saved."), 1);
  const std::string text = g->t.store->GetString("puzzleGuardado3");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.size() % 4, 0u);
  // Base64's alphabet, then at most two '=' of padding (std::regex recurses once a character and
  // runs out of stack on a text this long).
  const size_t padding = text.size() - (text.find_last_not_of('=') + 1);
  // Base64 writes three bytes as four characters, so a remainder of one byte needs two '=' and a
  // remainder of two bytes needs one.
  EXPECT_LE(padding, 2u);
  EXPECT_TRUE(std::all_of(text.begin(), text.end() - padding, [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
  }));
  auto bytes = Base64Decode(text);
  ASSERT_TRUE(bytes);
  // FF D8 is the marker that every JPEG file starts with. The comparison with a fresh encoding at
  // 75 then settles the quality, as the same picture and setting give the same bytes.
  EXPECT_EQ((*bytes)[0], 0xFF);
  EXPECT_EQ((*bytes)[1], 0xD8);
  EXPECT_EQ(*bytes, *EncodeJpeg(picture, 75));

  const TexturePtr back = g->d->ReadTextureFromStore(3);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 720);
  EXPECT_EQ(back->Height(), 1080);
  EXPECT_TRUE(CloseTo(back->GetPixel(100, 500), Rgba8{10, 200, 30, 255}));
  EXPECT_TRUE(CloseTo(back->GetPixel(600, 500), Rgba8{200, 40, 90, 255}));

  // A PNG someone cached reads back as well; nothing cached reads as none.
  g->t.store->SetString("puzzleGuardado4", Base64Encode(*EncodePng(Texture(8, 8, Rgba8{1, 2, 3, 255}))));
  ASSERT_TRUE(g->d->ReadTextureFromStore(4));
  // PNG loses nothing, so the colour is compared exactly here and not through CloseTo.
  EXPECT_EQ(g->d->ReadTextureFromStore(4)->GetPixel(3, 3), (Rgba8{1, 2, 3, 255}));
  EXPECT_FALSE(g->d->ReadTextureFromStore(5));
}

}  // namespace
}  // namespace jig
#endif
