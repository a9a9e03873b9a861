// A browser's KeyboardEvent.key in the game's terms: the key names the desktop gives the Keyboard
// ("ArrowLeft" → "Left", "Enter" → "Return", "a" → "A"), and whether the key typed a character.
#pragma once
#include <string>

namespace jig {

// Empty when the game has no name for the key (a modifier alone, a dead key, a media key).
std::string KeyNameOfBrowserKey(const std::string& key);
// True when `key` is one typed character (a single code point, not a named key like "Enter").
bool IsTypedCharacter(const std::string& key);

}  // namespace jig
