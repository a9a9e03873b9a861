// The player's sound switch: whether the game's sound is off, remembered in the key-value store
// under a key of its own (kSoundMutedKey, apart from the save format's keys) and applied to the
// sound device. The menu applies it at start and the options panel's music button flips it.
//   SetSoundMuted(world, !SoundMuted(world));
#pragma once

namespace jig {

class World;

inline constexpr const char* kSoundMutedKey = "settings.soundMuted";

// The remembered choice; until the player chooses, whether the sound device is muted now.
bool SoundMuted(World& world);
// Remembers the choice and applies it at once.
void SetSoundMuted(World& world, bool muted);
// Applies the remembered choice to the sound device; a player who never chose keeps the device's
// start-up setting.
void ApplySoundSetting(World& world);

}  // namespace jig
