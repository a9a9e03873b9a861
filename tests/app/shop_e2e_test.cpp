// End to end through the app binary and its driver: a won level pays coins and fills a collection,
// the shop turns a rewarded advert into coins and coins into a frame, and the next level is drawn in
// that frame.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

extern char** environ;

namespace jig::test {
namespace {

using nlohmann::json;

// The game run with --driver: one command line in, one JSON line out.
class ShopGameProcess {
 public:
  explicit ShopGameProcess(const std::string& dataDir) {
    signal(SIGPIPE, SIG_IGN);  // a game that died must fail the test, not end it
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {JIGSWAP_BINARY, "--headless", "--driver",   "--scene", "0",
                                     "--seed",       "5",          "--data-dir", dataDir};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const bool spawned = posix_spawn(&pid, JIGSWAP_BINARY, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (!spawned) {
      pid = -1;
      close(in[1]);
      close(out[0]);
      return;
    }
    toGame = in[1];
    fromGame = out[0];
  }
  ~ShopGameProcess() {
    if (toGame >= 0) close(toGame);
    if (fromGame >= 0) close(fromGame);
    if (pid > 0) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
      }
    }
  }
  ShopGameProcess(const ShopGameProcess&) = delete;
  ShopGameProcess& operator=(const ShopGameProcess&) = delete;

  bool Running() const { return pid > 0; }

  // The answer to `command`; an {"error"} object when the game does not answer in time.
  json Ask(const std::string& command) {
    const std::string line = command + "\n";
    if (write(toGame, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      return {{"error", "could not send " + command}};
    }
    std::string answer;
    for (;;) {
      if (const size_t nl = pending.find('\n'); nl != std::string::npos) {
        answer = pending.substr(0, nl);
        pending.erase(0, nl + 1);
        break;
      }
      pollfd p{fromGame, POLLIN, 0};
      if (poll(&p, 1, 30000) <= 0) return {{"error", "no answer to " + command}};
      char buffer[65536];
      const ssize_t n = read(fromGame, buffer, sizeof buffer);
      if (n <= 0) return {{"error", "the game ended during " + command}};
      pending.append(buffer, static_cast<size_t>(n));
    }
    json parsed = json::parse(answer, nullptr, false);
    if (parsed.is_discarded()) return {{"error", "not JSON: " + answer}};
    return parsed;
  }
  // Asks and fails the test when the game answers with an error.
  json Must(const std::string& command) {
    json a = Ask(command);
    EXPECT_FALSE(a.contains("error")) << command << " -> " << a.dump();
    return a;
  }

 private:
  pid_t pid = -1;
  int toGame = -1;
  int fromGame = -1;
  std::string pending;
};

const json* ShopComponentOf(const json& object, const std::string& type) {
  for (const json& c : object["components"]) {
    if (c["type"] == type) return &c;
  }
  return nullptr;
}

struct PieceState {
  std::string path;
  json current, home;
  bool placed = false;
  bool reversed = false;
};

std::vector<PieceState> Pieces(ShopGameProcess& game) {
  std::vector<PieceState> pieces;
  const json dump = game.Must("dump Grid/Pieces");
  if (!dump.contains("roots")) return pieces;
  for (const json& child : dump["roots"][0]["children"]) {
    const json* piece = ShopComponentOf(child, "PuzzleSinglePiece");
    if (!piece) continue;
    const json& f = (*piece)["fields"];
    pieces.push_back({child["path"], f["currentGridPos"], f["initialGridPos"], f["IsInRightPlace"].get<bool>(),
                      f["isReversed"].get<bool>()});
  }
  return pieces;
}

// Drags one piece onto another the way a finger does, then lets the swap finish.
void DragOnto(ShopGameProcess& game, const std::string& from, const std::string& to) {
  const json a = game.Must("screen-of " + from);
  const json b = game.Must("screen-of " + to);
  const double ax = a["x"], ay = a["y"], bx = b["x"], by = b["y"];
  game.Must("down " + std::to_string(ax) + " " + std::to_string(ay));
  game.Must("frames 1");
  for (int i = 1; i <= 6; ++i) {
    game.Must("move " + std::to_string(ax + (bx - ax) * i / 6) + " " + std::to_string(ay + (by - ay) * i / 6));
    game.Must("frames 1");
  }
  game.Must("frames 3");
  game.Must("up " + std::to_string(bx) + " " + std::to_string(by));
  game.Must("frames 24");  // the 0.2 s swap and a little
}

// Solves the level on screen: a piece the shuffle left unplaced on its own cell is first swapped
// away, then every piece is dropped on the piece that sits on its home cell.
bool SolveLevel(ShopGameProcess& game) {
  for (int drags = 0; drags < 60; ++drags) {
    const std::vector<PieceState> pieces = Pieces(game);
    if (pieces.empty()) return false;
    const PieceState* mover = nullptr;
    const PieceState* target = nullptr;
    for (const PieceState& p : pieces) {
      if (p.placed || p.current != p.home) continue;
      for (const PieceState& q : pieces) {
        if (&q != &p && !q.placed && q.reversed == p.reversed) {
          mover = &p;
          target = &q;
          break;
        }
      }
      if (mover) break;
    }
    for (const PieceState& p : pieces) {
      if (mover) break;
      if (p.placed) continue;
      for (const PieceState& q : pieces) {
        if (q.current == p.home && q.reversed == p.reversed) {
          mover = &p;
          target = &q;
        }
      }
    }
    if (!mover) return true;  // every piece is home
    if (!target) return false;
    DragOnto(game, mover->path, target->path);
  }
  return false;
}

TEST(ShopEndToEnd, AWonLevelsCoinsAndARewardedAdvertBuyTheFrameTheNextLevelShows) {
  TempDir dir;
  ShopGameProcess game(dir.File("data"));
  ASSERT_TRUE(game.Running());
  game.Must("frames 5");

  // Win level 1 at difficulty 1 (30 coins), then back to the menu past the interstitial.
  game.Must("tap-object Canvas/Header/PlayButton");
  ASSERT_EQ(game.Must("frames 5")["scene"], 1);
  ASSERT_TRUE(SolveLevel(game));
  game.Must("frames 60");
  json store = game.Must("store")["ints"];
  ASSERT_EQ(store.value("Money", -1), 30);
  game.Must("ads close");
  game.Must("tap-object Canvas/WinScreen/Card/HomeButton");
  ASSERT_EQ(game.Must("frames 5")["scene"], 0);

  // The solved picture is in its collection.
  const int collection = store.value("PreviousCollection", -1);
  const std::string categories[] = {"Animals", "Building", "Color", "Face", "Food", "Interior", "Sport"};
  ASSERT_GE(collection, 0);
  ASSERT_LT(collection, 7);
  game.Must("tap-object Canvas/Doors/CollectionsButton");
  game.Must("frames 2");
  const json count = game.Must("dump Canvas/MyPuzzlesWindow/Panel/CollectionsView/Categories/" +
                               categories[collection] + "/CountBadge/Count");
  EXPECT_EQ((*ShopComponentOf(count["roots"][0], "Text"))["fields"]["text"], "1");
  game.Must("tap-object Canvas/MyPuzzlesWindow/Panel/Header/CloseButton");

  // The shop: a fresh one owns and shows frame 0; a rewarded advert pays 300, a buy costs 100.
  game.Must("tap-object Canvas/Doors/FramesButton");
  game.Must("frames 70");  // time enough for the rewarded advert to load
  game.Must("tap-object Canvas/FramesWindow/Panel/EarnButton");
  EXPECT_EQ(game.Must("store")["ints"].value("Money", -1), 330);
  game.Must("ads close");
  game.Must("tap-object Canvas/FramesWindow/Panel/BuyButton");
  store = game.Must("store")["ints"];
  EXPECT_EQ(store.value("Money", -1), 230);
  EXPECT_EQ(store.value("FrameInfo0", -1), 1);
  int bought = -1;
  for (int i = 1; i < 8; ++i) {
    if (store.value("FrameInfo" + std::to_string(i), 0) == 2) bought = i;
  }
  ASSERT_GT(bought, 0) << store.dump();
  const json label = game.Must("dump Canvas/FramesWindow/Panel/Coins/CoinsText");
  EXPECT_EQ((*ShopComponentOf(label["roots"][0], "Text"))["fields"]["text"], "230");

  // The next level is framed by the bought frame.
  game.Must("tap-object Canvas/FramesWindow/Panel/Header/CloseButton");
  game.Must("tap-object Canvas/Header/PlayButton");
  ASSERT_EQ(game.Must("frames 5")["scene"], 1);
  const json frame = game.Must("dump Grid/Frame");
  const json* renderer = ShopComponentOf(frame["roots"][0], "SpriteRenderer");
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ((*renderer)["fields"]["sprite"], "Frames/" + std::to_string(bought));
  game.Must("quit");

  // The app is started again: the level shows the chosen frame before the shop is ever opened.
  ShopGameProcess again(dir.File("data"));
  ASSERT_TRUE(again.Running());
  again.Must("frames 5");
  again.Must("tap-object Canvas/Header/PlayButton");
  ASSERT_EQ(again.Must("frames 5")["scene"], 1);
  const json restarted = again.Must("dump Grid/Frame");
  const json* restartedRenderer = ShopComponentOf(restarted["roots"][0], "SpriteRenderer");
  ASSERT_NE(restartedRenderer, nullptr);
  EXPECT_EQ((*restartedRenderer)["fields"]["sprite"], "Frames/" + std::to_string(bought));
  again.Must("quit");
}

}  // namespace
}  // namespace jig::test
