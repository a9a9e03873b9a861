// "Your photos": the jigsaw main panel's way into own-photo puzzles. A button on the main panel opens
// a panel with the piece counts to choose from and a scrolling grid: the puzzles in progress first
// (thumbnail, percentage placed, "CONTINUE"), then the pictures of the player's pictures folder
// (thumbnails made off the main thread and cached). A picture dropped onto the window starts at once.
//   BuildPhotoLibrary(world, canvas, mainPanel);  // in the jigsaw scene builder
#pragma once

namespace jig {

class SceneObject;
class World;

void BuildPhotoLibrary(World& world, SceneObject* canvas, SceneObject* mainPanel);

}  // namespace jig
