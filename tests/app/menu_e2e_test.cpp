// A new player's first minutes, played through the jigswap binary's driver: the menu, the play
// button, a level solved by dragging pieces, the win screen, the next level, back to the menu, and
// what the store holds afterwards.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

extern char** environ;

namespace jig::test {
namespace {

using nlohmann::json;

// The binary under the driver, one command per line in and one JSON line out.
class DriverProcess {
 public:
  explicit DriverProcess(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (spawned != 0) {
      pid = -1;
      close(in[1]);
      close(out[0]);
      return;
    }
    toChild = fdopen(in[1], "w");
    fromChild = out[0];
  }
  ~DriverProcess() {
    if (toChild) fclose(toChild);
    if (fromChild >= 0) close(fromChild);
    if (pid > 0) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
      }
    }
  }
  bool Running() const { return pid > 0 && toChild; }

  // The answer to one command; an {"error"} object when the game did not answer in time.
  json Ask(const std::string& command) {
    fprintf(toChild, "%s\n", command.c_str());
    fflush(toChild);
    std::string line;
    while (true) {
      if (auto nl = buffer.find('\n'); nl != std::string::npos) {
        line = buffer.substr(0, nl);
        buffer.erase(0, nl + 1);
        break;
      }
      pollfd p{fromChild, POLLIN, 0};
      if (poll(&p, 1, 60000) <= 0) return {{"error", "no answer to '" + command + "'"}};
      char chunk[65536];
      const ssize_t n = read(fromChild, chunk, sizeof chunk);
      if (n <= 0) return {{"error", "the game closed its output after '" + command + "'"}};
      buffer.append(chunk, static_cast<size_t>(n));
    }
    json answer = json::parse(line, nullptr, false);
    if (answer.is_discarded()) return {{"error", "not JSON: " + line}};
    return answer;
  }
  // Waits for the process to end; its exit code, or -1.
  int Wait() {
    if (toChild) {
      fclose(toChild);
      toChild = nullptr;
    }
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid = -1;
  FILE* toChild = nullptr;
  int fromChild = -1;
  std::string buffer;
};

// Every object of a dump, depth first.
void Walk(const json& object, std::vector<const json*>& out) {
  out.push_back(&object);
  if (!object.contains("children")) return;
  for (const json& child : object["children"]) Walk(child, out);
}

const json* ComponentOf(const json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const json& c : object["components"]) {
    if (c["type"] == type) return &c;
  }
  return nullptr;
}

class Player {
 public:
  explicit Player(DriverProcess& game) : game(game) {}

  json Ask(const std::string& command) {
    json answer = game.Ask(command);
    EXPECT_FALSE(answer.contains("error")) << command << " -> " << answer.dump();
    return answer;
  }
  json Object(const std::string& path) {
    json d = Ask("dump " + path);
    return d.contains("roots") && !d["roots"].empty() ? d["roots"][0] : json::object();
  }
  std::string TextOf(const std::string& path) {
    const json object = Object(path);
    const json* text = ComponentOf(object, "Text");
    return text ? (*text)["fields"]["text"].get<std::string>() : "<no text at " + path + ">";
  }
  int Scene() { return Ask("frames 0")["scene"].get<int>(); }
  void Tap(const std::string& path) {
    Ask("tap-object " + path);
    Ask("frames 2");
  }

  // A finger drag from one screen point to another: press, glide, rest, release, let the swap play.
  void Drag(const json& from, const json& to) {
    const double fx = from["x"], fy = from["y"], tx = to["x"], ty = to["y"];
    Ask("down " + std::to_string(fx) + " " + std::to_string(fy));
    Ask("frames 1");
    for (int i = 1; i <= 6; ++i) {
      Ask("move " + std::to_string(fx + (tx - fx) * i / 6) + " " + std::to_string(fy + (ty - fy) * i / 6));
      Ask("frames 1");
    }
    Ask("frames 3");
    Ask("up " + std::to_string(tx) + " " + std::to_string(ty));
    Ask("frames 20");
  }

  struct Piece {
    std::string path;
    json home, cell;
    bool reversed = false, placed = false;
  };
  std::vector<Piece> Pieces() {
    std::vector<Piece> pieces;
    std::vector<const json*> all;
    const json root = Object("Grid/Pieces");
    Walk(root, all);
    for (const json* o : all) {
      if (const json* c = ComponentOf(*o, "PuzzleSinglePiece")) {
        const json& f = (*c)["fields"];
        pieces.push_back(
            {(*o)["path"], f["initialGridPos"], f["currentGridPos"], f["isReversed"], f["IsInRightPlace"]});
      }
    }
    return pieces;
  }

  // Solves the level on screen as a player would: each drag takes a piece onto the one that sits on
  // its home cell (one of the same orientation); a piece the shuffle left at home is swapped out first.
  // The number of drags made.
  int Solve(int maxDrags = 60) {
    int drags = 0;
    while (drags < maxDrags) {
      const std::vector<Piece> pieces = Pieces();
      const Piece* mover = nullptr;
      const Piece* target = nullptr;
      for (const Piece& p : pieces) {
        if (p.placed || p.cell != p.home) continue;
        for (const Piece& q : pieces) {
          if (&q != &p && !q.placed && q.reversed == p.reversed) {
            mover = &p;
            target = &q;
            break;
          }
        }
        if (mover) break;
      }
      for (const Piece& p : pieces) {
        if (mover) break;
        if (p.placed) continue;
        for (const Piece& q : pieces) {
          if (q.reversed == p.reversed && q.cell == p.home) {
            mover = &p;
            target = &q;
          }
        }
        if (!mover) return drags;
      }
      if (!mover || !target) return drags;
      Drag(Ask("screen-of " + mover->path), Ask("screen-of " + target->path));
      ++drags;
    }
    return drags;
  }

 private:
  DriverProcess& game;
};

TEST(MenuEndToEnd, ANewPlayerWinsTheFirstLevelAndFindsItInTheMenu) {
  TempDir data;
  DriverProcess game({JIGSWAP_BINARY, "--headless", "--driver", "--scene", "0", "--seed", "5", "--data-dir",
                      data.Path().string()});
  ASSERT_TRUE(game.Running());
  Player player(game);

  // A fresh installation: no stars, the first level, one open level.
  player.Ask("frames 3");
  EXPECT_EQ(player.TextOf("Canvas/Header/StarsPill/Count"), "0/90");
  EXPECT_EQ(player.TextOf("Canvas/Header/PlayButton/Label"), "LEVEL 1");
  EXPECT_EQ(player.Ask("store")["ints"].value("Money", 0), 0);

  player.Tap("Canvas/Header/PlayButton");
  ASSERT_EQ(player.Scene(), 1);
  EXPECT_EQ(player.TextOf("Canvas/TopPanel/LevelText"), "LEVEL 1");
  player.Ask("frames 60");
  const size_t pieceCount = player.Pieces().size();
  EXPECT_EQ(pieceCount, 6u);  // the play button plays at difficulty 1: 2 x 3
  player.Ask("logs");

  const int drags = player.Solve();
  EXPECT_LE(drags, 2 * static_cast<int>(pieceCount));
  for (const auto& piece : player.Pieces()) EXPECT_TRUE(piece.placed) << piece.path;
  player.Ask("frames 12");

  // The win screen, shown once, with the reward of difficulty 1.
  const json win = player.Object("Canvas/WinScreen");
  EXPECT_TRUE(win.value("activeInHierarchy", false));
  EXPECT_FALSE(player.Object("Canvas/TopPanel").value("activeInHierarchy", true));
  EXPECT_EQ(player.TextOf("Canvas/WinScreen/Card/Reward/RewardText"), "+30");
  EXPECT_EQ(player.TextOf("Canvas/WinScreen/Card/Balance/CoinsText"), "30");
  int recordLines = 0;
  for (const json& line : player.Ask("logs")["lines"]) {
    recordLines += line["text"] == "UserData.LastLevelPlayed 0 UserData.CurrentLevelDifficulty 1" ? 1 : 0;
  }
  EXPECT_EQ(recordLines, 1);

  // What the store keeps of the win, under the save format's keys.
  const json ints = player.Ask("store")["ints"];
  EXPECT_EQ(ints.value("LevelInfo0", -1), 1);
  EXPECT_EQ(ints.value("Money", -1), 30);
  EXPECT_EQ(ints.value("LastLevelPlayed", -1), 0);
  const int collection = ints.value("PreviousCollection", -1);
  const int picture = ints.value("PreviousImage", -1);
  ASSERT_GE(collection, 0);
  ASSERT_GE(picture, 0);
  EXPECT_EQ(ints.value("CollectionCountInfo" + std::to_string(collection), -1), 1);
  EXPECT_EQ(ints.value("ImageInfo" + std::to_string(collection) + std::to_string(picture), -1), 1);
  for (const auto& [key, value] : ints.items()) {
    EXPECT_TRUE(key.rfind("CollectionCountInfo", 0) != 0 || key == "CollectionCountInfo" + std::to_string(collection))
        << key;
  }

  // Next: the following level, at the same difficulty, with the new balance.
  player.Tap("Canvas/WinScreen/Card/NextButton");
  ASSERT_EQ(player.Scene(), 1);
  EXPECT_EQ(player.TextOf("Canvas/TopPanel/LevelText"), "LEVEL 2");
  EXPECT_EQ(player.TextOf("Canvas/TopPanel/Coins/CoinsText"), "30");
  EXPECT_EQ(player.Pieces().size(), 6u);

  // Home through the options panel: the menu counts the star and offers level 2.
  player.Tap("Canvas/TopPanel/OptionsButton");
  player.Tap("Canvas/OptionsPanel/Panel/ExitButton");
  ASSERT_EQ(player.Scene(), 0);
  EXPECT_EQ(player.TextOf("Canvas/Header/StarsPill/Count"), "1/90");
  EXPECT_EQ(player.TextOf("Canvas/Header/PlayButton/Label"), "LEVEL 2");
  EXPECT_EQ(player.TextOf("Canvas/Header/CoinsPill/Count"), "30");
  EXPECT_EQ(player.TextOf("Canvas/Levels/Viewport/Content/Level2/Number"), "2");

  EXPECT_EQ(player.Ask("quit"), (json{{"ok", true}}));
  EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
}  // namespace jig::test
