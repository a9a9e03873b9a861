// Random: the game's seedable random source (--seed N makes a run repeatable).
// Integers are uniform over [a, b) with b excluded; floats over [a, b] with both included.
#pragma once
#include <cstdint>
#include <random>
#include <utility>

namespace jig {

class Random {
 public:
  Random();  // seeded from the system
  explicit Random(uint64_t seed) { Seed(seed); }
  void Seed(uint64_t seed) { engine.seed(seed); }

  int Range(int minInclusive, int maxExclusive);
  float Range(float minInclusive, float maxInclusive);
  float Value() { return Range(0.0f, 1.0f); }
  // A fresh random 128-bit key (a GUID's worth of bits).
  std::pair<uint64_t, uint64_t> Key128() { return {engine(), engine()}; }

 private:
  std::mt19937_64 engine;
};

}  // namespace jig
