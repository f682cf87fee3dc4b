// One edge of a shape outline: point indices, the styles on either side and the writer's state.
#pragma once

#include <cstdint>
#include <memory>

// Fields are wider than a SWF shape strictly needs so that shapes with more than 65535 points or
// styles keep their geometry; "none" is kNoPoint for points and a negative value for styles.
class KVRenderEdge {
public:
    static constexpr uint32_t kNoPoint = 0xFFFFFFFF;
    static constexpr int32_t kNoStyle = -1;
    // Written direction.
    static constexpr int16_t kNotWritten = 0;
    static constexpr int16_t kForward = 1;
    static constexpr int16_t kReversed = -1;
    // Flag bits; both set means the edge has been written.
    static constexpr uint16_t kFlagStart = 0x1;
    static constexpr uint16_t kFlagEnd = 0x2;
    static constexpr uint16_t kFlagsWritten = kFlagStart | kFlagEnd;

    KVRenderEdge() = default;
    KVRenderEdge(uint32_t start, uint32_t end, uint32_t control = kNoPoint)
        : m_start(start), m_end(end), m_control(control) {}
    KVRenderEdge(const KVRenderEdge& other) { CopyFrom(other); }
    KVRenderEdge& operator=(const KVRenderEdge& other)
    {
        Assign(other);
        return *this;
    }
    virtual ~KVRenderEdge() = default;

    virtual std::unique_ptr<KVRenderEdge> Clone() const { return std::make_unique<KVRenderEdge>(*this); }

    // Copies the eleven fields.
    void CopyFrom(const KVRenderEdge& other);
    void Assign(const KVRenderEdge& other)
    {
        if (&other != this)
            CopyFrom(other);
    }
    // Swaps the ends, their angles, the two fills and the two end flags.
    void Reverse();

    bool IsCurved() const { return m_control != kNoPoint; }
    bool IsWritten() const { return (m_flags & kFlagsWritten) == kFlagsWritten; }
    bool HasLine() const { return m_line >= 0; }
    bool SameFills() const { return m_fill0 == m_fill1 || (m_fill0 < 0 && m_fill1 < 0); }

    friend bool operator==(const KVRenderEdge& a, const KVRenderEdge& b)
    {
        return a.m_start == b.m_start && a.m_end == b.m_end && a.m_control == b.m_control &&
               a.m_line == b.m_line && a.m_fill1 == b.m_fill1 && a.m_fill0 == b.m_fill0 &&
               a.m_group == b.m_group && a.m_startAngle == b.m_startAngle && a.m_endAngle == b.m_endAngle &&
               a.m_written == b.m_written && a.m_flags == b.m_flags;
    }

    uint32_t m_start = 0;
    uint32_t m_end = 0;
    uint32_t m_control = kNoPoint;
    int32_t m_line = kNoStyle;   // position in the shape's line styles
    int32_t m_fill1 = kNoStyle;  // right-hand side
    int32_t m_fill0 = kNoStyle;  // left-hand side
    uint32_t m_group = 0;
    uint16_t m_startAngle = 0;   // 1/10000 radian, 0..62832
    uint16_t m_endAngle = 0;
    int16_t m_written = kNotWritten;
    uint16_t m_flags = 0;
};
