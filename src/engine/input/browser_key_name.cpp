/*
 * Looks a browser key up in a fixed table first, then falls back to rules for function keys and
 * single ASCII characters.
 */
#include "engine/input/browser_key_name.h"

#include <utility>

namespace jig {
namespace {

// Number of code points in UTF-8 text.
size_t CodePoints(const std::string& text) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9 count
  // as one.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string KeyNameOfBrowserKey(const std::string& key) {
  static constexpr std::pair<const char*, const char*> kNamed[] = {
      {"Enter", "Return"},       {"ArrowLeft", "Left"},  {"ArrowRight", "Right"}, {"ArrowUp", "Up"},
      {"ArrowDown", "Down"},     {" ", "Space"},         {"Escape", "Escape"},    {"Backspace", "Backspace"},
      {"Tab", "Tab"},            {"Delete", "Delete"},   {"Home", "Home"},        {"End", "End"},
      {"PageUp", "PageUp"},      {"PageDown", "PageDown"}, {"Insert", "Insert"},
  };
  for (const auto& [browser, sdl] : kNamed) {
    if (key == browser) return sdl;
  }
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') return key;  // F1..F12
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return std::string(1, static_cast<char>(key[0] - 'a' + 'A'));
  // Capitals, digits and punctuation pass unchanged; a space never gets here because the table has
  // already turned it into "Space".
  if (key.size() == 1 && key[0] > ' ' && key[0] < 0x7f) return key;
  return {};
}

bool IsTypedCharacter(const std::string& key) { return !key.empty() && CodePoints(key) == 1; }

}  // namespace jig
