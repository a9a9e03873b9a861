// The game's name and version as shown in the window title and the driver's greeting.
#pragma once

namespace jig {
inline constexpr const char* kGameName = "Jigswap";
inline constexpr const char* kGameVersion = "0.1.0";
}  // namespace jig
