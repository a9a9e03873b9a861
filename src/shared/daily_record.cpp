/*
 * Keeps each day's state and swap arrangement under separate keys built from the date. With a null
 * store, reads report nothing and writes are dropped.
 */
#include "shared/daily_record.h"

#include "engine/io/key_value_store.h"
#include "shared/local_day.h"

namespace jig {

std::string DailyRecord::StateKey(int day) { return "daily." + LocalDay::Format(day); }
std::string DailyRecord::SwapProgressKey(int day) { return StateKey(day) + ".swap"; }

DailyState DailyRecord::StateOf(int day) const {
  if (!store) return DailyState::None;
  switch (store->GetInt(StateKey(day), 0)) {
    case 1:
      return DailyState::Played;
    case 2:
      return DailyState::Solved;
    default:  // nothing, or a value a hand edit left: not played
      return DailyState::None;
  }
}

void DailyRecord::MarkPlayed(int day) {
  // Writes only over None, so reopening a solved daily leaves it at 2.
  if (store && StateOf(day) == DailyState::None) store->SetInt(StateKey(day), static_cast<int>(DailyState::Played));
}

void DailyRecord::MarkSolved(int day) {
  // Overwrites whatever state is there and leaves the swap arrangement alone; ClearSwapProgress
  // removes that.
  if (store) store->SetInt(StateKey(day), static_cast<int>(DailyState::Solved));
}

std::optional<std::string> DailyRecord::SwapProgress(int day) const {
  // HasKey tells a missing arrangement from one saved as empty text.
  if (!store || !store->HasKey(SwapProgressKey(day))) return std::nullopt;
  return store->GetString(SwapProgressKey(day));
}

void DailyRecord::SaveSwapProgress(int day, const std::string& text) {
  if (store) store->SetString(SwapProgressKey(day), text);
}

void DailyRecord::ClearSwapProgress(int day) {
  if (store) store->DeleteKey(SwapProgressKey(day));
}

}  // namespace jig
