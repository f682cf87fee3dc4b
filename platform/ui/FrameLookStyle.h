// What a frame draws of its panes by the look in use: the dividers between docked panes, the
// panes' captions and the tabs of the frame's pages and of panes grouped under tabs.
#pragma once

#include <QProxyStyle>

namespace kvp {

class VisualManagerHolder;

class FrameLookStyle : public QProxyStyle {
public:
    // The looks must outlive the style; the style takes the application's style for the rest.
    explicit FrameLookStyle(const VisualManagerHolder& looks);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    const VisualManagerHolder& m_looks;
};

} // namespace kvp
