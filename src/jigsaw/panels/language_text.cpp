#include "jigsaw/panels/language_text.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/io/settings.h"
#include "engine/io/system_language.h"
#include "engine/platform/device.h"
#include "engine/run/engine_context.h"
#include "jigsaw/panels/language_manager.h"

namespace jig {
namespace {

std::string UpperTrimmed(std::string_view s) {
  std::string out(LanguageManager::CleanCell(s));
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

// The column of `language` in the table's header, column 2 (English) when it has none.
size_t ColumnOf(std::string_view header, const std::string& language) {
  const std::vector<std::string_view> cells = LanguageManager::Split(header, '\t', false);
  for (size_t i = 0; i < cells.size(); ++i) {
    if (UpperTrimmed(cells[i]) == language) return i;
  }
  return 2;
}

}  // namespace

std::string LanguageText(World& world, std::string_view key, std::string_view fallback) {
  // The scene's manager when there is one (its choice of column holds); else the table and the
  // device language as the manager would pick them (own-photo play has no manager).
  std::optional<std::string> table;
  std::string language;
  if (const LanguageManager* lang = world.FindObjectOfType<LanguageManager>(true); lang && lang->languageSheetCSV) {
    table = lang->languageSheetCSV;
    language = lang->lang;
  } else if (const EngineContext* ctx = world.FindService<EngineContext>(); ctx && ctx->assets) {
    table = ctx->assets->LoadText("Text/languages.txt");
    const std::string setting = ctx->settings ? ctx->settings->GetString("device.language", "") : "";
    const Language device = ctx->device ? ctx->device->SystemLanguage() : Language::English;
    language = UpperTrimmed(LanguageName(SystemLanguage(setting, device)));
  }
  if (!table) return std::string(fallback);
  const std::vector<std::string_view> rows = LanguageManager::Split(*table, '|', true);
  if (rows.empty()) return std::string(fallback);
  const size_t column = ColumnOf(rows[0], language);
  for (const std::string_view row : rows) {
    const std::vector<std::string_view> cells = LanguageManager::Split(row, '\t', false);
    if (cells.empty() || LanguageManager::CleanCell(cells[0]) != key) continue;
    if (column < cells.size()) {
      std::string text = LanguageManager::CleanCell(cells[column]);
      if (!text.empty()) return text;
    }
    break;
  }
  return std::string(fallback);
}

}  // namespace jig
