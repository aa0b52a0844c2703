// The shared generator: xoshiro128** with unbiased bounded draws.
#include "engine/core/Random.h"

#include <chrono>

namespace engine {
namespace {

uint32_t SplitMix32(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

Random::State StateFromSeed(uint32_t seed) {
    Random::State state{};
    uint32_t x = seed;
    for (uint32_t& word : state.s) word = SplitMix32(x);
    // splitmix32 is a bijection over successive counters, so four zero words cannot happen;
    // the guard keeps the generator alive should the mixing ever change.
    if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0) state.s[0] = 1;
    return state;
}

Random::State& Current() {
    static Random::State state = StateFromSeed(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                              std::chrono::system_clock::now().time_since_epoch().count()));
    return state;
}

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

uint32_t Random::Next() {
    uint32_t* s = Current().s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

void Random::InitState(int seed) {
    Current() = StateFromSeed(static_cast<uint32_t>(seed));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span fits in 32 bits even for the widest int range. Lemire's multiply-and-reject
    // keeps every value equally likely without a division on the common path.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) -
                                                static_cast<int64_t>(minInclusive));
    uint64_t product = static_cast<uint64_t>(Next()) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(Next()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) +
                            static_cast<int64_t>(product >> 32));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1 itself.
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    const float result = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding in the product may step just past a bound; the bounds themselves are allowed.
    const float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    const float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    if (result < lo) return lo;
    if (result > hi) return hi;
    return result;
}

Random::State Random::state() {
    return Current();
}

void Random::SetState(State newState) {
    if ((newState.s[0] | newState.s[1] | newState.s[2] | newState.s[3]) == 0) return;
    Current() = newState;
}

}  // namespace engine
