/*
 * Keeps pending calls in an unsorted list and searches it for the next one to run. Each entry
 * holds its owner's address for matching and the owner's handle slot for telling whether it still
 * lives. Serial numbers break ties between equal due times and mark where a RunDue() pass ends.
 */
#include "engine/core/delayed_calls.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace jig {

void DelayedCalls::Schedule(Component& owner, std::string name, float delay) {
  // A negative delay counts as zero.
  entries.push_back(
      {&owner, owner.Slot(), std::move(name), world.GetTime().timeAsDouble + std::max(0.0f, delay), nextSerial++});
}

bool DelayedCalls::IsPending(const Component* owner, std::string_view name) const {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const Entry& e) { return e.owner == owner && e.name == name; });
}

bool DelayedCalls::IsPending(const Component* owner) const {
  return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.owner == owner; });
}

void DelayedCalls::Cancel(const Component* owner, std::string_view name) {
  std::erase_if(entries, [&](const Entry& e) { return e.owner == owner && e.name == name; });
}

void DelayedCalls::CancelAll(const Component* owner) {
  std::erase_if(entries, [&](const Entry& e) { return e.owner == owner; });
}

void DelayedCalls::RunDue() {
  // Rounding of the float frame durations must not push a call a frame late.
  const double now = world.GetTime().timeAsDouble + kTimeTolerance;
  const unsigned long long limit = nextSerial;  // calls scheduled by a call wait for the next pass
  for (;;) {
    // Searched afresh each round, since a call may add or cancel entries. Runnable entries sort
    // first, so a new one cannot hide them: at time 2 with limit 5, serial 3 due at 2 beats serial
    // 5 due at 1.
    auto it = std::min_element(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
      const bool aDue = a.due <= now && a.serial < limit;
      const bool bDue = b.due <= now && b.serial < limit;
      if (aDue != bDue) return aDue;
      return a.due < b.due || (a.due == b.due && a.serial < b.serial);
    });
    if (it == entries.end() || it->due > now || it->serial >= limit) return;
    Entry entry = std::move(*it);
    // Removed before it runs, so the method can schedule itself again and the iterator is not
    // needed afterwards.
    entries.erase(it);
    if (!*entry.ownerSlot) continue;
    const_cast<Component*>(entry.owner)->CallByName(entry.name);
  }
}

std::optional<double> DelayedCalls::SecondsToNextCall() const {
  std::optional<double> next;
  for (const Entry& e : entries) {
    // Entries of destroyed owners stay listed until due, so they are passed over here.
    if (!*e.ownerSlot) continue;
    next = next ? std::min(*next, e.due) : e.due;
  }
  if (!next) return std::nullopt;
  return std::max(0.0, *next - world.GetTime().timeAsDouble);
}

}  // namespace jig
