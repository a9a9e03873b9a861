// CreditDailySolve: what a solved daily puzzle earns beyond its statistics, in either game: its coins
// (UserData's balance), its solved mark in the calendar (a swap daily's saved arrangement goes) and
// its picture in the collections. Returns the coins paid.
//   const int coins = CreditDailySolve(daily, DailyPlay::Of(world).picture);
#pragma once

namespace jig {

struct DailyPuzzle;
struct BuiltInPicture;

int CreditDailySolve(const DailyPuzzle& daily, const BuiltInPicture& picture);

}  // namespace jig
