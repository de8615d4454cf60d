#pragma once
// A small seeded generator (PCG32). Results are identical on every platform
// and library version, unlike the std:: distributions, so generated files
// stay byte-identical from build to build.

#include <cstdint>

namespace assetgen {

class Rng {
 public:
  explicit Rng(uint64_t seed = 0x853c49e6748fea9bULL) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
  }

  uint32_t Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kInc;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
  }
  // [0, 1)
  double Uniform() { return Next() * (1.0 / 4294967296.0); }
  // [lo, hi)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  // lo..hi inclusive; hi < lo gives lo
  int Int(int lo, int hi) {
    if (hi <= lo) return lo;
    auto span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo + 1);
    return static_cast<int>(lo + static_cast<int64_t>((static_cast<uint64_t>(Next()) * span) >> 32));
  }
  bool Chance(double p) { return Uniform() < p; }
  // Roughly normal, mean 0, deviation 1 (sum of four uniforms).
  double Gauss() {
    double s = Uniform() + Uniform() + Uniform() + Uniform();
    return (s - 2.0) * 1.7320508075688772;
  }

 private:
  static constexpr uint64_t kInc = 1442695040888963407ULL;
  uint64_t state_;
};

// Stateless hash for lattice noise and per-item variation.
constexpr uint32_t Hash(uint32_t seed, int32_t a, int32_t b = 0) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(a) * 0x85EBCA77u ^
               static_cast<uint32_t>(b) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}
constexpr double Hash01(uint32_t seed, int32_t a, int32_t b = 0) {
  return Hash(seed, a, b) * (1.0 / 4294967296.0);
}

}  // namespace assetgen
