// Scene 3, the creative harness: one swap puzzle staged from values set here instead of the
// player's progress (a hexagon grid of 3 x 4 over a colour picture at scale 0.8), with confetti
// for placed pieces, a reshuffle button and an end card (CreativeEndCard) for the footage's last
// seconds, for capturing advert footage; no banner shows over it. It stores nothing, reports
// nothing and shows no win screen.
#pragma once

namespace jig {

class World;

void BuildCreativeScene(World& world);

}  // namespace jig
