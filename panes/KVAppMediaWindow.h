// One media item of the tour-media strip: the content of one media slot as the strip shows it.
#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>

#include "core/string/KVString.h"
#include "script/text/KVRenderActionTextFormatBlock.h"

class QColor;
class QPainter;

class KVAppMediaWindow {
public:
    static constexpr uint32_t kSelected = 0x1;
    static constexpr uint32_t kHasTitle = 0x2;
    static constexpr uint32_t kHasDescription = 0x4;

    KVAppMediaWindow();

    bool IsSelected() const { return (m_flags & kSelected) != 0; }
    void SetSelected(bool selected) { m_flags = selected ? (m_flags | kSelected) : (m_flags & ~kSelected); }

    // Draws the thumbnail (dimmed over dark grey when selected) and a 3-D frame.
    void Draw(QPainter& painter, const QColor& barFace) const;
    // Keeps a copy scaled into the item rectangle, centred on the panel colour darkened to 85%.
    void SetThumbnail(const QImage* picture, const QColor& panel);
    // The tooltip label of the item at 1-based position `position`; fills the description too.
    KVString GetTooltipText(uint32_t position);

    uint32_t m_flags = 0;
    KVString m_tooltipDescription;
    KVString m_tooltipLabel;
    KVRenderActionTextFormatBlockList m_description;
    KVString m_mediaReference;
    int m_slotIndex = -1;
    QImage m_thumbnail;
    KVRenderActionTextFormatBlockList m_title;
    bool m_themed = true;
    QRect m_rect;
};
