// DemoPlayer: `jigswap --demo [N]`, the game playing itself. From whatever scene is loaded it goes to
// the level scene and solves N levels as a player would: it presses on a piece, glides it over the
// piece that holds its home cell and lets go (a piece left on its own cell is put back down there),
// until the puzzle is complete; then it takes two screenshots (in shotsDir, when a directory is given
// and the backend can read pixels): level-<n>-solved.png of the solved picture before the win card
// rises and level-<n>.png with it, says where, and taps on to the next level. Started in the creative
// harness (scene 3) it stages that puzzle instead: shows a reshuffle, solves it, lets the confetti
// fall and stages it again, N times, then shows the harness's end card for its two seconds. With a
// frame budget (--frames) the run lasts exactly that many frames (a recorded creative has a fixed
// length): the rounds play until the end card's time, which may cut the last one short. Run()
// returns the exit code.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "shared/scene_numbers.h"

namespace jig {

class DriverHost;
class PuzzleSinglePiece;
class PuzzlesGroup;
class SceneObject;
class World;

class DemoPlayer {
 public:
  DemoPlayer(DriverHost& host, int levels, std::string shotsDir, bool interactive);
  ~DemoPlayer();
  DemoPlayer(const DemoPlayer&) = delete;
  DemoPlayer& operator=(const DemoPlayer&) = delete;

  // Plays the levels; 0 when all were solved, 1 when one could not be.
  int Run();
  // Ends the demo after `frames` frames in all, playing on (idle) until then when it is done early.
  void SetFrameBudget(long long frames) { frameBudget = frames; }

 private:
  World& GetWorld();
  void Frames(int count);
  // Waits up to `frames` frames for a level scene whose puzzle is built and is not the one with
  // the id `previous` (0: any); null when none comes.
  PuzzlesGroup* WaitForLevel(uint64_t previous, int frames, int scene = kLevelScene);
  int RunLevels();
  int RunCreative();
  int RunCreativeRounds();
  bool Stopped() const;
  bool PlayLevel(PuzzlesGroup& group);
  bool NextMove(PuzzlesGroup& group);
  void Drag(PuzzleSinglePiece& from, PuzzleSinglePiece& to);
  bool Tap(const std::string& path);
  bool ScreenOf(SceneObject& object, Vec2& out);
  void CloseAdvertIfShown();
  void Screenshot(const std::string& name);

  DriverHost& host;
  int levels;
  std::string shotsDir;
  bool interactive;
  bool completed = false;
  bool screenshotProblemSaid = false;
  long long frameBudget = -1;  // -1: none
  long long framesPlayed = 0;
};

}  // namespace jig
