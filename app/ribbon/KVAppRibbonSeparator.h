// A ribbon separator: a vertical line between columns or elements of a row.
#pragma once

#include <QPainter>

#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonElement.h"

class KVAppRibbonSeparator : public KVAppRibbonElement {
public:
    KVAppRibbonSeparator() : KVAppRibbonElement(Kind::Separator, 0, QString()) {}
    QSize GetSize(Form, const QFontMetrics&, const KVAppRibbonMetrics& metrics) const override
    {
        return {6, metrics.RowHeight()};
    }
    void Draw(QPainter& painter, const KVAppRibbonBar& bar) const override
    {
        if (m_rect.isEmpty())
            return;
        painter.setPen(bar.FrameColor().lighter(140));
        const int x = m_rect.center().x();
        painter.drawLine(x, m_rect.top() + 2, x, m_rect.bottom() - 2);
    }
    void OnClick(const QPoint&) override {}
};
