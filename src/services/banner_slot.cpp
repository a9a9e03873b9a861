/*
 * Stores the two flags behind the slot's height, raising OnChanged only on a real change.
 */
#include "services/banner_slot.h"

namespace jig {

void BannerSlot::SetFilled(bool value) {
  if (filled == value) return;
  filled = value;
  OnChanged.Raise();
}

void BannerSlot::SetHidden(bool value) {
  if (hidden == value) return;
  hidden = value;
  OnChanged.Raise();
}

}  // namespace jig
