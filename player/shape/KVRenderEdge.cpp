// One edge of a shape outline: point indices, the styles on either side and the writer's state.
#include "player/shape/KVRenderEdge.h"

#include <utility>

void KVRenderEdge::CopyFrom(const KVRenderEdge& other)
{
    m_start = other.m_start;
    m_end = other.m_end;
    m_control = other.m_control;
    m_line = other.m_line;
    m_fill1 = other.m_fill1;
    m_fill0 = other.m_fill0;
    m_group = other.m_group;
    m_startAngle = other.m_startAngle;
    m_endAngle = other.m_endAngle;
    m_written = other.m_written;
    m_flags = other.m_flags;
}

void KVRenderEdge::Reverse()
{
    std::swap(m_start, m_end);
    std::swap(m_startAngle, m_endAngle);
    std::swap(m_fill0, m_fill1);
    uint16_t ends = m_flags & kFlagsWritten;
    uint16_t swapped = static_cast<uint16_t>(((ends & kFlagStart) << 1) | ((ends & kFlagEnd) >> 1));
    m_flags = static_cast<uint16_t>((m_flags & ~kFlagsWritten) | swapped);
}
