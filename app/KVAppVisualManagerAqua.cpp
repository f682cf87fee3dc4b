// The aqua look.
#include "app/KVAppVisualManagerAqua.h"

#include <QPainter>
#include <algorithm>

#include "app/KVAppGradients.h"

uint32_t Darken90(uint32_t colorRef)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8)
        result |= (((colorRef >> shift) & 0xFF) * 9 / 10) << shift;
    return result;
}

KVAppVisualManagerAqua::KVAppVisualManagerAqua() : KVAppVisualManager(false) {}

uint32_t KVAppVisualManagerAqua::GetFaceColor() const
{
    return RefFromColor(BarFaceColor());
}

uint32_t KVAppVisualManagerAqua::GetTitleSecondColor() const
{
    return Darken90(RefFromColor(ActiveCaptionColor()));
}

void KVAppVisualManagerAqua::FillWindowBackground(QPainter& painter, const QRect& rect, int, bool) const
{
    painter.fillRect(rect, ColorFromRef(GetFaceColor()));
}

void KVAppVisualManagerAqua::FillAreaBackground(QPainter& painter, const QRect& rect, int, bool) const
{
    painter.fillRect(rect, ColorFromRef(GetFaceColor()));
}

void KVAppVisualManagerAqua::FillBandGradient(QPainter& painter, const QRect& rect) const
{
    FillVerticalGradient(GetTitleSecondColor(), GetFaceColor(), painter, rect);
}

void KVAppVisualManagerAqua::FillBarBackground(QPainter& painter, const QRect& rect, const QWidget& bar) const
{
    kvp::VisualManager::FillBarBackground(painter, rect, bar);
}

void KVAppVisualManagerAqua::FillRibbonCategory(QPainter& painter, const QRect& rect) const
{
    painter.fillRect(rect, ColorFromRef(m_palette.fill));
}

KVAppVisualManager::RibbonColors KVAppVisualManagerAqua::GetRibbonColors() const
{
    const QColor disabled(0x8D, 0x8D, 0x8D);
    const QColor frame = ColorFromRef(m_palette.menuButtonFrame);
    return {ColorFromRef(m_palette.fill), QColor(0x20, 0x20, 0x20), disabled, frame, disabled.darker(130),
            frame.lighter(140)};
}

void KVAppVisualManagerAqua::DrawProgressBar(QPainter& painter, const QRect& rect, int minimum, int maximum,
                                             int position) const
{
    const QRect inner = rect.adjusted(5, 5, -5, -5);
    if (inner.isEmpty())
        return;
    const auto& c = m_palette.progress;
    painter.save();
    painter.setClipRect(inner);
    painter.fillRect(inner, ColorFromRef(c[0]));
    if (maximum > minimum) {
        const int clamped = std::clamp(position, minimum, maximum);
        const int width =
            static_cast<int>(static_cast<int64_t>(inner.width()) * (clamped - minimum) / (maximum - minimum));
        const QRect filled(inner.left(), inner.top(), width, inner.height());
        FillThreeBandGradient(c[2], c[1], c[3], painter, filled, c[2], 40, 255, true);
    }
    painter.setPen(ColorFromRef(c[3]));
    painter.drawRect(inner.adjusted(0, 0, -1, -1));
    painter.restore();
}
