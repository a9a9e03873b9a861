// MasksType: the shape a swap-puzzle picture is cut into. The numbers are stored as "PreviousMask",
// so they are part of the save format and never change: Triangle 0, Circle 1, Square 2, Hex 3, Ticks 4.
// The level draws only the first three; Hex is used by the creative harness; Ticks has no mask sprite.
//   const MasksType shape = MasksTypeFromValue(UserData::PreviousMask());
#pragma once
#include <optional>

namespace jig {

enum class MasksType : int { Triangle = 0, Circle = 1, Square = 2, Hex = 3, Ticks = 4 };

inline const char* EnumName(MasksType type) {
  switch (type) {
    case MasksType::Triangle:
      return "Triangle";
    case MasksType::Circle:
      return "Circle";
    case MasksType::Square:
      return "Square";
    case MasksType::Hex:
      return "Hex";
    case MasksType::Ticks:
      return "Ticks";
  }
  return "Unknown";
}

// The shape stored under a number; empty for a number that names no shape.
inline std::optional<MasksType> MasksTypeFromValue(int value) {
  if (value < 0 || value > static_cast<int>(MasksType::Ticks)) return std::nullopt;
  return static_cast<MasksType>(value);
}

}  // namespace jig
