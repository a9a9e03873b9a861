// The own-photo jigsaw's scene content (scene 2 when the launch asks for a photo or a resume): the
// zoomable table camera, the board sized to the cut, the "Controller" with MovePieces and PhotoPlay
// (the table's host, with its sounds), and the panels: a top bar (back, fit, edge filter, count),
// the completion card and the refusal message.
//   if (LaunchRequest::Of(world).WantsPhoto()) return BuildJigsawPhotoScene(world);
#pragma once

namespace jig {

class World;

void BuildJigsawPhotoScene(World& world);

}  // namespace jig
