#pragma once
// The program's random numbers: single precision, uniform in [0, 1), from a
// generator that a test can seed to replay a run.

#include <cstdint>

namespace kv::rt {

// A small generator with 24-bit outputs, so every value it returns is an
// exact float k / 2^24.
class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 0) { Seed(seed); }
  void Seed(uint32_t seed);
  float Next();

 private:
  uint64_t state_ = 0;
};

// The program-wide generator.
void Randomize(uint32_t seed);
float Rnd();

// An integer from low to high, both included: (high - low) * r + low in
// single precision, rounded half to even. The ends therefore come half as
// often as the values between them. high - low and the result are checked
// 16-bit values (error 6).
int16_t RandInteger(int16_t low, int16_t high);
int16_t RandIntegerFrom(float r, int16_t low, int16_t high);

}  // namespace kv::rt
