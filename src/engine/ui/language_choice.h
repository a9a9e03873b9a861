// LanguageChoice: the options' language button. Each tap moves the choice on, from "device
// language" through every language of the table in its column order and back; the choice applies
// at once (every LocalizedText re-reads its text) and is kept in the store for the next run. The
// button's value label shows the choice: the device language's caption, or the language's own name.
#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace jig {

class Button;
class Text;

class LanguageChoice final : public Component {
  JIG_COMPONENT(LanguageChoice)

 public:
  void Describe(Inspector& in) override;
  void OnStart() override;

  Ref<Button> button;
  Ref<Text> valueText;

  void Next();

 private:
  void ShowChoice();
};

}  // namespace jig
