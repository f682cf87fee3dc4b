// The MT19937 random generator with its published seeding and tempering.
#pragma once

#include <array>
#include <cstdint>

class KVRandom {
public:
    explicit KVRandom(uint32_t seed = 0) { Seed(seed); }
    virtual ~KVRandom() = default;

    void Seed(uint32_t seed);
    uint32_t Next();

private:
    void Refill();

    std::array<uint32_t, 624> m_state{};
    uint32_t m_index = 624;
};
