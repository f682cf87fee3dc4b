// KVRandom: MT19937 state generation and tempering.
#include "media/codec/KVRandom.h"

void KVRandom::Seed(uint32_t seed)
{
    m_state[0] = seed;
    for (uint32_t i = 1; i < 624; ++i)
        m_state[i] = (m_state[i - 1] ^ (m_state[i - 1] >> 30)) * 1812433253u + i;
    m_index = 624;
}

void KVRandom::Refill()
{
    for (uint32_t i = 0; i < 624; ++i) {
        uint32_t y = (m_state[i] & 0x80000000u) | (m_state[(i + 1) % 624] & 0x7FFFFFFFu);
        uint32_t next = m_state[(i + 397) % 624] ^ (y >> 1);
        m_state[i] = (y & 1) ? next ^ 0x9908B0DFu : next;
    }
    m_index = 0;
}

uint32_t KVRandom::Next()
{
    if (m_index >= 624)
        Refill();
    uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}
