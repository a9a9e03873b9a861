// Scene 2, the classic jigsaw: the object "Controller" with ControlUI, ImageDownloadScript,
// LanguageManager and MovePieces, the table (camera, board, templates) and the five panels with
// their pop-ups. With a launch request naming a difficulty it goes straight into play through the
// panel controller's own operations:   world.RegisterScene(kJigsawScene, BuildJigsawScene);
#pragma once

namespace jig {

class World;

void BuildJigsawScene(World& world);

// Layout of the pack list (reference pixels): the viewport is drawn at this scale so that the
// controller's pack heights (160 units a pack) read as full-size rows of pictures.
namespace jigsaw_layout {
inline constexpr float kPackScale = 6.5f;
inline constexpr int kPackCount = 20;  // 4 + 19 x 5 = 99 pictures
}  // namespace jigsaw_layout

}  // namespace jig
