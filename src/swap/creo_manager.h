// CreoManager: stages one swap puzzle outside the level flow, for advert captures: the grid size,
// shape, picture and scale come from the scene instead of the player's progress, placed pieces
// throw confetti, and Reshuffle() (bound to a control in the scene) scatters the pieces again with
// its sound; the finished puzzle plays its completion sound. It touches no stored data, reports
// nothing and shows no win screen.
#pragma once
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "shared/masks_type.h"

namespace jig {

class AudioSource;
class ParticleBurst;
class PuzzleGrid;
class PuzzlesGroup;

class CreoManager final : public Component {
  JIG_COMPONENT(CreoManager)

 public:
  static constexpr int kConfettiOrder = 500;

  Ref<PuzzlesGroup> group;
  Ref<PuzzleGrid> grid;
  Vec2i gridSize{3, 4};
  MasksType type = MasksType::Square;
  SpritePtr bgSprite;
  float gridScale = 0.8f;
  Ref<ParticleBurst> confetti;
  Ref<AudioSource> shuffleSound;
  Ref<AudioSource> completeSound;

  void OnStart() override;
  void OnDestroy() override;
  void Reshuffle();
  void Describe(Inspector& in) override;
};

}  // namespace jig
