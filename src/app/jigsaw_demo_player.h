// JigsawDemoPlayer: `jigswap --jigsaw D --demo [N]`, the classic jigsaw playing itself. It waits for
// the puzzle that the quick start set up, then drags the front-most loose piece (or its group) home
// with the pointer as a player would, answering the tutorial pop-up when it comes, until all are
// placed; then a screenshot (jigsaw-<n>.png in shotsDir, when given) and the next picture, N in all.
// With a frame budget (--frames) the run lasts exactly that many frames, as a recorded creative must.
#pragma once
#include <string>

#include "engine/core/math.h"

namespace jig {

class AttachPieces;
class DriverHost;
class MovePieces;
class SceneObject;
class World;

class JigsawDemoPlayer {
 public:
  JigsawDemoPlayer(DriverHost& host, int puzzles, std::string shotsDir, bool interactive);

  // Plays the puzzles; 0 when all were solved (or the budget ran out), 1 when one could not be.
  int Run();
  // Stops after this many frames and, when the puzzles are done sooner, idles on until then.
  void SetFrameBudget(long long frames) { frameBudget = frames; }

 private:
  World& GetWorld();
  int RunPuzzles();
  void Frames(int count);
  bool Stopped() const;
  // The controller's MovePieces once the puzzle is in play (controls on, pieces recorded).
  MovePieces* WaitForPlay(int frames);
  bool PlayPuzzle(MovePieces& move);
  bool DragHome(AttachPieces& attach, SceneObject& piece);
  // Answers a pop-up that would take the next press, as a player would.
  void DismissPopUps();
  void Screenshot(int puzzle);

  DriverHost& host;
  int puzzles;
  std::string shotsDir;
  bool interactive;
  bool screenshotProblemSaid = false;
  long long frameBudget = -1;  // none
  long long framesPlayed = 0;
};

}  // namespace jig
