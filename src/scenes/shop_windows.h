// The main menu's pop-up windows and their templates: the frames shop (FramesWindow), the picture
// collections (MyPuzzlesWindow) and the credits. Each builder makes its window once per menu scene, hidden,
// as the last child of the menu's canvas; the window's component builds its buttons on its first
// frame, i.e. the first time it is shown. Closing hides it and opening shows the same object again,
// so its buttons are made and its listeners bound exactly once per scene.
//   OpenOnTap(framesButton, BuildFramesWindow(world, canvas));
#pragma once

namespace jig {

class World;
class SceneObject;

// "FramesWindow": balance, frames grid, buy and earn buttons, close button; hidden.
SceneObject* BuildFramesWindow(World& world, SceneObject* canvas);
// "MyPuzzlesWindow": category buttons in a scroll view, back and close buttons; hidden.
SceneObject* BuildMyPuzzlesWindow(World& world, SceneObject* canvas);
// "CreditsWindow": who made the pictures, the font and the game, from assets/Text/credits.txt; hidden.
SceneObject* BuildCreditsWindow(World& world, SceneObject* canvas);
// Binds a tap on `button` (an object with a Button) to showing `window` on top of its siblings.
void OpenOnTap(SceneObject* button, SceneObject* window);

}  // namespace jig
