// LocalizedText: keeps a label in the player's language. It holds the label's table key and the
// values for its placeholders and writes the text into the Text beside it when it is enabled and
// whenever the language changes, so a language picked in the options shows at once on the screen
// shown and on panels opened later.
//   Localize(label, "photos.count", {std::to_string(n)});
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace jig {

class Text;

class LocalizedText final : public Component {
  JIG_COMPONENT(LocalizedText)

 public:
  void Describe(Inspector& in) override;
  void OnEnable() override { Apply(); }
  void OnUpdate() override;

  std::string key;
  std::vector<std::string> args;
  // >= 0: a count, shown through the key's plural form for it (args then hold just the count).
  int count = -1;

  // Writes the text now (also while the object is inactive).
  void Apply();

 private:
  int appliedVersion = -1;
};

// Gives the label a LocalizedText (or retargets its own) and writes the text at once.
void Localize(Text* label, std::string key, std::initializer_list<std::string> args = {});
// The same for a text about `count` things ("{0} PIECES"): the key's plural form in each language.
void LocalizeCount(Text* label, std::string key, int count);

}  // namespace jig
