/*
 * Plays jigsaws by feeding pointer events to the host and advancing its frames, then reading the
 * world to see what came of them. Run hands over to RunPuzzles, which for each puzzle waits until
 * it is playable, drags pieces until none are loose and takes a screenshot. Waiting goes through
 * Frames, which counts frames against the budget and returns early once Stopped is true. Because
 * of that, a null or false result may mean a stop as well as a failure, and RunPuzzles asks
 * Stopped to tell them apart.
 */
#include "app/jigsaw_demo_player.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "app/driver_host.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/run/easing.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/move_pieces.h"
#include "shared/launch_request.h"
#include "shared/scene_numbers.h"

namespace jig {
namespace {

// At 60 frames a second, 600 frames are ten seconds.
constexpr int kJigsawWaitFrames = 600;  // the longest a scene load and the shuffle may take
constexpr int kJigsawLookFrames = 30;   // a first look at the scattered pieces
constexpr int kJigsawGlideFrames = 14;
constexpr int kJigsawSettleFrames = 6;

}  // namespace

JigsawDemoPlayer::JigsawDemoPlayer(DriverHost& h, int n, std::string dir, bool window)
    : host(h), puzzles(n), shotsDir(std::move(dir)), interactive(window) {}

World& JigsawDemoPlayer::GetWorld() { return host.GetWorld(); }

// The stop test comes before each frame, so the budget is never overshot: with a budget of 100 and
// 98 played, Frames(5) plays 2.
void JigsawDemoPlayer::Frames(int count) {
  for (int i = 0; i < count && !Stopped(); ++i) {
    const auto start = std::chrono::steady_clock::now();
    host.AdvanceFrame();
    ++framesPlayed;
    // Measured from the start of the frame, so the frame's own work counts towards the 16.667 ms
    // and a slow one adds no wait.
    if (interactive) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
  }
}

// A negative budget means no limit; a budget of 0 stops before the first frame.
bool JigsawDemoPlayer::Stopped() const {
  return host.QuitRequested() || (frameBudget >= 0 && framesPlayed >= frameBudget);
}

// Looks the controller up afresh on each pass, since a scene load can replace it. Null means the
// frames ran out or the run was stopped.
MovePieces* JigsawDemoPlayer::WaitForPlay(int frames) {
  for (int i = 0; i < frames && !Stopped(); ++i) {
    World& world = GetWorld();
    if (world.ActiveScene() == kJigsawScene && world.PendingScene() < 0) {
      SceneObject* controller = world.Find(kControllerName);
      MovePieces* move = controller ? controller->GetComponent<MovePieces>() : nullptr;
      if (move && move->isPuzzlePlaying && move->attachPieces && move->attachPieces->puzzleWidth > 0) return move;
    }
    Frames(1);
  }
  return nullptr;
}

// False means no drag was made: the name gives no cell, the cell lies outside the puzzle, or there
// is no camera. True says only that the drag was played, not that the piece attached; PlayPuzzle
// judges that from unplacedPieces.
bool JigsawDemoPlayer::DragHome(AttachPieces& attach, SceneObject& piece) {
  const auto cell = PieceCellFromName(piece.Name());
  if (!cell || cell->column >= attach.puzzleWidth || cell->row >= attach.puzzleHeight) return false;
  const Vec3 from = piece.GetTransform().Position();
  const Vec3 home = attach.initialPiecePosArray[cell->column][cell->row];
  Camera* camera = Camera::Main(GetWorld());
  if (!camera) return false;
  // Home is projected at the piece's present depth, so both ends of the drag lie in one plane.
  const Vec3 sa = camera->WorldToScreenPoint(from), sb = camera->WorldToScreenPoint({home.x, home.y, from.z});
  const std::optional<Vec2> a = Vec2{sa.x, sa.y}, b = Vec2{sb.x, sb.y};
  host.QueuePointer(PointerAction::Down, *a);
  Frames(2);
  // Starts at 1 so that the last step, 14/14, lands exactly on home; step 7 is halfway.
  for (int i = 1; i <= kJigsawGlideFrames; ++i) {
    host.QueuePointer(PointerAction::Move,
                      Lerp(*a, *b, Evaluate(Ease::InOutQuad, static_cast<float>(i) / kJigsawGlideFrames)));
    Frames(1);
  }
  host.QueuePointer(PointerAction::Up, *b);
  Frames(kJigsawSettleFrames + (interactive ? 8 : 0));
  return true;
}

// Allows two drags per piece, so 24 loose pieces get at most 48 and a piece that will not attach
// cannot hold the run forever.
bool JigsawDemoPlayer::PlayPuzzle(MovePieces& move) {
  Ref<MovePieces> moveRef = &move;
  Ref<AttachPieces> attach = move.attachPieces;
  Frames(kJigsawLookFrames);
  const size_t pieces = attach ? attach->unplacedPieces.size() : 0;
  for (size_t drag = 0; drag < pieces * 2 && attach && !attach->unplacedPieces.empty(); ++drag) {
    // The front-most loose piece: nothing lies over its centre, so a press there takes it.
    SceneObject* front = nullptr;
    for (const Ref<SceneObject>& p : attach->unplacedPieces) {
      if (p && (!front || p->GetTransform().Position().z < front->GetTransform().Position().z)) front = p.Get();
    }
    if (!front) break;
    DismissPopUps();
    // Dismissing pop-ups runs frames, so attach is tested again before use.
    if (!attach || !DragHome(*attach, *front)) break;
  }
  return attach && attach->unplacedPieces.empty();
}

void JigsawDemoPlayer::DismissPopUps() {
  // Every other puzzle of a run starts behind a full-screen advert: wait for its close button and
  // close it, as a player would.
  for (int i = 0; i < kJigsawWaitFrames && !Stopped(); ++i) {
    SceneObject* ad = GetWorld().Find("AdOverlay/FullScreenAd");
    if (!ad || !ad->ActiveInHierarchy()) break;
    SceneObject* close = GetWorld().Find("AdOverlay/FullScreenAd/CloseButton");
    if (close && close->ActiveInHierarchy()) {
      if (const Result<Vec2> at = host.ScreenPointOf(*close)) {
        host.QueuePointer(PointerAction::Down, *at);
        Frames(3);
        host.QueuePointer(PointerAction::Up, *at);
        Frames(10);
        // Looks again instead of assuming the press closed the advert.
        continue;
      }
    }
    Frames(1);
  }
  // The sorting tutorial pops up after a while in play and takes presses until it is answered.
  SceneObject* yes = GetWorld().Find("Canvas/TutorialAlert/Window/Yes");
  if (!yes) return;
  const Result<Vec2> at = host.ScreenPointOf(*yes);
  if (!at) return;
  host.QueuePointer(PointerAction::Down, *at);
  Frames(3);
  host.QueuePointer(PointerAction::Up, *at);
  Frames(10);
}

void JigsawDemoPlayer::Screenshot(int puzzle) {
  if (shotsDir.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(shotsDir, ec);
  const std::string path = (std::filesystem::path(shotsDir) / ("jigsaw-" + std::to_string(puzzle) + ".png")).string();
  // A failed screenshot does not fail the run, and the problem is printed once, not per puzzle.
  if (auto shot = host.Screenshot(path); !shot) {
    if (!screenshotProblemSaid) std::cout << "Demo: no screenshots (" << shot.Error() << ")\n" << std::flush;
    screenshotProblemSaid = true;
    return;
  }
  std::cout << "Demo: puzzle " << puzzle << " finished, screenshot written to " << path << "\n" << std::flush;
}

// With a budget of 900 and 700 frames played, 200 more follow; a failed run returns at once.
int JigsawDemoPlayer::Run() {
  const int code = RunPuzzles();
  // A fixed-length run (a recorded creative) idles on until its last frame.
  if (code == 0 && frameBudget > framesPlayed) Frames(static_cast<int>(frameBudget - framesPlayed));
  return code;
}

int JigsawDemoPlayer::RunPuzzles() {
  World& world = GetWorld();
  LaunchRequest& launch = LaunchRequest::Of(world);
  // A difficulty already set by the launch is kept.
  if (!launch.jigsawDifficulty) launch.jigsawDifficulty = 0;
  if (world.ActiveScene() != kJigsawScene) world.LoadScene(kJigsawScene);
  for (int puzzle = 1; puzzle <= puzzles && !Stopped(); ++puzzle) {
    MovePieces* move = WaitForPlay(kJigsawWaitFrames);
    if (!move && Stopped()) return 0;
    if (!move) {
      Log::Error("Demo: the jigsaw did not start");
      return 1;
    }
    if (!PlayPuzzle(*move)) {
      if (Stopped()) return 0;
      Log::Error("Demo: jigsaw " + std::to_string(puzzle) + " could not be finished");
      return 1;
    }
    Frames(60);  // the completion panel comes in
    Screenshot(puzzle);
    std::cout << "Demo: " << puzzle << " of " << puzzles << " jigsaws played\n" << std::flush;
    // Leaves before the next load, so three puzzles advance the picture twice and the last one
    // stays on screen.
    if (puzzle == puzzles) break;
    // The next picture, straight into play again.
    ++launch.jigsawPicture;
    world.LoadScene(kJigsawScene);
    Frames(2);
  }
  return 0;
}

}  // namespace jig
