/*
 * Keeps one separate outline object per piece and mark kind in a map. Show creates it, Follow
 * lines it up with its piece, and LateUpdate repeats that every frame and drops entries whose
 * piece or mark has gone. Flash is a Show with a timed fade that ends in Hide.
 */
#include "jigsaw/table/piece_marks.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/outline_mark.h"
#include "engine/run/tween.h"
#include "engine/run/tween_helpers.h"
#include "jigsaw/table/piece_outlines.h"

namespace jig {

void PieceMarks::Show(SceneObject& piece, MarkKind kind) {
  const Key key{piece.InstanceId(), kind};
  if (auto it = marks.find(key); it != marks.end() && it->second.mark && it->second.piece) {
    // Back to full strength, as an earlier Flash may have left the mark partly faded.
    if (auto* mark = it->second.mark->GetComponent<OutlineMark>()) mark->color = Color::White();
    return;
  }
  const PieceOutlines* shapes = PieceOutlines::For(piece);
  const std::vector<Vec2>* outline = shapes ? shapes->Of(piece) : nullptr;
  if (!outline) return;
  SceneObject* object = world.CreateObject("PieceMark");
  auto* mark = object->AddComponent<OutlineMark>();
  mark->SetOutline(*outline);
  mark->SetStyle(MarkLook(kind, shapes->shorterSide));
  mark->sortingOrder = kSortingOrder;
  marks[key] = {&piece, object};
  // Placed at once, so the new mark does not wait at its starting position for the next
  // LateUpdate.
  Follow(marks[key]);
}

void PieceMarks::Hide(SceneObject& piece, MarkKind kind) {
  const auto it = marks.find({piece.InstanceId(), kind});
  if (it == marks.end()) return;
  if (it->second.mark) world.Destroy(it->second.mark.Get());
  marks.erase(it);
}

void PieceMarks::Flash(SceneObject& piece, MarkKind kind, float seconds) {
  Show(piece, kind);
  OutlineMark* mark = MarkOf(piece, kind);
  if (!mark) return;
  // Otherwise the earlier flash would go on fading the mark and hide it before the new time is up.
  Tweens::Of(world).KillTweensOf(mark);
  // The tween outlives this call, so it holds Refs it can test rather than bare pointers.
  Ref<SceneObject> target = &piece;
  Ref<OutlineMark> drawn = mark;
  ValueTo(*mark, 1, 0, seconds, [drawn](float left) {
    // The value left falls from 1 to 0 and alpha is capped at 1: 0.5 still draws fully, 0.2 gives
    // 0.6. Over 1.2 seconds the fade starts at 0.8.
    if (drawn) drawn->color.a = std::min(1.0f, left * 3);
  }).SetEase(Ease::Linear).OnComplete([this, target, kind] {
    if (target) Hide(*target, kind);
  });
}

void PieceMarks::HideAll() {
  for (auto& [key, entry] : marks) {
    if (entry.mark) world.Destroy(entry.mark.Get());
  }
  marks.clear();
}

bool PieceMarks::IsShown(const SceneObject& piece, MarkKind kind) const { return MarkOf(piece, kind) != nullptr; }

// Looks at existence only: the mark of an inactive piece is switched off by Follow but still
// counts as shown.
OutlineMark* PieceMarks::MarkOf(const SceneObject& piece, MarkKind kind) const {
  const auto it = marks.find({piece.InstanceId(), kind});
  if (it == marks.end() || !it->second.mark || !it->second.piece) return nullptr;
  return it->second.mark->GetComponent<OutlineMark>();
}

void PieceMarks::Follow(const Entry& entry) const {
  SceneObject* piece = entry.piece.Get();
  SceneObject* mark = entry.mark.Get();
  if (!piece || !mark) return;
  mark->SetActive(piece->ActiveInHierarchy());
  const Transform& t = piece->GetTransform();
  mark->GetTransform().SetPosition(t.Position() - Vec3{0, 0, kDepthInFront});
  // The piece's world scale goes into the mark's local one, which agrees only while the mark has
  // no parent.
  mark->GetTransform().SetLocalScale(t.LossyScale());
}

void PieceMarks::LateUpdate() {
  for (auto it = marks.begin(); it != marks.end();) {
    if (!it->second.piece || !it->second.mark) {
      if (it->second.mark) world.Destroy(it->second.mark.Get());
      // Erasing invalidates the iterator, so the loop goes on from the one returned and steps
      // forward only for entries it keeps.
      it = marks.erase(it);
      continue;
    }
    Follow(it->second);
    ++it;
  }
}

}  // namespace jig
