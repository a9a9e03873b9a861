/*
 * Records the solve in the bound store first, then pays through UserData. Nothing here checks
 * whether the day was already marked, so each call adds the coins: call it once per solve.
 */
#include "progress/daily_credit.h"

#include "engine/core/log.h"
#include "progress/user_data.h"
#include "shared/daily_puzzle.h"
#include "shared/daily_record.h"
#include "shared/local_day.h"

namespace jig {

int CreditDailySolve(const DailyPuzzle& daily, const BuiltInPicture& picture) {
  DailyRecord record(UserData::BoundStore());
  record.MarkSolved(daily.day);
  record.ClearSwapProgress(daily.day);
  const int coins = daily.Coins();
  UserData::AddMoney(coins);
  UserData::CollectPicture(picture.category, picture.index);
  Log::Info("Daily " + LocalDay::Format(daily.day) + " solved: +" + std::to_string(coins) + " coins");
  return coins;
}

}  // namespace jig
