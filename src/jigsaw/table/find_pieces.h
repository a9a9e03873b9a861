// FIND: the help for the last pieces. Every loose piece pulses; a loose piece or group lying wholly
// under another is nudged out beside it; and with fewer than kFrameBelow loose pieces left the view
// pans and zooms so that all of them are in it and each shows the hint's mark (a ring and an arrow)
// for kFindMarkSeconds.
//   FindLoosePieces(*controller, *attach, view);
#pragma once

namespace jig {

class AttachPieces;
class Component;
class SceneObject;
class TableCamera;

inline constexpr int kFrameBelow = 10;
inline constexpr float kPulseSeconds = 0.6f;
inline constexpr float kPulseScale = 1.2f;
inline constexpr float kFindMarkSeconds = 2.0f;

// Moves every loose unit (a piece or a whole group) lying wholly under another one beside it, in
// front-to-back order; true when any moved.
bool UncoverLoosePieces(SceneObject& root);
// A loose unit just dropped (a piece, or its "Group" object) that would hide another loose unit
// wholly, or lie wholly hidden under one, is moved right until neither is so; true when it moved.
bool NudgeDropped(SceneObject& root, const SceneObject& dropped);
// The pulses run on `owner`; without a view nothing is framed.
void FindLoosePieces(Component& owner, AttachPieces& attach, TableCamera* view);

}  // namespace jig
