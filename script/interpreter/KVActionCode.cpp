// Shared copies of action blocks and their decoded constant pools.
#include "script/interpreter/KVActionCode.h"

#include <cstring>
#include <string_view>

#include "script/interpreter/KVActionReader.h"
#include "script/interpreter/KVActionText.h"

KVActionCode::KVActionCode(const uint8_t* bytes, uint32_t length, int swfVersion)
    : m_bytes(bytes, bytes + length), m_swfVersion(swfVersion)
{
}

bool KVActionCode::HasSameBytes(const uint8_t* bytes, uint32_t length) const
{
    return length == m_bytes.size() && (length == 0 || std::memcmp(bytes, m_bytes.data(), length) == 0);
}

const std::shared_ptr<const KVActionConstantPool>& KVActionCode::GetPool(uint32_t offset, uint32_t length) const
{
    auto found = m_pools.find(offset);
    if (found != m_pools.end())
        return found->second;
    auto pool = std::make_shared<KVActionConstantPool>();
    KVActionReader reader(m_bytes.data() + offset, length);
    uint16_t count = reader.ReadU16();
    for (uint16_t i = 0; i < count && !reader.IsFailed(); ++i) {
        std::string_view text = reader.ReadString();
        if (reader.IsFailed())
            break;
        pool->push_back(DecodeActionText(text, m_swfVersion));
    }
    return m_pools.emplace(offset, pool).first->second;
}
