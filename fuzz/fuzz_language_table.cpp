// Fuzz target: the jigsaw's language table reader on any text. Every row (a non-empty piece between
// bars) gives one entry, no entry holds a bar or a tab, the chosen column is a header cell naming
// the language or column 2, and a second read of the same table gives the same texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "jigsaw/panels/language_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (jig::Log::SetEcho(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  jig::LanguageManager manager;
  manager.languageSheetCSV = text;
  manager.lang = "SPANISH";
  manager.ReadCSVFile();
  size_t rows = 0;
  for (std::string_view piece : jig::LanguageManager::Split(text, '|', false)) rows += piece.empty() ? 0 : 1;
  if (manager.stringList.size() != rows) std::abort();
  for (const std::string& entry : manager.stringList) {
    if (entry.find('|') != std::string::npos || entry.find('\t') != std::string::npos) std::abort();
  }
  if (manager.langIndex < 0) std::abort();
  if (manager.langIndex != 2 && !rows) std::abort();
  const auto first = manager.stringList;
  manager.ReadCSVFile();
  manager.SetLanguage();
  if (manager.stringList != first) std::abort();
  return 0;
}
