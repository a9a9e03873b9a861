// Scene 0, the swap puzzle's main menu (BuildMenuScene in scene_builders.h): the header with the
// stars, the play button and DAILY, the level list, the shared difficulty panel, and the doors to the
// frames shop, the picture collections and the classic jigsaw. The names below are the objects
// other screens wire to (the shop and collections windows, the jigsaw entry) and tests tap.
#pragma once

namespace jig::menu {

inline constexpr const char* kPlayButton = "Canvas/Header/PlayButton";
inline constexpr const char* kDailyButton = "Canvas/Header/DailyButton";
inline constexpr const char* kStarsLabel = "Canvas/Header/StarsPill/Count";
inline constexpr const char* kCoinsLabel = "Canvas/Header/CoinsPill/Count";
inline constexpr const char* kLevelList = "Canvas/Levels/Viewport/Content";  // child i: level i
inline constexpr const char* kLevelPanel = "Canvas/LevelPanel";
inline constexpr const char* kFramesButton = "Canvas/Doors/FramesButton";
inline constexpr const char* kCollectionsButton = "Canvas/Doors/CollectionsButton";
inline constexpr const char* kStatsButton = "Canvas/Doors/StatsButton";
inline constexpr const char* kJigsawButton = "Canvas/Doors/JigsawButton";
inline constexpr const char* kCreditsButton = "Canvas/Header/CreditsButton";

inline constexpr int kLevelColumns = 5;

}  // namespace jig::menu
