/*
 * Decides when jigsaw pieces join, when they are placed and when the puzzle is done. SetUp must
 * run while the pieces still lie solved under the root, because their positions at that moment
 * become the homes and distances all later tests use. ReadjustPieces then drives a drop: it aligns
 * a piece with each matching neighbour, has GroupUpPieces join the two under a group object, and
 * afterwards lets SnapPieceToGrid place whatever lies near home and CheckIfCompleted look for
 * leftovers. A group exists only as a parent object with the name kGroupName, so membership is
 * read from the hierarchy.
 */
#include "jigsaw/table/attach_pieces.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/key_value_store.h"
#include "engine/run/engine_context.h"
#include "jigsaw/table/difficulty.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/piece_marks.h"
#include "jigsaw/table/table_host.h"

namespace jig {
namespace {

bool InGroup(const SceneObject& piece) {
  const Transform* parent = piece.GetTransform().Parent();
  return parent && parent->Object().Name() == kGroupName;
}

Transform* GroupOf(SceneObject& piece) { return InGroup(piece) ? piece.GetTransform().Parent() : nullptr; }

bool IsPlaying(const AudioSource* s) { return s && s->IsPlaying(); }

// The group object first, then its subtree depth first, leaving out the shadows (they travel with
// their pieces).
void CollectForMerge(Transform& t, std::vector<Transform*>& out) {
  out.push_back(&t);
  for (Transform* child : t.Children()) {
    if (child->Object().Name() == kShadowName) continue;
    CollectForMerge(*child, out);
  }
}

}  // namespace

void AttachPieces::OnStart() { SetUp(); }

void AttachPieces::SetUp() {
  World& world = GetWorld();
  controllerObject = world.Find(kControllerName);
  host = controllerObject ? controllerObject->GetComponent<TableHost>() : nullptr;
  unplacedPieces.clear();
  completed = false;

  Transform& root = GetTransform();
  // On a bad size the dimensions drop to 0 and the arrays are emptied, so the range checks in
  // ReadjustPieces and GroupUpPieces turn later calls away before they index anything.
  if (size.width < 1 || size.height < 1 || size.width * size.height > root.ChildCount()) {
    Log::Error("AttachPieces: the puzzle root \"" + Object().Name() + "\" has no size for its pieces");
    puzzleWidth = puzzleHeight = 0;
    piecesArray.clear();
    initialPiecePosArray.clear();
    distanceBetweenPieces.clear();
    return;
  }
  puzzleWidth = size.width;
  puzzleHeight = size.height;
  const int w = puzzleWidth, h = puzzleHeight;
  piecesArray.assign(w, std::vector<Ref<SceneObject>>(h));
  initialPiecePosArray.assign(w, std::vector<Vec3>(h));
  distanceBetweenPieces.assign(w, std::vector<DistanceBetweenPieces>(h));
  // The tolerance shrinks as columns grow: 5 columns give 0.15 and 10 give 0.1. A positive
  // override replaces it.
  snapMargin = static_cast<float>(w) * -0.01f + 0.2f;
  if (snapMarginOverride > 0) snapMargin = snapMarginOverride;

  for (int i = 0; i < h; ++i) {
    for (int k = 0; k < w; ++k) {
      // The children must be in row order, top row first: with 4 columns, column 1 of row 2 is
      // child 2 * 4 + 1 = 9. Joining changes parents, so pieces are found through piecesArray from
      // here on.
      SceneObject& piece = root.Child(i * w + k)->Object();
      piecesArray[k][i] = &piece;
      initialPiecePosArray[k][i] = piece.GetTransform().Position();
      unplacedPieces.emplace_back(&piece);
    }
  }
  const auto& home = initialPiecePosArray;
  for (int i = 0; i < h; ++i) {
    for (int k = 0; k < w; ++k) {
      DistanceBetweenPieces& d = distanceBetweenPieces[k][i];
      // Measured between homes rather than taken from one fixed cell size, so uneven spacing works
      // too. Outer sides keep their 0.
      if (k >= 1) d.left = std::fabs(home[k][i].x - home[k - 1][i].x);
      if (k <= w - 2) d.right = std::fabs(home[k + 1][i].x - home[k][i].x);
      if (i >= 1) d.above = std::fabs(home[k][i - 1].y - home[k][i].y);
      if (i <= h - 2) d.below = std::fabs(home[k][i].y - home[k][i + 1].y);
    }
  }
}

void AttachPieces::ReadjustPieces(int k, int i) {
  if (k < 0 || i < 0 || k >= puzzleWidth || i >= puzzleHeight) return;
  SceneObject* p = piecesArray[k][i];
  if (!p) return;
  const float m = snapMargin;
  struct Side {
    const char* name;
    int dk, di;
  };
  static constexpr Side kSides[] = {{"Left", -1, 0}, {"Right", 1, 0}, {"Above", 0, -1}, {"Below", 0, 1}};
  for (const Side& side : kSides) {
    // A side without a neighbour is skipped, which also keeps the unset 0 distances of edge pieces
    // out of the test.
    const int nk = k + side.dk, ni = i + side.di;
    if (nk < 0 || nk >= puzzleWidth || ni < 0 || ni >= puzzleHeight) continue;
    SceneObject* n = piecesArray[nk][ni];
    if (!n) continue;
    Transform& pt = p->GetTransform();
    // Read anew for each side, since aligning with an earlier neighbour may have moved the piece.
    const Vec3 pos = pt.Position();
    const Vec3 npos = n->GetTransform().Position();
    const DistanceBetweenPieces& mine = distanceBetweenPieces[k][i];
    const DistanceBetweenPieces& theirs = distanceBetweenPieces[nk][ni];
    float d = 0, a = 0;
    bool cross = false, sideOk = false;
    Vec3 target;
    if (side.dk == -1) {
      d = mine.left, a = std::fabs(pos.x - npos.x);
      cross = npos.y - m <= pos.y && pos.y <= npos.y + m;
      sideOk = pos.x > npos.x;
      // The neighbour stays put and the piece comes to it, at the neighbour's solved distance and
      // on its depth.
      target = {npos.x + theirs.right, npos.y, npos.z};
    } else if (side.dk == 1) {
      d = mine.right, a = std::fabs(npos.x - pos.x);
      cross = npos.y - m <= pos.y && pos.y <= npos.y + m;
      sideOk = pos.x < npos.x;
      target = {npos.x - theirs.left, npos.y, npos.z};
    } else if (side.di == -1) {
      d = mine.above, a = std::fabs(npos.y - pos.y);
      cross = npos.x - m <= pos.x && pos.x <= npos.x + m;
      sideOk = pos.y < npos.y;
      target = {npos.x, npos.y - theirs.below, npos.z};
    } else {
      d = mine.below, a = std::fabs(pos.y - npos.y);
      cross = npos.x - m <= pos.x && pos.x <= npos.x + m;
      sideOk = pos.y > npos.y;
      target = {npos.x, npos.y + theirs.above, npos.z};
    }
    // All three tests must hold. With a solved distance of 1 and a margin of 0.1, the gap may be
    // 0.9 to 1.1 and the other axis may be off by 0.1. The gap has no sign, so `sideOk` is what
    // rejects a piece lying on the wrong side of its neighbour.
    if (!(a - m <= d && d <= a + m) || !cross || !sideOk) continue;

    const Vec3 old = pos;
    pt.SetPosition(target);
    const Vec3 moved = pt.Position();
    if (Transform* group = GroupOf(*p)) {
      // A grouped piece was moved only to measure the shift. It goes back first and then the whole
      // group takes the shift; otherwise this piece would move twice and the group would lose its
      // shape. A piece at x 2.05 with target 2.0 shifts all members by -0.05.
      pt.SetPosition(old);
      group->SetPosition(group->Position() + (moved - old));
    }
    GroupUpPieces(k, i, side.name);
  }
  // Placing waits until all four sides are done, because it can dissolve the group that the loop
  // is still moving.
  SnapPieceToGrid();
  CheckIfCompleted();
}

// `tieneLado` names the side of piece (k, i) on which the neighbour lies; any other word does
// nothing. Two pieces already in the same group match none of the cases below, so repeated calls
// are harmless and silent.
void AttachPieces::GroupUpPieces(int k, int i, std::string_view tieneLado) {
  int nk = k, ni = i;
  if (tieneLado == "Left")
    --nk;
  else if (tieneLado == "Right")
    ++nk;
  else if (tieneLado == "Above")
    --ni;
  else if (tieneLado == "Below")
    ++ni;
  else
    return;
  if (k < 0 || i < 0 || k >= puzzleWidth || i >= puzzleHeight) return;
  if (nk < 0 || ni < 0 || nk >= puzzleWidth || ni >= puzzleHeight) return;
  SceneObject* p = piecesArray[k][i];
  SceneObject* n = piecesArray[nk][ni];
  if (!p || !n) return;
  Transform* pGroup = GroupOf(*p);
  Transform* nGroup = GroupOf(*n);

  // Stays quiet while a join or place sound is running, so a drop that joins on several sides is
  // not heard several times over.
  auto joinSound = [this] {
    if (!host) return;
    AudioSource* join = host->JoinSound();
    if (join && !join->IsPlaying() && !IsPlaying(host->PlaceSound())) join->Play();
  };

  if (pGroup && nGroup && pGroup != nGroup) {
    // Gathered before anything moves, since SetParent changes the child lists that CollectForMerge
    // walks. The old group object is destroyed only after its pieces have left it.
    std::vector<Transform*> moving;
    CollectForMerge(*nGroup, moving);
    for (Transform* t : moving) t->SetParent(pGroup, true);
    joinSound();
    GetWorld().Destroy(&nGroup->Object());
  } else if (pGroup && !nGroup) {
    n->GetTransform().SetParent(pGroup, true);
    joinSound();
  } else if (!pGroup && nGroup) {
    p->GetTransform().SetParent(nGroup, true);
    // Only loose pieces start a new group; a placed one stays fixed to the board.
    joinSound();
  } else if (!pGroup && !nGroup && !p->CompareTag(kTagPlacedPiece) && !n->CompareTag(kTagPlacedPiece)) {
    SceneObject* group = GetWorld().CreateObject(std::string(kGroupName));
    p->GetTransform().SetParent(&group->GetTransform(), true);
    n->GetTransform().SetParent(&group->GetTransform(), true);
    group->GetTransform().SetParent(&GetTransform(), true);
    joinSound();
  }
}

// Scans the whole puzzle, not just the dropped piece, because aligning a group can bring any
// member close to home.
void AttachPieces::SnapPieceToGrid() {
  bool placedAny = false;
  for (int i = 0; i < puzzleHeight; ++i) {
    for (int k = 0; k < puzzleWidth; ++k) {
      SceneObject* p = piecesArray[k][i];
      if (!p || p->CompareTag(kTagPlacedPiece)) continue;
      const Vec3 home = initialPiecePosArray[k][i];
      Transform& t = p->GetTransform();
      const Vec3 pos = t.Position();
      const float dx = pos.x - home.x, dy = pos.y - home.y;
      // Depth is ignored and the limit itself does not count: offsets of 0.03 and 0.04 make a
      // distance of 0.05, which places the piece at a margin of 0.1.
      if (!(std::sqrt(dx * dx + dy * dy) < snapMargin)) continue;
      p->SetTag(std::string(kTagPlacedPiece));
      std::erase_if(unplacedPieces, [p](const Ref<SceneObject>& r) { return r.Get() == p; });
      SetShadowVisible(*p, false);
      if (Transform* group = GroupOf(*p)) {
        // One placed member dissolves the whole group. The others move up to the group's parent
        // and are tested on their own. Child 0 is taken each time because the list shrinks with
        // every move.
        Transform* above = group->Parent();
        while (group->ChildCount() > 0) group->Child(0)->SetParent(above, true);
        GetWorld().Destroy(&group->Object());
      }
      // Larger z lies farther back, so depth 1 puts placed pieces behind the loose ones, which are
      // renumbered below 0.
      t.SetPosition({home.x, home.y, 1.0f});
      PieceMarks::Of(GetWorld()).FlashPlaced(*p);
      placedAny = true;
    }
  }
  if (AudioSource* place = host ? host->PlaceSound() : nullptr; placedAny && place) place->Play();
}

void AttachPieces::CheckIfCompleted() {
  if (!unplacedPieces.empty() || completed) return;
  // Set before the host is told, so a further pass over an already finished puzzle returns at
  // once.
  completed = true;
  PieceMarks::Of(GetWorld()).HideAll();
  // Without a host the table still keeps the record, for picture 0.
  const std::optional<int> picture = host ? host->RecordedPicture() : 0;
  const int level = LevelForRows(puzzleHeight);
  if (picture && level > 0) {
    if (KeyValueStore* store = EngineContext::Of(GetWorld()).store) {
      const std::string key = CompletionRecordKey(*picture);
      // The record only rises: a stored 2 becomes 3 after a level 3 solve, while a stored 4 stays.
      if (store->GetInt(key, 0) < level) store->SetInt(key, level);
    }
  }
  if (!host) return;
  if (AudioSource* complete = host->CompleteSound()) complete->Play();
  host->PuzzleCompleted(*this);
}

void AttachPieces::Describe(Inspector& in) {
  in.Field("columns", size.width);
  in.Field("rows", size.height);
  in.Field("piecesArray", piecesArray);
  in.Field("unplacedPieces", unplacedPieces);
  in.Field("snapMargin", snapMargin);
  in.Field("puzzleWidth", puzzleWidth);
  in.Field("puzzleHeight", puzzleHeight);
  in.Field("initialPiecePosArray", initialPiecePosArray);
  in.Field("controllerObject", controllerObject);
  in.Field("host", host);
  in.Field("completed", completed);
  in.BeginList("distanceBetweenPieces");
  // The outer list runs over columns and the inner one over rows, as in the arrays.
  for (auto& column : distanceBetweenPieces) {
    in.BeginList("");
    for (DistanceBetweenPieces& d : column) {
      in.BeginList("");  // above, below, right, left
      in.Field("", d.above);
      in.Field("", d.below);
      in.Field("", d.right);
      in.Field("", d.left);
      in.EndList();
    }
    in.EndList();
  }
  in.EndList();
}

}  // namespace jig
