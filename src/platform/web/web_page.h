// WebPage: what the game says to the page around it (web/jigswap.js) and asks of it: the address's
// query, that the game started or could not, the driver's answers, the clock, and the animation
// frames the game's loop runs in.
#pragma once
#include <string>

namespace jig::web_page {

// The page address's query ("?scene=2"), empty when it has none.
std::string Query();
// The game's first frame ran (`drawn`: it drew one): jigswap.ready resolves.
void Started(bool drawn);
// The game cannot start: jigswap.ready rejects with `error`.
void Failed(const std::string& error);
// The answer to the page's driver command `id`.
void Answer(int id, const std::string& json);
// Milliseconds on the page's clock (performance.now()).
double NowMs();
// Calls `tick` once per animation frame from now on, at the display's rate; the caller returns to
// the browser after this.
void RunEveryAnimationFrame(void (*tick)());
void StopAnimationFrames();

}  // namespace jig::web_page
