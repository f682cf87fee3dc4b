// Dividers, pane captions and tabs drawn by the look; the rest is the application's style.
#include "platform/ui/FrameLookStyle.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include "platform/ui/VisualManager.h"

namespace kvp {

FrameLookStyle::FrameLookStyle(const VisualManagerHolder& looks) : m_looks(looks) {}

void FrameLookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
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

void FrameLookStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    if (option && painter) {
        if (const auto* caption = qstyleoption_cast<const QStyleOptionDockWidget*>(option);
            caption && element == CE_DockWidgetTitle && !caption->verticalTitleBar) {
            const QRect text = subElementRect(SE_DockWidgetTitleBarText, option, widget);
            if (m_looks.Get().DrawPaneCaption(*painter, option->rect, text, caption->title))
                return;
        }
        const QColor face = m_looks.Get().TabFaceColor();
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
            tab && face.isValid() && (element == CE_TabBarTabShape || element == CE_TabBarTabLabel)) {
            // The style shades its tabs from the button colour and writes in the window text colour.
            QStyleOptionTab own(*tab);
            const QColor text = VisualManager::ReadableTextOn(face, {});
            own.palette.setColor(QPalette::Button, face);
            own.palette.setColor(QPalette::Window, face);
            own.palette.setColor(QPalette::WindowText, text);
            own.palette.setColor(QPalette::ButtonText, text);
            QProxyStyle::drawControl(element, &own, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

} // namespace kvp
