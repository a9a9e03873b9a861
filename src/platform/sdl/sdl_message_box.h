// ShowStartupError: the one place a player who started the game from a desktop menu (and sees no
// console) learns why it did not start. It shows a modal message box when a display is there and
// does nothing headless or off screen, where the console message is all anyone reads.
//   if (!app.Start(error)) { std::cerr << error; ShowStartupError("Jigswap cannot start", error, headless); }
#pragma once
#include <string>

namespace jig {

void ShowStartupError(const std::string& title, const std::string& message, bool headless);

}  // namespace jig
