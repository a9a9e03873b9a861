// Firebase_Init: the marker that this build reports to Firebase. It does nothing: Firebase needs
// no set-up beyond FireB_Analytics switching collection on. It sits on the services object.
#pragma once
#include "engine/core/component.h"

namespace jig {

class Firebase_Init final : public Component {
  JIG_COMPONENT(Firebase_Init)
};

}  // namespace jig
