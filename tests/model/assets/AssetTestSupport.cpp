// Shared pieces of the asset model tests.
#include "tests/model/assets/AssetTestSupport.h"

#include "resources/OstrandWalkResources.h"

namespace kvtest {

void AssetTest::SetUp()
{
    m_savedModule = GetInstanceHandle();
    SetInstanceHandle(&OstrandWalkResources());
    BindUndoDocument(&m_undoStack, &m_redoStack, &m_stamp);
}

void AssetTest::TearDown()
{
    BindUndoDocument(nullptr, nullptr, nullptr);
    SetInstanceHandle(m_savedModule);
}

StoredBytes& StoredBytes::U8(uint8_t value)
{
    m_bytes.push_back(value);
    return *this;
}

StoredBytes& StoredBytes::U16(uint16_t value)
{
    return U8(static_cast<uint8_t>(value)).U8(static_cast<uint8_t>(value >> 8));
}

StoredBytes& StoredBytes::U32(uint32_t value)
{
    return U16(static_cast<uint16_t>(value)).U16(static_cast<uint16_t>(value >> 16));
}

StoredBytes& StoredBytes::Str(const std::u16string& text)
{
    U8(0xFF).U16(0xFFFE).U8(static_cast<uint8_t>(text.size()));
    for (char16_t ch : text)
        U16(ch);
    return *this;
}

StoredBytes& StoredBytes::Id(uint8_t node, uint32_t low, uint32_t high)
{
    U32(1);
    for (int i = 0; i < 16; ++i)
        U8(node);
    return U32(low).U32(high);
}

StoredBytes& StoredBytes::Append(const std::vector<uint8_t>& more)
{
    m_bytes.insert(m_bytes.end(), more.begin(), more.end());
    return *this;
}

} // namespace kvtest
