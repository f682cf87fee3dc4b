// The shape's parser: SHAPEWITHSTYLE style arrays and SHAPE records from the kept tag body.
#include <memory>

#include "core/file/KVArchive.h"
#include "core/geometry/KVFixedMath.h"
#include "core/object/KVException.h"
#include "player/shape/KVFillStyleBitmap.h"
#include "player/shape/KVFillStyleGradient.h"
#include "player/shape/KVLineStyle.h"
#include "player/shape/KVRenderShapeDef.h"

bool KVRenderShapeDef::ParseTagData()
{
    // Shapes built in code have their content and no body to read.
    if (m_parsed || GetTagLength() == 0)
        return !m_parseFailed;
    return ParseWith([this](KVArchive& ar) {
        if (m_hasStyles)
            ReadStyleArrays(ar);
        ReadShapeRecords(ar);
    });
}

bool KVRenderShapeDef::ParseWith(const std::function<void(KVArchive&)>& parse)
{
    Clear(false);
    // The body is only read: the memory file never writes into it.
    KVMemoryFile file(const_cast<uint8_t*>(GetTagData()), GetTagLength(), false);
    KVArchive ar(&file, KVArchive::modeLoad | KVArchive::modeSWF | KVArchive::modeNoClose);
    ar.SetAlpha(m_colorsWithAlpha != 0);
    uint8_t share = m_sharePoints;
    // A stored body always starts with its style arrays, even when they turn out empty.
    uint8_t hasStyles = m_hasStyles;
    m_sharePoints = 0;
    m_parseFailed = false;
    try {
        parse(ar);
    } catch (KVException* e) {
        KVCaughtException guard(e);
        // Damaged data ends the records; what was read before it stays.
        m_parseFailed = true;
    }
    RefreshStyleState();
    m_sharePoints = share;
    if (hasStyles)
        m_hasStyles = 1;
    m_parsed = 1;
    return !m_parseFailed;
}

namespace {

uint32_t ReadStyleCount(KVArchive& ar)
{
    uint32_t count = ar.ReadByte();
    if (count == 0xFF)
        count = ar.ReadWord();
    return count;
}

} // namespace

void KVRenderShapeDef::ReadStyleArrays(KVArchive& ar)
{
    // A new block of styles is indexed from 1 again: earlier indices no longer select anything.
    m_fillIndexToPos.RemoveAll();
    m_fillIndexToPos.Add(kNoStyle);
    m_lineIndexToPos.RemoveAll();
    m_lineIndexToPos.Add(kNoStyle);

    uint32_t fillCount = ReadStyleCount(ar);
    for (uint32_t i = 1; i <= fillCount; ++i) {
        std::unique_ptr<KVFillStyle> style = ReadFillStyleRecord(ar, ar.ReadByte());
        KVFillStyle& added = *style;
        AddFillStyle(static_cast<int>(i), std::move(style));
        if (added.GetBitmapFill())
            ResolveBitmap(added);
    }
    uint32_t lineCount = ReadStyleCount(ar);
    for (uint32_t i = 1; i <= lineCount; ++i) {
        std::unique_ptr<KVLineStyle> style =
            GetKind() == kTagDefineShape4 ? std::make_unique<KVLineStyle2>() : std::make_unique<KVLineStyle>();
        style->ReadSWF(ar);
        KVFillStyle& added = *style;
        AddLineStyle(static_cast<int>(i), std::move(style));
        if (added.GetBitmapFill())
            ResolveBitmap(added);
    }
}

void KVRenderShapeDef::ReadShapeRecords(KVArchive& ar)
{
    ar.ResetBits();
    m_pen = KVPoint();
    uint32_t start = static_cast<uint32_t>(AddPoint(m_pen));
    int fillBits = static_cast<int>(ar.ReadUBits(4));
    int lineBits = static_cast<int>(ar.ReadUBits(4));
    auto moveBy = [this](int32_t dx, int32_t dy) {
        m_pen.x = WrapToInt32(int64_t{m_pen.x} + dx);
        m_pen.y = WrapToInt32(int64_t{m_pen.y} + dy);
    };
    auto styleIndex = [this](const KVIntArray& map, uint32_t index) -> int32_t {
        // Glyph shapes have no style arrays: their indices are positions + 1.
        return m_hasStyles ? MapLookup(map, static_cast<int>(index)) : static_cast<int32_t>(index) - 1;
    };
    for (;;) {
        if (ar.ReadUBits(1)) {
            bool straight = ar.ReadUBits(1) != 0;
            int numBits = static_cast<int>(ar.ReadUBits(4)) + 2;
            if (straight) {
                int32_t dx = 0;
                int32_t dy = 0;
                if (ar.ReadUBits(1)) {
                    dx = ar.ReadSBits(numBits);
                    dy = ar.ReadSBits(numBits);
                } else if (ar.ReadUBits(1)) {
                    dy = ar.ReadSBits(numBits);
                } else {
                    dx = ar.ReadSBits(numBits);
                }
                moveBy(dx, dy);
                uint32_t end = static_cast<uint32_t>(AddPoint(m_pen));
                AddEdgeWithCurrentStyles(KVRenderEdge(start, end));
                start = end;
            } else {
                int32_t cx = ar.ReadSBits(numBits);
                int32_t cy = ar.ReadSBits(numBits);
                int32_t ax = ar.ReadSBits(numBits);
                int32_t ay = ar.ReadSBits(numBits);
                moveBy(cx, cy);
                uint32_t control = static_cast<uint32_t>(AddPoint(m_pen));
                moveBy(ax, ay);
                uint32_t end = static_cast<uint32_t>(AddPoint(m_pen));
                AddEdgeWithCurrentStyles(KVRenderEdge(start, end, control));
                start = end;
            }
            continue;
        }
        uint32_t flags = ar.ReadUBits(5);
        if (flags == 0)
            break;
        if (flags & 0x01) {
            int moveBits = static_cast<int>(ar.ReadUBits(5));
            m_pen.x = ar.ReadSBits(moveBits);
            m_pen.y = ar.ReadSBits(moveBits);
            start = static_cast<uint32_t>(AddPoint(m_pen));
        }
        if (flags & 0x02)
            m_currentFill0 = styleIndex(m_fillIndexToPos, ar.ReadUBits(fillBits));
        if (flags & 0x04)
            m_currentFill1 = styleIndex(m_fillIndexToPos, ar.ReadUBits(fillBits));
        if (flags & 0x08)
            m_currentLine = styleIndex(m_lineIndexToPos, ar.ReadUBits(lineBits));
        if (flags & 0x10) {
            ReadStyleArrays(ar);
            fillBits = static_cast<int>(ar.ReadUBits(4));
            lineBits = static_cast<int>(ar.ReadUBits(4));
        }
    }
}
