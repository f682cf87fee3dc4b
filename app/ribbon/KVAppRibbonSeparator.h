// A ribbon separator: a vertical line between columns or elements of a row.
#pragma once

#include <QPainter>

#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonElement.h"
#include "platform/ui/VisualManager.h"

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
        bar.GetLook().DrawSeparator(painter, m_rect.adjusted(0, 2, 0, -2), true);
    }
    void OnClick(const QPoint&) override {}
};
