// Playing the swap puzzle through the driver, as a player would: dumps read, objects tapped, and a
// level solved by dragging pieces onto the ones sitting on their homes.
//   Player player(game);  player.Tap("Canvas/Header/PlayButton");  player.Solve();
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/driver_process.h"

namespace jig::test {

using nlohmann::json;

// Every object of a dump, depth first.
inline void Walk(const json& object, std::vector<const json*>& out) {
  out.push_back(&object);
  if (!object.contains("children")) return;
  for (const json& child : object["children"]) Walk(child, out);
}

inline const json* ComponentOf(const json& object, const std::string& type) {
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

}  // namespace jig::test
