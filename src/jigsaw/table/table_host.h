// TableHost: what the puzzle table asks of the mode that owns it, a component on the object
// "Controller" beside MovePieces. The classic controller and the own-photo play each implement it, so
// the table knows neither: AttachPieces finds the host on its first frame, plays the three table sounds
// through it and hands it the finished puzzle. Dragging is switched the other way round: the host sets
// MovePieces::isPuzzlePlaying (start delay, in-game menu, leaving, completion); the table never asks.
#pragma once
#include <optional>

#include "engine/core/component.h"

namespace jig {

class AttachPieces;
class AudioSource;

class TableHost : public Component {
 public:
  // The table's sounds; null when the host has none.
  virtual AudioSource* JoinSound() const = 0;      // two pieces or groups joined
  virtual AudioSource* PlaceSound() const = 0;     // pieces placed on the board
  virtual AudioSource* CompleteSound() const = 0;  // the last piece placed

  // The picture whose completion record a finished puzzle raises; none: the mode keeps no records.
  virtual std::optional<int> RecordedPicture() const = 0;
  // Every piece is placed (after the record and the completion sound); once per puzzle, even when a
  // group drop places the last pieces and runs the attachment pass once per moved piece.
  virtual void PuzzleCompleted(AttachPieces& puzzle) = 0;
};

}  // namespace jig
