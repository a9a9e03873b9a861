// LanguageText: one row of the language table, by its key, in the language the scene's
// LanguageManager chose; `fallback` (the English text) when the scene has none or the row is empty.
//   Notices::Of(world).Post(LanguageText(world, "saveDiskFull", "Progress is not being saved: ..."));
#pragma once
#include <string>
#include <string_view>

namespace jig {

class World;

std::string LanguageText(World& world, std::string_view key, std::string_view fallback);

}  // namespace jig
