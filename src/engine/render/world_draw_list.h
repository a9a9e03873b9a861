// BuildWorldDrawList: the world part of a frame's draw list. For every active enabled camera, in
// increasing depth, a ViewCmd labelled "world" and then every renderer of active objects, ordered by
// sorting order, then distance from the camera (farther first), then creation order, gathered into
// batches wherever that changes no pixel. Sprite masks become stencil passes before the renderers they
// cut. The world is drawn first: call it before appending the interface.
#pragma once
#include "engine/render/draw_list.h"

namespace jig {

class DrawListWriter;
class World;

// Replaces the list's commands with the world's (reusing the list's storage, so a list kept from
// frame to frame is rebuilt without allocating) and sets the clear colour to the first camera's
// background. The interface is appended after it.
//
// Rules, for each camera:
// - Distance is the depth along the camera's forward axis for orthographic cameras and the straight
//   distance to the camera for perspective ones, measured to the renderer's object position.
// - Sprites, meshes and particles share the one ordering; kind never decides. A camera's pass uses
//   the depth test when it draws at least one mesh (meshes write depth; quads drawn there are then
//   depth tested too, which painter's order already satisfies within one sorting order).
// - Masks: for a renderer with maskInteraction != None, the acting masks are the active enabled
//   SpriteMasks with a sprite whose range holds its order (back < o <= front, or no custom range) and
//   whose quad's screen box overlaps the renderer's drawn box (a mask elsewhere cannot touch its pixels;
//   masks are found through a grid over the screen, so a puzzle's pieces each meet only their neighbours).
//   Inside with no acting mask draws nothing; Outside with none draws with StencilTest::None. Otherwise
//   a StencilPassCmd with the acting masks (in creation order) precedes the renderer unless the last
//   pass of this camera had exactly the same masks; renderers without mask interaction never break
//   that sharing because they leave the stencil alone. With an orthographic camera each mask quad is
//   cut to the screen box of the renderers drawn through its pass (two pixels wider), as the stencil
//   is never read elsewhere.
// - Batching (cameras without the depth test): a renderer whose quads share texture, shade, blend and
//   stencil test with an earlier group joins it when nothing drawn in between overlaps it on screen;
//   masked renderers share a group's pass only when neither's masks reach the other's quads, so each
//   still sees exactly its own acting masks. The frame looks the same; the backend draws the group
//   in one call.
void BuildWorldDrawList(World& world, DrawList& list);
// The same through a writer the caller keeps: the interface goes on in the same writer and the
// caller calls Finish(), so the interface's commands reuse last frame's slots too.
void BuildWorldDrawList(World& world, DrawListWriter& out);

}  // namespace jig
