#include "engine/core/random.h"

namespace jig {

Random::Random() {
  std::random_device rd;
  engine.seed((static_cast<uint64_t>(rd()) << 32) ^ rd());
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(engine);
}

float Random::Range(float a, float b) {
  if (b <= a) return a;
  // Closed interval: draw over [0, 2^24] so both ends can come out.
  std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
  return a + (b - a) * (static_cast<float>(d(engine)) / static_cast<float>(1u << 24));
}

}  // namespace jig
