// The dividers between a frame's docked panes, drawn by the look in use.
#pragma once

#include <QProxyStyle>

namespace kvp {

class VisualManagerHolder;

class PaneDividerStyle : public QProxyStyle {
public:
    // The looks must outlive the style; the style takes the application's style for the rest.
    explicit PaneDividerStyle(const VisualManagerHolder& looks);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    const VisualManagerHolder& m_looks;
};

} // namespace kvp
