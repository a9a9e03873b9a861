/*
 * Exposes the bar's three references to the inspector under their field names.
 */
#include "progress/top_panel.h"

#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace jig {

void TopPanel::Describe(Inspector& in) {
  in.Field("crystalsCount", crystalsCount);
  in.Field("optionsBtn", optionsBtn);
  in.Field("helpBtn", helpBtn);
}

}  // namespace jig
