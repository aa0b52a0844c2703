// The puzzle's random generator: xoshiro128** seeded through splitmix64, the same sequence on
// every machine and standard library.
#pragma once

#include <array>
#include <cstdint>

namespace puzzle {

class Rng {
public:
    Rng() { Seed(0); }
    explicit Rng(uint64_t seed) { Seed(seed); }

    void Seed(uint64_t seed) {
        // splitmix64 spreads any seed, 0 included, over the whole state.
        for (int i = 0; i < 4; i += 2) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            z ^= z >> 31;
            state_[i] = static_cast<uint32_t>(z);
            state_[i + 1] = static_cast<uint32_t>(z >> 32);
        }
        if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
    }

    uint32_t Next() {
        const uint32_t result = Rotl(state_[1] * 5, 7) * 9;
        const uint32_t t = state_[1] << 9;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 11);
        return result;
    }

    // Uniform in [lo, hiExclusive), without the bias of a plain modulo (Lemire's method).
    // An empty range gives lo, so a caller with no choices gets a usable index back.
    int Range(int lo, int hiExclusive) {
        if (hiExclusive <= lo) return lo;
        const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hiExclusive) - lo);
        uint64_t product = static_cast<uint64_t>(Next()) * span;
        uint32_t low = static_cast<uint32_t>(product);
        if (low < span) {
            const uint32_t threshold = (0u - span) % span;
            while (low < threshold) {
                product = static_cast<uint64_t>(Next()) * span;
                low = static_cast<uint32_t>(product);
            }
        }
        return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(product >> 32));
    }

    // For checking the generator against published xoshiro128** sequences.
    static Rng FromState(std::array<uint32_t, 4> state) {
        Rng rng;
        rng.state_ = state;
        return rng;
    }
    std::array<uint32_t, 4> State() const { return state_; }

private:
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    std::array<uint32_t, 4> state_{};
};

}  // namespace puzzle
