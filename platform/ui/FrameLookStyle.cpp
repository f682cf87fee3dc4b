// The dividers between docked panes: the look fills them, the rest is the application's style.
#include "platform/ui/PaneDividerStyle.h"

#include <QStyleOption>
#include <QWidget>

#include "platform/ui/VisualManager.h"

namespace kvp {

PaneDividerStyle::PaneDividerStyle(const VisualManagerHolder& looks) : m_looks(looks) {}

void PaneDividerStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    if (element != PE_IndicatorDockWidgetResizeHandle || !option || !painter) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // A divider taller than wide stands between panes side by side.
    const QRect& rect = option->rect;
    m_looks.Get().FillPaneDivider(*painter, rect, rect.height() >= rect.width(), widget ? widget->window() : nullptr);
}

} // namespace kvp
