// The player's "high-contrast marks" switch: thicker, black-and-white marks on pieces and buttons.
// Remembered in the key-value store under a key of its own (kHighContrastMarksKey, apart from the save
// format's keys) and applied to the world's MarkContrast. Scenes apply it when they are built; the
// options panels flip it.
//   SetHighContrastMarks(world, !HighContrastMarks(world));
#pragma once

namespace jig {

class World;

inline constexpr const char* kHighContrastMarksKey = "settings.highContrastMarks";

// The remembered choice; off until the player chooses.
bool HighContrastMarks(World& world);
// Remembers the choice and applies it at once.
void SetHighContrastMarks(World& world, bool high);
// Applies the remembered choice to the world's marks.
void ApplyHighContrastMarks(World& world);

}  // namespace jig
