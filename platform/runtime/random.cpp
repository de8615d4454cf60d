#include "platform/runtime/random.h"

#include "platform/runtime/numeric.h"

namespace kv::rt {
namespace {

RandomGenerator& ProgramGenerator() {
  static RandomGenerator generator;
  return generator;
}

}  // namespace

void RandomGenerator::Seed(uint32_t seed) { state_ = 0x9E3779B97F4A7C15ull ^ seed; }

// splitmix64: cheap, well mixed, and any seed (zero included) is fine.
float RandomGenerator::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

void Randomize(uint32_t seed) { ProgramGenerator().Seed(seed); }
float Rnd() { return ProgramGenerator().Next(); }

int16_t RandInteger(int16_t low, int16_t high) { return RandIntegerFrom(Rnd(), low, high); }

int16_t RandIntegerFrom(float r, int16_t low, int16_t high) {
  // Kept as separate float steps so the result matches single-precision
  // arithmetic exactly (no fused or wider intermediate).
  float span = static_cast<float>(SubI(high, low));
  float scaled = span * r;
  float value = scaled + static_cast<float>(low);
  return CInt(value);
}

}  // namespace kv::rt
