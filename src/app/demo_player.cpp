#include "app/demo_player.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

#include "app/driver_host.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/run/easing.h"
#include "progress/user_data.h"
#include "scenes/creative_end_card.h"
#include "scenes/scene_registry.h"
#include "shared/global_game_events.h"
#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

constexpr int kWaitFrames = 600;   // the longest a scene load or an ending may take
constexpr int kLookFrames = 40;    // a first look at the shuffled board
constexpr int kGlideFrames = 16;   // pointer travel from piece to target
constexpr int kSettleFrames = 16;  // the swap's 0.2 s and a breath
constexpr int kMaxMovesPerLevel = 200;
constexpr int kCelebrateFrames = 60;     // the creative's confetti after the last piece
constexpr int kCreativeLookFrames = 15;  // the staged board before its reshuffle
constexpr int kEndCardFrames = static_cast<int>(CreativeEndCard::kSeconds * 60);

}  // namespace

DemoPlayer::DemoPlayer(DriverHost& h, int n, std::string dir, bool window)
    : host(h), levels(n), shotsDir(std::move(dir)), interactive(window) {
  GlobalGameEvents::OnPuzzleCompleted.Add(this, [this] { completed = true; });
}

DemoPlayer::~DemoPlayer() { GlobalGameEvents::OnPuzzleCompleted.Remove(this); }

World& DemoPlayer::GetWorld() { return host.GetWorld(); }

void DemoPlayer::Frames(int count) {
  for (int i = 0; i < count && !Stopped(); ++i) {
    const auto start = std::chrono::steady_clock::now();
    host.AdvanceFrame();
    ++framesPlayed;
    // In a window the demo runs at the game's pace, so a watcher can follow it.
    if (interactive) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
  }
}

bool DemoPlayer::Stopped() const { return host.QuitRequested() || (frameBudget >= 0 && framesPlayed >= frameBudget); }

bool DemoPlayer::ScreenOf(SceneObject& object, Vec2& out) {
  auto p = host.ScreenPointOf(object);
  if (!p) return false;
  out = *p;
  return true;
}

void DemoPlayer::CloseAdvertIfShown() {
  // An advert shown after a win holds the pointer; the demo closes it as a player would.
  for (int i = 0; i < kWaitFrames && Pointer::Of(GetWorld()).IsBlocked(); i += 30) {
    Frames(30);
    host.AdsCommand("close", "");
    Frames(2);
  }
}

bool DemoPlayer::Tap(const std::string& path) {
  SceneObject* object = GetWorld().Find(path);
  Vec2 at;
  if (!object || !ScreenOf(*object, at)) return false;
  host.QueuePointer(PointerAction::Down, at);
  Frames(3);
  host.QueuePointer(PointerAction::Up, at);
  Frames(2);
  return true;
}

PuzzlesGroup* DemoPlayer::WaitForLevel(uint64_t previous, int frames, int scene) {
  for (int i = 0; i < frames && !Stopped(); ++i) {
    World& world = GetWorld();
    if (world.ActiveScene() == scene && world.PendingScene() < 0) {
      PuzzlesGroup* group = world.FindObjectOfType<PuzzlesGroup>();
      if (group && group->InstanceId() != previous && !group->puzzlesInGroup.empty()) return group;
    }
    Frames(1);
  }
  return nullptr;
}

void DemoPlayer::Drag(PuzzleSinglePiece& from, PuzzleSinglePiece& to) {
  Vec2 a, b;
  if (!ScreenOf(from.Object(), a) || !ScreenOf(to.Object(), b)) return;
  host.QueuePointer(PointerAction::Down, a);
  Frames(3);
  for (int i = 1; i <= kGlideFrames; ++i) {
    host.QueuePointer(PointerAction::Move, Lerp(a, b, Evaluate(Ease::InOutQuad, static_cast<float>(i) / kGlideFrames)));
    Frames(1);
  }
  Frames(4);  // rest over the target so the hand finds it
  host.QueuePointer(PointerAction::Up, b);
  Frames(kSettleFrames + (interactive ? 10 : 0));
}

bool DemoPlayer::NextMove(PuzzlesGroup& group) {
  std::vector<PuzzleSinglePiece*> pieces;
  for (const auto* list : {&group.puzzlesInGroup, &group.puzzlesInGroupReversed}) {
    for (const Ref<PuzzleSinglePiece>& p : *list) {
      if (p) pieces.push_back(p.Get());
    }
  }
  // A piece the shuffle left on its own cell is placed by putting it back down there.
  for (PuzzleSinglePiece* p : pieces) {
    if (p->IsInRightPlace() || p->currentGridPos != p->initialGridPos) continue;
    Drag(*p, *p);
    return true;
  }
  for (PuzzleSinglePiece* p : pieces) {
    if (p->IsInRightPlace()) continue;
    for (PuzzleSinglePiece* q : pieces) {
      if (q != p && q->isReversed == p->isReversed && q->currentGridPos == p->initialGridPos) {
        Drag(*p, *q);
        return true;
      }
    }
  }
  return false;
}

bool DemoPlayer::PlayLevel(PuzzlesGroup& group) {
  Ref<PuzzlesGroup> ref = &group;
  completed = false;
  Frames(kLookFrames);
  for (int move = 0; move < kMaxMovesPerLevel && !completed && ref && !Stopped(); ++move) {
    CloseAdvertIfShown();
    if (!NextMove(*ref)) break;
  }
  for (int i = 0; i < kWaitFrames && !completed && !Stopped(); ++i) Frames(1);
  return completed;
}

void DemoPlayer::Screenshot(const std::string& name) {
  if (shotsDir.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(shotsDir, ec);
  const std::string path = (std::filesystem::path(shotsDir) / (name + ".png")).string();
  if (auto shot = host.Screenshot(path); !shot) {
    if (!screenshotProblemSaid) std::cout << "Demo: no screenshots (" << shot.Error() << ")\n" << std::flush;
    screenshotProblemSaid = true;
    return;
  }
  std::cout << "Demo: screenshot written to " << path << "\n" << std::flush;
}

int DemoPlayer::Run() {
  // The creative harness has a demo of its own (the jigsaw's is JigsawDemoPlayer); every other
  // scene leads to the level scene.
  const int code = GetWorld().ActiveScene() == kCreativeScene ? RunCreative() : RunLevels();
  // A fixed-length run (a recorded creative) idles on until its last frame.
  if (code == 0 && frameBudget > framesPlayed) Frames(static_cast<int>(frameBudget - framesPlayed));
  return code;
}

int DemoPlayer::RunCreative() {
  // The rounds play until the end card's time, which may cut the last one short: the card covers it.
  const long long budget = frameBudget;
  if (budget >= 0) frameBudget = std::max<long long>(0, budget - kEndCardFrames);
  const int code = RunCreativeRounds();
  frameBudget = budget;
  if (code != 0 || host.QuitRequested()) return code;
  CreativeEndCard* card = GetWorld().FindObjectOfType<CreativeEndCard>();
  if (!card) {
    Log::Error("Demo: the creative harness has no end card");
    return 1;
  }
  card->Show();
  // Once the card has bounced in, the hand that played glides over to the call to action and rests there.
  constexpr int kSettleFrames = 30, kPointFrames = 30;
  Frames(kSettleFrames);
  Vec2 to;
  const Vec2 from = Pointer::Of(GetWorld()).Position();
  if (!card->callToAction || !ScreenOf(*card->callToAction, to)) {
    Frames(kEndCardFrames - kSettleFrames);
    return 0;
  }
  for (int i = 1; i <= kPointFrames; ++i) {
    host.QueuePointer(PointerAction::Move,
                      Lerp(from, to, Evaluate(Ease::InOutQuad, static_cast<float>(i) / kPointFrames)));
    Frames(1);
  }
  Frames(kEndCardFrames - kSettleFrames - kPointFrames);
  return 0;
}

int DemoPlayer::RunCreativeRounds() {
  World& world = GetWorld();
  uint64_t previous = 0;
  for (int round = 1; round <= levels && !Stopped(); ++round) {
    PuzzlesGroup* group = WaitForLevel(previous, kWaitFrames, kCreativeScene);
    if (!group && Stopped()) return 0;
    if (!group) {
      Log::Error("Demo: the creative harness built no puzzle");
      return 1;
    }
    previous = group->InstanceId();
    Ref<PuzzlesGroup> ref = group;
    Frames(kCreativeLookFrames);
    // The harness's reshuffle is part of the show; it comes before any piece is placed, because
    // placed pieces stay placed wherever a reshuffle puts them.
    if (!Tap("Canvas/ReshuffleButton")) Log::Warning("Demo: the creative harness has no reshuffle button");
    if (!ref) continue;
    const bool solved = PlayLevel(*ref);
    if (Stopped()) return 0;
    if (!solved) {
      Log::Error("Demo: creative puzzle " + std::to_string(round) + " could not be finished");
      return 1;
    }
    Frames(kCelebrateFrames);
    std::cout << "Demo: creative puzzle " << round << " of " << levels << " solved\n" << std::flush;
    if (round == levels) break;
    world.LoadScene(kCreativeScene);  // staged afresh
  }
  return 0;
}

int DemoPlayer::RunLevels() {
  World& world = GetWorld();
  if (world.ActiveScene() != kLevelScene) {
    if (!world.HasScene(kLevelScene)) {
      Log::Error("Demo: the game has no level scene");
      return 1;
    }
    // Straight into the level as the menu's play button would send the player.
    if (UserData::CurrentLevelDifficulty == 0) UserData::CurrentLevelDifficulty = 1;
    world.LoadScene(kLevelScene);
  }
  uint64_t previous = 0;
  for (int level = 1; level <= levels && !Stopped(); ++level) {
    CloseAdvertIfShown();
    PuzzlesGroup* group = WaitForLevel(previous, kWaitFrames);
    if (!group && Stopped()) return 0;
    if (!group) {
      Log::Error("Demo: the level scene did not start");
      return 1;
    }
    previous = group->InstanceId();
    if (!PlayLevel(*group)) {
      if (Stopped()) return 0;
      Log::Error("Demo: level " + std::to_string(level) + " could not be finished");
      return 1;
    }
    Frames(2);
    CloseAdvertIfShown();  // the win may bring an interstitial; the shots are of the finished level
    Frames(20);            // the ribbon comes down; the card is not up yet
    Screenshot("level-" + std::to_string(level) + "-solved");
    Frames(90);  // the card with the reward has risen
    Screenshot("level-" + std::to_string(level));
    std::cout << "Demo: " << level << " of " << levels << " levels played\n" << std::flush;
    if (level == levels) break;
    CloseAdvertIfShown();
    // On to the next level as a player would, with the win screen's next button; should the
    // button not take the tap, the level is loaded directly.
    if (!Tap("Canvas/WinScreen/Card/NextButton") || !WaitForLevel(previous, 60)) world.LoadScene(kLevelScene);
  }
  return 0;
}

}  // namespace jig
