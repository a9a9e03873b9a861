/*
 * Gives each handleable object a fresh number and a shared slot pointing back at it, nulled on
 * destruction.
 */
#include "engine/core/handle.h"

#include <atomic>

namespace jig {
namespace {
uint64_t NextInstanceId() {
  static uint64_t next = 1;
  return next++;
}
}  // namespace

Handleable::Handleable() : slot(std::make_shared<Handleable*>(this)), id(NextInstanceId()) {}
Handleable::Handleable(const Handleable&) : Handleable() {}
Handleable::~Handleable() { *slot = nullptr; }

}  // namespace jig
